#pragma once
#include "platform/core/object.h"
#include "platform/core/tween.h"

namespace orolume::platform {
class CanvasGroup;
class RectTransform;
}  // namespace orolume::platform

namespace orolume {

class Advertisement;

// The spinner over the view while terrain tiles load.
class LoadingTerrain : public platform::Component {
 public:
  static bool open;    // showing or fading in
  static bool finish;  // set by the first close, never cleared

  float rate = 1;
  platform::Tween tween;
  float rotation = 0;

  // Scene references.
  platform::Ref<platform::CanvasGroup> group;
  platform::Ref<platform::RectTransform> image;
  platform::Ref<Advertisement> advertisement;

  // Opens `advertisement` when the spinner first closes. The advert lives in
  // the start-up layer above, which sets this as the program starts.
  static void (*openAdvertisement)(const platform::Ref<Advertisement>& advertisement);

  void Start() override;
  void Update() override;

  void Open();
  void Close();
  void Resize();
  void UpdateTween();
};

}  // namespace orolume
