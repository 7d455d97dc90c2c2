// The main scene as a user sees it: the footer holds the photo button, the
// present-peak bar stands clear above it, its icon sits in its left padding,
// and presses on the labels and the bar still reach the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frame/Footer.h"
#include "frame/Header.h"
#include "frame/UI.h"
#include "platform/core/text.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "tests/support/MainScene.h"
#include "tests/support/Rects.h"
#include "view/control/HorizontalSlider.h"
#include "view/control/TakePicture.h"
#include "view/control/VisibilitySlider.h"
#include "view/geo/GPSInfo.h"
#include "view/peaks/Detail.h"
#include "view/peaks/Peak.h"

#include "view/peaks/PeakPoint.h"
#include "view/peaks/PresentPeak.h"

namespace orolume {
namespace {

using namespace platform;

constexpr float kTolerance = 0.01f;  // pixels, after the bar's scale

Rect ScreenRectOf(const Component* c) { return static_cast<const RectTransform*>(c->transform())->ScreenRect(); }

class MapSceneTest : public testing::MainSceneTest {};

TEST_F(MapSceneTest, TheFooterHoldsThePhotoButtonAndTheBarStandsClearAboveIt) {
  StartView();
  const float d = UI::dpiScale;
  const auto* footer = FindObjectOfType<Footer>();
  const auto* photo = FindObjectOfType<TakePicture>();
  const auto* bar = FindObjectOfType<PresentPeak>();
  ASSERT_TRUE(footer && photo && bar);
  ASSERT_GE(PresentPeak::id, 0) << "the viewer stands on a peak";

  // The padding covers the bottom inset; the button stands on it.
  const float padding = std::max(4.5f * d, kBottomInset);
  ASSERT_EQ(footer->above.size(), 2u) << "the status strip and the rulers' band stand on the buttons";
  ASSERT_TRUE(footer->above[0] && footer->above[1]);
  const Rect strip = footer->above[0]->ScreenRect();
  const Rect band = footer->above[1]->ScreenRect();
  EXPECT_GT(strip.height, 0);
  EXPECT_GT(band.height, 0);
  EXPECT_NEAR(Footer::height, padding + 36 * d + strip.height + band.height, kTolerance)
      << "what the footer takes from the screen";
  testing::ExpectRect(footer->content->ScreenRect(), {0, 0, kWidth, padding + 36 * d});
  EXPECT_NEAR(strip.y, padding + 36 * d, kTolerance) << "the strip on the content";
  EXPECT_NEAR(band.y, strip.yMax(), kTolerance) << "the rulers on the strip";
  const Rect button = ScreenRectOf(photo);
  EXPECT_NEAR(button.y, padding, kTolerance);
  EXPECT_NEAR(button.height, 36 * d, kTolerance);
  EXPECT_NEAR(button.center().x, kWidth / 2.0f, kTolerance);
  testing::ExpectRect(photo->icon->ScreenRect(),
                      {kWidth / 2.0f - 17.5f * d, button.yMax() - 35 * d, 35 * d, 35 * d});

  const Rect plate = ScreenRectOf(bar);
  EXPECT_NEAR(plate.y, Footer::height + 7 * d, kTolerance) << "7 units above the footer";
  EXPECT_GT(plate.y, button.yMax());
}

TEST_F(MapSceneTest, TheLocationIconSitsInTheBarsLeftPadding) {
  StartView();
  const auto* bar = FindObjectOfType<PresentPeak>();
  ASSERT_TRUE(bar && bar->location && bar->location->activeInHierarchy());
  const Rect plate = ScreenRectOf(bar);
  const Rect title = ScreenRectOf(bar->title.get());
  const Rect icon = static_cast<RectTransform*>(bar->location->transform())->ScreenRect();
  const float scale = 0.144f * UI::dpiScale;
  const float t = bar->title->preferredHeight() * scale;

  EXPECT_NEAR(icon.width, t, kTolerance);
  EXPECT_NEAR(icon.height, t, kTolerance);
  EXPECT_NEAR(icon.center().x, title.x - 0.45f * t, kTolerance) << "0.45 t before the name";
  EXPECT_NEAR(icon.center().y, title.center().y, kTolerance);
  EXPECT_NEAR(title.x - plate.x, (0.9f * t / scale + static_cast<float>(bar->layoutGroup->padding.right)) * scale, 0.5f)
      << "the left padding is widened by the icon's 0.9 t";
  EXPECT_GE(icon.x, plate.x) << "inside the bar";
  EXPECT_GE(icon.y, plate.y);
  EXPECT_LE(icon.yMax(), plate.yMax());
}

TEST_F(MapSceneTest, PressesOnALabelAndOnTheBarReachTheView) {
  StartView();
  const Peak* peak = FindObjectOfType<Peak>();
  const auto* bar = FindObjectOfType<PresentPeak>();
  ASSERT_TRUE(peak && bar);

  // A label fully shown whose plate is on screen and the topmost thing at
  // its centre.
  int labelId = -1;
  Vector2 plateCentre;
  for (int id : peak->visiblePeak) {
    const auto it = peak->availablePeak.find(id);
    if (it == peak->availablePeak.end() || !it->second.point) continue;
    const PeakPoint& label = *it->second.point;
    if (!label.gameObject()->activeInHierarchy() || label.CanPressLabel() != id) continue;
    const Vector2 centre = label.label->rectTransform()->ScreenRect().center();
    if (centre.x < 0 || centre.x >= kWidth || centre.y < 0 || centre.y >= kHeight) continue;
    if (ui::Raycast(centre) != label.label->gameObject()) continue;
    labelId = id;
    plateCentre = centre;
    break;
  }
  ASSERT_GE(labelId, 0) << "a label to press";
  TapAt(plateCentre);
  EXPECT_EQ(Peak::selectId, labelId) << "the label's tap selects its peak";

  TapAt(ScreenRectOf(bar).center());
  EXPECT_EQ(Peak::selectId, PresentPeak::id) << "the bar's tap selects the peak stood on";
  EXPECT_TRUE(bar->border->gameObject()->activeSelf()) << "and frames the bar";
}

// The road of a tap on a label: the detail panel opens with the peak's
// record, a tap on its name row copies the name with a toast at once and the
// clipboard 0.3 s later, a tap elsewhere ends the selection.
TEST_F(MapSceneTest, ATapOnALabelOpensItsDetailWhoseRowsCopy) {
  StartView();
  const Peak* peak = FindObjectOfType<Peak>();
  const auto* bar = FindObjectOfType<PresentPeak>();
  ASSERT_TRUE(peak && bar);
  TapAt(ScreenRectOf(bar).center());
  ASSERT_TRUE(Detail::open);
  const Detail* detail = FindObjectOfType<Detail>();
  const Peak::PeakData& record = peak->data[static_cast<std::size_t>(PresentPeak::id)];
  EXPECT_EQ(detail->peakName->text, record.name);
  EXPECT_EQ(detail->title[3]->text, DoubleText(record.lat) + "°N\n" + DoubleText(record.lon) + "°E");

  const auto rowCentre = [](const char* name) {
    return static_cast<const RectTransform*>(GameObject::Find(name)->transform())->ScreenRect().center();
  };
  device.Tap(Now(), 0, rowCentre("NameItem"));
  engine.Advance(0.2);
  ASSERT_EQ(device.android.toasts.size(), 1u);
  EXPECT_EQ(device.android.toasts[0], "已將「" + record.name + "」複製到剪貼簿");
  EXPECT_TRUE(device.clipboard.writes.empty()) << "the clipboard is written 0.3 s later";
  engine.Advance(0.3);
  EXPECT_EQ(device.clipboard.writes, std::vector<std::string>{record.name});
  TapAt(rowCentre("GpsItem"));
  EXPECT_EQ(device.clipboard.text, DoubleText(record.lat) + "," + DoubleText(record.lon));
  EXPECT_EQ(device.android.liveReferences, 0) << "the bridge's references are all released";
  EXPECT_TRUE(Detail::open) << "copying keeps the panel";

  // On the open view just under the header, which the labels keep clear of.
  TapAt({kWidth / 2.0f, kHeight - Header::height - 10});
  EXPECT_FALSE(Detail::open) << "a tap elsewhere ends the selection";
}

// The distance ruler at 10 km: the next pass labels only the peaks within
// 10 km of the viewer.
TEST_F(MapSceneTest, TheDistanceRulerAt10KmLeavesOnlyNearerPeaksInSight) {
  StartView();
  const Peak* peak = FindObjectOfType<Peak>();
  auto* ruler = FindObjectOfType<VisibilitySlider>();
  ASSERT_TRUE(peak && ruler);
  const auto farthest = [peak] {
    float most = 0;
    for (int id : peak->visiblePeak) {
      const Vector3 p = peak->data[static_cast<std::size_t>(id)].location;
      const Vector3 eye = peak->lastViewCameraPosition;
      most = std::max(most, std::hypot(p.x - eye.x, p.z - eye.z));
    }
    return most;
  };
  ASSERT_GT(farthest(), 10000) << "peaks beyond 10 km are in sight at first";
  ruler->SetValue(10);
  EXPECT_EQ(peak->maxViewDistance, 10000);
  engine.Advance(2);
  EXPECT_FALSE(peak->visiblePeak.empty());
  EXPECT_LE(farthest(), 10000);
}

// The adjusters and the custom-location panel as a finger uses them: the
// selector's item shows the horizon ruler, a slide on it tilts the horizon,
// its reset button takes the tilt back; the panel's dim mask closes it.
TEST_F(MapSceneTest, TheHorizonRulersResetAndThePanelsMaskAnswerTaps) {
  StartView();
  const auto centre = [](const char* path) {
    const GameObject* g = GameObject::Find(path);
    EXPECT_NE(g, nullptr) << path;
    return g ? static_cast<const RectTransform*>(g->transform())->ScreenRect().center() : Vector2{};
  };
  TapAt(centre("Item2"));
  engine.Advance(0.5);
  ASSERT_NE(GameObject::Find("HorizontalSlider"), nullptr) << "the horizon ruler shows";
  const Vector2 from = centre("HorizontalSlider/Ruler");
  device.Drag(Now(), 0, from, from + Vector2{-120, 0}, 0.4, 24);
  engine.Advance(0.8);
  EXPECT_GT(HorizontalSlider::value, 0) << "a slide to the left raises the value";
  TapAt(centre("HorizontalSlider/InfoPanel/Reset"));
  EXPECT_EQ(HorizontalSlider::value, 0);

  TapAt(centre("GPSButton"));
  ASSERT_TRUE(GPSInfo::open);
  TapAt({kWidth / 2.0f, kHeight * 0.95f});  // on the mask, off the panel
  EXPECT_FALSE(GPSInfo::open);
}

// The detail panel under a finger: a row lights while it is pressed and its
// light fades over a second after the release; the rest of the panel takes
// a tap without ending the selection or copying anything.
class MapDetailTest : public MapSceneTest {
 protected:
  // Opens the detail panel of the peak stood on, through a tap on the bar.
  const Detail* OpenDetail() {
    const auto* bar = FindObjectOfType<PresentPeak>();
    EXPECT_TRUE(bar);
    if (!bar) return nullptr;
    TapAt(ScreenRectOf(bar).center());
    EXPECT_TRUE(Detail::open);
    return FindObjectOfType<Detail>();
  }

  static Vector2 CentreOf(const char* name) {
    return static_cast<const RectTransform*>(GameObject::Find(name)->transform())->ScreenRect().center();
  }
};

TEST_F(MapDetailTest, ARowLightsWhilePressedAndFadesAfterTheRelease) {
  StartView();
  const Detail* detail = OpenDetail();
  ASSERT_TRUE(detail);
  constexpr float kLit = 1.0f / 15;
  struct Case {
    const char* row;
    const Image* light;
    const Image* other;
  } cases[] = {
      {"NameItem", detail->peakNameImage.get(), detail->gpsImage.get()},
      {"GpsItem", detail->gpsImage.get(), detail->peakNameImage.get()},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.light->color.a, 0.0f) << c.row;
    const Vector2 at = CentreOf(c.row);
    const GameObject* hit = ui::Raycast(at);
    ASSERT_TRUE(hit && hit->name == c.row) << c.row << " is the topmost thing at its centre";
    device.TouchDown(0, at);
    engine.Frame();
    EXPECT_FLOAT_EQ(c.light->color.a, kLit) << c.row << ": lit at the press";
    EXPECT_EQ(c.other->color.a, 0.0f) << c.row;
    engine.Advance(0.6);  // held past a tap, so that nothing is copied
    EXPECT_FLOAT_EQ(c.light->color.a, kLit) << c.row << ": lit while held";
    device.TouchUp(0, at);
    engine.Advance(0.5);
    EXPECT_GT(c.light->color.a, 0.0f) << c.row << ": fading";
    EXPECT_LT(c.light->color.a, kLit) << c.row << ": fading";
    engine.Advance(0.6);
    EXPECT_EQ(c.light->color.a, 0.0f) << c.row << ": gone a second after the release";
  }
  EXPECT_TRUE(device.clipboard.writes.empty());
}

TEST_F(MapDetailTest, ATapOnThePanelOutsideItsTwoRowsDoesNothing) {
  StartView();
  const Detail* detail = OpenDetail();
  ASSERT_TRUE(detail);
  const Peak* peak = FindObjectOfType<Peak>();
  const int selected = Peak::selectId;
  ASSERT_GE(selected, 0);
  const Component* parts[] = {detail->title[1].get(), detail->icon[0].get(), detail->line.get()};
  for (const Component* part : parts) {
    const Vector2 at = ScreenRectOf(part).center();
    const GameObject* hit = ui::Raycast(at);
    ASSERT_TRUE(hit && hit->name == "DetailPanel") << part->gameObject()->name << " lies on the panel's ground";
    TapAt(at);
    EXPECT_TRUE(Detail::open) << part->gameObject()->name;
    EXPECT_EQ(Peak::selectId, selected) << part->gameObject()->name;
    EXPECT_TRUE(peak->selectPeak.empty()) << part->gameObject()->name << ": no tap cluster";
  }
  EXPECT_TRUE(device.android.toasts.empty());
  EXPECT_TRUE(device.clipboard.writes.empty());
}

}  // namespace
}  // namespace orolume
