// What a photo holds, in the real main scene: the view with its labels and
// the present-peak bar, and no other part of the interface, whatever shows
// on the screen when the photo is taken.
#include <gtest/gtest.h>

#include <string>

#include "frame/UI.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "startup/Tracking.h"
#include "tests/support/MainScene.h"
#include "view/control/TakePicture.h"
#include "view/peaks/Detail.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PeakPoint.h"

namespace orolume {
namespace {

using namespace platform;

bool Under(const std::string& path, const char* part) { return path.rfind(part, 0) == 0; }

class PhotoContentTest : public testing::MainSceneTest {};

TEST_F(PhotoContentTest, APhotoDrawsOnlyTheLabelsAndThePresentPeakBarOverTheView) {
  StartView();
  // The detail panel, the tracking banner and the drag hint all show.
  const Peak* peak = FindObjectOfType<Peak>();
  ASSERT_NE(peak, nullptr);
  int labelled = -1;
  for (int id : peak->visiblePeak) {
    const auto it = peak->availablePeak.find(id);
    if (it == peak->availablePeak.end() || !it->second.point || !it->second.point->gameObject()->activeSelf()) continue;
    // A label laid out beyond the screen's edges takes no tap.
    const Vector2 at = it->second.point->label->rectTransform()->ScreenRect().center();
    if (it->second.point->visible && at.x > 0 && at.x < UI::width && at.y > 0 && at.y < UI::height) {
      labelled = id;
      break;
    }
  }
  ASSERT_GE(labelled, 0);
  TapAt(peak->availablePeak.at(labelled).point->label->rectTransform()->ScreenRect().center());
  device.LoseTracking(Now(), 5);
  engine.Advance(5);
  ASSERT_TRUE(Detail::open);
  ASSERT_TRUE(Tracking::open);

  const GameObject* button = GameObject::Find("Footer/Content/Photo");
  ASSERT_NE(button, nullptr);
  device.Tap(Now(), 0, static_cast<const RectTransform*>(button->transform())->ScreenRect().center());
  for (int i = 0; i < 30 && !TakePicture::taking; ++i) engine.Frame();
  ASSERT_TRUE(TakePicture::taking) << "the tap took a photo";

  // Every graphic that the frame read back draws.
  std::string shown;
  for (const Graphic* graphic : FindObjectsOfType<Graphic>()) {
    const GameObject* g = graphic->gameObject();
    if (!g->activeInHierarchy() || !graphic->enabled()) continue;
    if (!(graphic->color.a > 0) || !(CanvasGroup::EffectiveAlpha(g) > 0.01f)) continue;
    if (const auto* text = dynamic_cast<const Text*>(graphic); text && text->text.empty()) continue;
    const std::string path = testing::PathOf(*g);
    // The shutter flashes once the frame is read; the advert is the phone's own view over the app.
    if (Under(path, "Canvas/TouchSurface/Labels/") || Under(path, "Canvas/TouchSurface/PresentPeak") ||
        Under(path, "Canvas/Shutter") || Under(path, "BannerView")) {
      continue;
    }
    shown += "\n  " + path;
  }
  EXPECT_TRUE(shown.empty()) << "drawn into the photo besides the labels and the present-peak bar:" << shown;
}

}  // namespace
}  // namespace orolume
