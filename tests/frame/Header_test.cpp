/*
 * Runs the bars, a mask button and the layer order against a simulated device. Each test builds
 * its objects under the fixture's canvas, sets device or transform state, steps the engine, then
 * reads the resulting layout, clicks or sibling order. State changes take effect through a frame,
 * so checks follow engine.Frame() or engine.Advance(). Several results are static members of
 * Header, Footer and UI, shared by all instances rather than held by the bar under test.
 */
#include "frame/Header.h"

#include <gtest/gtest.h>

#include "frame/ConfirmButton.h"
#include "frame/Footer.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/ui/ui.h"

namespace orolume {
namespace {

using namespace platform;

// The cast is unchecked and relies on CreateUI giving its object a RectTransform.
RectTransform* Strip(const char* name, GameObject* parent) {
  return static_cast<RectTransform*>(GameObject::CreateUI(name, parent)->transform());
}

class BarsTest : public ::testing::Test {
 protected:
  BarsTest() {
    // The safe area spans y 30 to 2292, which leaves 30 at the bottom and 48 at the top.
    device.screen = {1080, 2340, 192, Rect{0, 30, 1080, 2340 - 30 - 48}};  // scale 2, insets 30 and 48
    GameObject::Create("UI")->AddComponent<UI>();  // first, as in the scene: bars read its metrics
    canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // Declared before engine, which is built from it and destroyed first. Both exist before the
  // constructor body creates objects.
  device::Device device;
  Engine engine{device};
  GameObject* canvas = nullptr;
};

TEST_F(BarsTest, HeaderSizesItsButtonsAndPublishesItsHeights) {
  GameObject* bar = GameObject::CreateUI("Header", canvas);
  Header* header = bar->AddComponent<Header>();
  header->padding = Strip("Padding", bar);
  header->block = Strip("Block", bar);
  header->nav = Strip("Nav", bar);
  header->about = Strip("About", bar);
  header->setting = Strip("Setting", bar);
  header->locking = Strip("Locking", bar);
  header->compass = Strip("Compass", bar);
  engine.Frame();
  EXPECT_EQ(header->size, 50.0f);
  EXPECT_EQ(Header::gap, 10.0f);
  EXPECT_EQ(Header::sidePadding, 35.0f);
  // 118 is the top inset 48, the button size 50 and a gap of 10 above and below.
  EXPECT_EQ(Header::navHeight, 118.0f);
  EXPECT_EQ(Header::height, 118.0f) << "the compass strip adds 0 until it lands";
  EXPECT_EQ(header->block->sizeDelta.y, 0.0f);
  // The row stands below the 48 px top inset, as navHeight counts it.
  EXPECT_EQ(header->about->anchoredPosition, (Vector2{10, -58}));
  EXPECT_EQ(header->compass->anchoredPosition, (Vector2{-10, -58}));
  // The buttons follow each other without a gap, one size of 50 apart: -10, -60, -110.
  EXPECT_EQ(header->setting->anchoredPosition, (Vector2{-60, -58}));
  EXPECT_EQ(header->locking->anchoredPosition, (Vector2{-110, -58}));
  EXPECT_EQ(header->nav->anchoredPosition.y, -48.0f);

  // The bar follows a safe area that changes after its first frame. Without the 48 inset,
  // navHeight drops from 118 to 70 and the row moves from -58 to -10.
  device.screen.safeArea = Rect{0, 30, 1080, 2340 - 30};  // no top inset
  engine.Frame();
  EXPECT_EQ(header->block->sizeDelta.y, 36.0f);
  EXPECT_EQ(Header::navHeight, 70.0f);
  EXPECT_EQ(header->setting->anchoredPosition, (Vector2{-60, -10}));
}

TEST_F(BarsTest, FooterCoversTheInsetRaisedByTheAdvert) {
  GameObject* bar = GameObject::CreateUI("Footer", canvas);
  Footer* footer = bar->AddComponent<Footer>();
  footer->padding = Strip("Padding", bar);
  footer->realPadding = Strip("RealPadding", bar);
  footer->fade = Strip("Fade", bar);
  footer->content = Strip("Content", bar);
  footer->content->sizeDelta = {0, 80};
  RectTransform* advert = Strip("Advertisement", canvas);
  advert->sizeDelta = {0, 100};
  FindObjectOfType<UI>()->advertisement = advert;
  footer->advertisement = advert;
  engine.Frame();
  // The advert's 100 stands in place of the bottom inset of 30 and is not added to it.
  EXPECT_EQ(UI::paddingBottom, 100.0f);
  EXPECT_EQ(footer->padding->sizeDelta.y, 109.0f);
  EXPECT_EQ(footer->realPadding->sizeDelta.y, 36.0f);
  EXPECT_EQ(footer->fade->anchoredPosition.y, 109.0f);
  // The content's own height as set above, with no padding counted.
  EXPECT_EQ(Footer::height, 80.0f);

  // With no advert height left, the padding falls back to the bottom inset of 30.
  advert->sizeDelta = {0, 0};
  engine.Frame();
  EXPECT_EQ(footer->padding->sizeDelta.y, 30.0f) << "an empty advert area adds nothing";
}

// Counts its clicks.
class CountingButton : public ConfirmButton {
 public:
  int clicks = 0;
  // Replaces the base handler, so a click here does nothing but count.
  void OnClick() override { ++clicks; }
};

TEST_F(BarsTest, ADimMaskButtonLosesItsClickWhenTheFingerWanders) {
  // Press and release hit the same point in both passes, so only the wandering between them can
  // cost the click.
  for (bool canDrag : {false, true}) {
    GameObject* object = GameObject::CreateUI("Mask", canvas);
    auto* rt = static_cast<RectTransform*>(object->transform());
    rt->sizeDelta = {800, 800};
    object->AddComponent<Image>();
    auto* button = object->AddComponent<CountingButton>();
    button->canDrag = canDrag;
    engine.Frame();
    // The scheduled times are absolute engine seconds, so each pass takes its own start from the
    // clock.
    const double t = engine.nanos() / 1e9;
    device.TouchDown(0, {540, 1170});
    device.At(t + 0.1, [](device::Device& d) { d.TouchMove(0, {540 + 25, 1170}); });  // 12.5 units away
    device.At(t + 0.2, [](device::Device& d) { d.TouchMove(0, {540, 1170}); });       // and back
    device.At(t + 0.3, [](device::Device& d) { d.TouchUp(0, {540, 1170}); });
    // Runs past the release at t + 0.3, so the whole gesture is done before the count is read.
    engine.Advance(0.5);
    EXPECT_EQ(button->clicks, canDrag ? 1 : 0) << "canDrag " << canDrag;
    // Removes this mask before the next pass puts another in the same place, so that pass's
    // touches meet one button.
    Destroy(object);
    engine.Frame();
  }
}

// Creation order puts Labels at index 0 and Shadow at 1 among the children of Layers.
TEST_F(BarsTest, ShadowSwapsTheLayersOncePerTurn) {
  GameObject* layers = GameObject::CreateUI("Layers", canvas);
  GameObject* peakLayer = GameObject::CreateUI("Labels", layers);
  GameObject* shadowLayer = GameObject::CreateUI("Shadow", layers);
  Shadow* shadow = shadowLayer->AddComponent<Shadow>();
  shadow->peak = peakLayer->transform();
  engine.Frame();
  EXPECT_EQ(peakLayer->transform()->GetSiblingIndex(), 0) << "portrait at start: nothing to swap";
  device.ar.state = 0;
  device.ar.cameraRotation = Quaternion::Euler(0, 0, 90);
  FindObjectOfType<UI>()->arCamera = GameObject::Create("AR Camera");
  FindObjectOfType<UI>()->arCamera->transform()->SetLocalEulerAngles({0, 0, 90});
  engine.Frame();
  // Stops here if the turn was not noticed, as the order checks below would then prove nothing.
  ASSERT_TRUE(UI::landscape);
  EXPECT_EQ(peakLayer->transform()->GetSiblingIndex(), 0);
  shadowLayer->transform()->SetAsFirstSibling();  // a later change of order is left alone
  engine.Frame();
  // Still landscape with no new turn, so the order set by hand stays: a Shadow that put its peak
  // first every frame would undo it.
  EXPECT_EQ(shadowLayer->transform()->GetSiblingIndex(), 0);
  FindObjectOfType<UI>()->arCamera->transform()->SetLocalEulerAngles({0, 0, 0});
  engine.Frame();
  // The turn back ends with Shadow first, unlike the start, where portrait without a turn left
  // Labels first.
  EXPECT_EQ(shadowLayer->transform()->GetSiblingIndex(), 0);
}

}  // namespace
}  // namespace orolume
