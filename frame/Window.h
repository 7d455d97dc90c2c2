#pragma once
#include <climits>

#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace orolume {

// The pattern that every modal window follows: a static open flag of its
// class, a 0..1 rate tweened open over 0.3 s and closed over 0.4 s (out-quart),
// a dim mask behind the panel, the close stamp that holds the back key off for
// 200 ms, and one place in the back-key order.
class Window : public platform::Component {
 public:
  // Scene references.
  platform::Ref<platform::RectTransform> panel;
  platform::Ref<platform::CanvasGroup> panelGroup;
  platform::Ref<platform::Image> mask;          // black, behind the panel
  platform::Ref<platform::Image> buttonBorder;  // the confirm button's image

  float rate = 0;
  platform::Tween tween;

  void Start() override;
  void Update() override;

  void Open();
  void Close();

  // The class's static open flag.
  virtual bool& OpenFlag() = 0;
  // Its place in the back-key order.
  virtual int BackIndex() const = 0;
  // What a back press does to it.
  virtual void OnBack() { Close(); }
  // The dialogs' width cap, in panel units.
  virtual float Cap() const { return 1e9f; }
  // Scale, alpha and the mask from the rate.
  virtual void ApplyRate();
  // Sizes the dialog for the screen and turns it with the UI.
  virtual void Layout();

 protected:
  platform::Ref<platform::RectTransform> root_;
  float cachedDpi_ = -1;
  float cachedAvail_ = -1;
  int cachedRotation_ = INT_MIN;

 private:
  platform::Tween StartRate(float target, float seconds);
};

}  // namespace orolume
