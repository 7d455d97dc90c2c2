#pragma once
// A transform for UI objects: a rectangle placed by anchors on its parent's
// rectangle, a pivot and a size.
//
// The anchor fields are the truth for placement; the Transform underneath
// keeps the pivot's position (relative to the parent's pivot, in pixels), so
// position() of a UI object is its pivot in screen pixels. The two are
// brought in line by every geometry query below, by the pointer pass and by
// the layout pass; a move through Transform (SetPosition, SetLocalPosition)
// is read back into anchoredPosition at that point.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/rect.h"

namespace orolume::platform {

class ContentSizeFitter;
class ILayoutElement;
class LayoutElement;
class LayoutGroup;

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform() : Transform(true) {}

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};  // the pivot's offset from the anchor reference point
  Vector2 sizeDelta{100, 100};     // the size beyond the anchors' span

  // The rectangle in local units, relative to the pivot. Without a UI
  // parent, the parent's rectangle is the screen; a root Canvas covers it.
  Rect rect() const;
  Vector2 ParentSize() const;

  // Edge offsets from the anchors, as an alternative to size and position.
  Vector2 offsetMin() const { return anchoredPosition - Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
  Vector2 offsetMax() const {
    return anchoredPosition + Vector2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
  }
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Makes the rectangle `size` long along `axis`, keeping anchors and pivot.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The four corners in screen pixels after every parent's placement,
  // rotation and scale: bottom-left, top-left, top-right, bottom-right of
  // the local rectangle.
  std::array<Vector3, 4> GetWorldCorners() const;
  // The axis-aligned bound of those corners.
  Rect ScreenRect() const;
  // Whether a screen point lies on the (possibly rotated) rectangle; a
  // rectangle scaled flat holds no point.
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  // A screen point in this rectangle's local units (those of rect()).
  Vector2 ScreenToLocal(Vector2 screenPoint) const;

  // Brings the Transform's position in line with the anchor fields now, for
  // callers that read position() right after changing them.
  void ForceUpdateRectTransforms() const { SyncChain(); }
  // The same for this object and every active object below it, parents
  // first, in one walk; `parentRect` is the parent's rect() (the screen for
  // an object without a UI parent), already in line.
  void SyncTree(const Rect& parentRect);

  // The layout components of this object, in component order, whether
  // enabled or not; found again only after a component anywhere was added
  // or destroyed. The layout pass asks for them on every object of every
  // frame.
  struct LayoutParts {
    std::vector<LayoutGroup*> groups;
    std::vector<ContentSizeFitter*> fitters;
    std::vector<std::pair<const Component*, const ILayoutElement*>> elements;
    const LayoutElement* layoutElement = nullptr;  // the first, as GetComponent finds it
  };
  const LayoutParts& layoutParts() const;

 private:
  struct Placement {
    Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta;
  };
  bool IsRootCanvas() const;
  Placement Effective() const;
  Rect RectWithin(Vector2 parentSize) const;
  // Updates the cached local position from the anchors; returns whether it
  // changed. A move made through Transform since the last update is read
  // back first, as the screen point it meant with the parent placed by
  // `parentBefore` (the parent's transform then; `parentNow` is its
  // transform now).
  bool SyncWith(const Rect& parentRect, const Matrix4x4& parentBefore, const Matrix4x4& parentNow);
  // After this object's transform went from `before` to `now`: the same
  // for every object below it.
  void SyncSubtree(const Matrix4x4& before, const Matrix4x4& now);
  void SyncChain() const;
  // One step of SyncChain, from the top: false once a move was found and
  // everything below that object was brought in line; else `rectOut` is
  // this object's rect.
  bool SyncFromTop(Rect& rectOut);

  // Whether this is a canvas without a UI parent, as of the parent and the
  // components it was last worked out for.
  struct RootCanvasCache {
    bool known = false;
    bool value = false;
    std::int64_t parentId = 0;
    std::uint64_t componentSet = 0;
    RootCanvasCache() = default;
    RootCanvasCache(const RootCanvasCache&) {}
    RootCanvasCache& operator=(const RootCanvasCache&) {
      known = false;
      return *this;
    }
  };
  mutable RootCanvasCache rootCanvas_;
  struct LayoutPartsCache {
    bool known = false;
    std::uint64_t componentSet = 0;
    LayoutParts parts;
    LayoutPartsCache() = default;
    LayoutPartsCache(const LayoutPartsCache&) {}
    LayoutPartsCache& operator=(const LayoutPartsCache&) {
      known = false;
      return *this;
    }
  };
  mutable LayoutPartsCache layoutParts_;

  // As of the last update: the local position written, the screen point it
  // was, and the parent it was under.
  Vector3 syncedLocal_{};
  Vector3 syncedWorld_{};
  // A copy has not been synced under any parent yet, so a copied tree keeps
  // its anchoring under its new parents instead of reading the template's
  // screen points back as moves.
  struct SyncedParent {
    std::int64_t id = 0;
    SyncedParent() = default;
    SyncedParent(const SyncedParent&) {}
    SyncedParent& operator=(const SyncedParent&) {
      id = 0;
      return *this;
    }
  };
  SyncedParent syncedParent_;
};

// The transform as a RectTransform, or null: a flag test in place of a
// type test.
inline RectTransform* AsRect(Transform* t) { return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr; }
inline const RectTransform* AsRect(const Transform* t) {
  return t && t->isRect() ? static_cast<const RectTransform*>(t) : nullptr;
}

}  // namespace orolume::platform
