#pragma once
// Automatic layout: elements say what size they want, groups size and place
// their children, fitters size an object to its content. It all runs in
// ui::RunLayout (bottom-up, then top-down), before the frame is drawn, so
// sizes that layout sets read as they were until the first layout.
#include <vector>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace orolume::platform {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

// What an element asks for along one axis; -1 where it says nothing.
struct LayoutSize {
  float min = -1;
  float preferred = -1;
  float flexible = -1;
};

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual LayoutSize GetLayoutSize(RectTransform::Axis axis) const = 0;
  // Where elements on one object disagree, the highest priority that says
  // something wins, and among equals the largest value.
  virtual int layoutPriority() const { return 0; }
};

// Sizes given by hand; they override what other elements on the object say.
class LayoutElement : public Component, public ILayoutElement {
 public:
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  // Left out by its parent's layout group, which neither sizes nor places it:
  // for overlays such as a frame or an icon placed by hand.
  bool ignoreLayout = false;

  LayoutSize GetLayoutSize(RectTransform::Axis axis) const override;
  int layoutPriority() const override { return 1; }
};

struct LayoutUtility {
  // From the object's active, enabled layout elements. An object whose
  // elements give no preferred size prefers its current size.
  static float GetMinSize(const RectTransform* rect, RectTransform::Axis axis);
  static float GetPreferredSize(const RectTransform* rect, RectTransform::Axis axis);
  static float GetFlexibleSize(const RectTransform* rect, RectTransform::Axis axis);
};

// Places the active children in a row or a column, in sibling order. Along
// an axis it controls, a child gets its preferred size, shrunk towards its
// minimum when space is short and grown by its flexible share when space is
// left over; along an axis it does not control, a child keeps its size and
// takes the room of its cell. Left-over room not given to flexible children
// goes by childAlignment.
class LayoutGroup : public Component, public ILayoutElement {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = false;  // counts every child as at least 1 flexible
  bool childForceExpandHeight = false;

  // The group's own wants, as of the latest layout; 0 before the first.
  float minWidth() const { return totals_[0].min; }
  float minHeight() const { return totals_[1].min; }
  float preferredWidth() const { return totals_[0].preferred; }
  float preferredHeight() const { return totals_[1].preferred; }
  float flexibleWidth() const { return totals_[0].flexible; }
  float flexibleHeight() const { return totals_[1].flexible; }

  LayoutSize GetLayoutSize(RectTransform::Axis axis) const override;

  // Layout pass side: first gathers the children's wants (children first),
  // then sizes and places them (parents first).
  void CalculateLayoutInput();
  void SetLayout();

 protected:
  explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  struct ChildSizes {
    float min, preferred, flexible;
  };
  std::vector<RectTransform*> Children() const;
  ChildSizes SizesOf(const RectTransform* child, int axis) const;
  float StartOffset(int axis, float requiredWithoutPadding) const;
  void CalculateAlong(int axis);
  void SetAlong(int axis);

  bool vertical_;
  struct Totals {
    float min = 0, preferred = 0, flexible = 0;
  };
  Totals totals_[2];
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(false) {}
};

// Children go from the top down.
class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(true) {}
};

// Sizes its own object to the object's preferred size on the chosen axes,
// keeping its anchors and pivot.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout();
};

}  // namespace orolume::platform
