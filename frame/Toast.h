#pragma once
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/tween.h"

namespace orolume::platform {
class CanvasGroup;
class Image;
class Text;
}  // namespace orolume::platform

namespace orolume {

// A short message strip that fades in, stays for a time that grows with its
// text, and fades out by itself. The normal toast sits at the bottom edge of
// the upright content, the centre toast in the middle of the screen.
class Toast : public platform::Component {
 public:
  // Scene references.
  platform::Ref<platform::Text> text;
  platform::Ref<platform::CanvasGroup> group;
  platform::Ref<platform::Image> image;
  platform::Color errorColor = platform::Color::white();
  bool isCenter = false;

  platform::Color defaultColor = platform::Color::white();
  platform::Tween tween;
  float rate = 0;
  platform::Coroutine timeout;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Set(const std::string& value, bool error);
  void Clear();
  void Resize();

  // The display time of a message: max(2 s, 0.26 s per UTF-16 code unit).
  static float DisplaySeconds(const std::string& value);

 private:
  void Hide();
  void ApplyRate();
  bool colorTaken_ = false;
};

}  // namespace orolume
