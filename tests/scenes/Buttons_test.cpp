// Every button of the main view takes a finger's tap at its centre: nothing
// drawn over it swallows the tap. The buttons are read from the scene, so a
// button added later is covered as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/Setting.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "startup/About.h"
#include "tests/support/MainScene.h"
#include "view/control/Locking.h"
#include "view/geo/GPSInfo.h"
#include "view/peaks/Detail.h"

namespace orolume {
namespace {

using namespace platform;

// Rides on a button's object and counts what reaches that object's handlers:
// events go to every handler of the object they reach.
class TapSpy : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  int downs = 0, ups = 0, clicks = 0;
  void OnPointerDown(PointerEventData&) override { ++downs; }
  void OnPointerUp(PointerEventData&) override { ++ups; }
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

bool IsButton(const GameObject& g) {
  for (const auto& c : g.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (dynamic_cast<IPointerDownHandler*>(c.get()) || dynamic_cast<IPointerClickHandler*>(c.get())) return true;
  }
  return false;
}

struct Button {
  std::string name;
  Ref<GameObject> object;
  Vector2 centre;
};

class ButtonsTest : public testing::MainSceneTest {
 protected:
  // The buttons a user can see: in a canvas, shown and taking hits, with
  // their centre on the screen.
  std::vector<Button> ButtonsOnScreen() {
    std::vector<Button> buttons;
    ForEachObject([&](GameObject& g) {
      auto* rt = dynamic_cast<RectTransform*>(g.transform());
      if (!rt || !IsButton(g)) return;
      if (CanvasGroup::EffectiveAlpha(&g) <= 0 || !CanvasGroup::EffectiveBlocksRaycasts(&g)) return;
      const Vector2 centre = rt->ScreenRect().center();
      if (centre.x < 0 || centre.x >= kWidth || centre.y < 0 || centre.y >= kHeight) return;
      buttons.push_back({g.name, &g, centre});
    });
    return buttons;
  }
};

TEST_F(ButtonsTest, ATapAtTheCentreOfEachButtonReachesIt) {
  StartView();
  // The banner advert raises the interface once it shows: the buttons are
  // read where they then stand, and the banner must cover none of them.
  WaitForBanner();
  engine.Advance(0.5);  // the area's growth
  std::vector<Button> buttons = ButtonsOnScreen();
  // A tap on the ruler selector changes which ruler shows, so its items come
  // last, after the rulers have had their taps.
  const auto onSelector = [](const Button& b) {
    for (const Transform* t = b.object->transform(); t; t = t->parent()) {
      if (t->gameObject()->name == "Mode") return true;
    }
    return false;
  };
  std::stable_partition(buttons.begin(), buttons.end(), [&](const Button& b) { return !onSelector(b); });
  std::vector<std::string> names;
  for (const Button& b : buttons) names.push_back(b.name);
  ASSERT_NE(std::find(names.begin(), names.end(), "Photo"), names.end()) << "the photo button is listed";
  ASSERT_NE(std::find(names.begin(), names.end(), "TouchSurface"), names.end()) << "and so is the view";

  for (const Button& b : buttons) {
    ASSERT_TRUE(b.object) << b.name;
    auto* spy = b.object->AddComponent<TapSpy>();
    TapAt(b.centre);
    EXPECT_EQ(spy->downs, 1) << b.name << " at " << b.centre.x << "," << b.centre.y << " is covered by "
                             << (ui::Raycast(b.centre) ? ui::Raycast(b.centre)->name : "nothing");
    EXPECT_EQ(spy->ups, 1) << b.name;
    // The freeze button hides itself in its own click, before the spy beside
    // it hears it: the frozen view shows that the click arrived. A second tap
    // resumes.
    if (Locking::paused) {
      engine.Advance(1);
      TapAt(b.centre);
      engine.Advance(1.5);
      EXPECT_FALSE(Locking::IsPaused()) << "resumed";
    } else {
      EXPECT_EQ(spy->clicks, 1) << b.name;
    }
    Destroy(spy);
    engine.Frame();
    // A button that opens a panel: the back key closes it again, so that its
    // dim mask does not take the next taps.
    if (GPSInfo::open || Detail::open || Setting::open || About::open) {
      device.PressBack();
      engine.Advance(0.7);
    }
  }
}

}  // namespace
}  // namespace orolume
