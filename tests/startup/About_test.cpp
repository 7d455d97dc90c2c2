// The about page on the real main scene: the header's button slides it up,
// its back button and the back key slide it down, its links open the
// addresses they show, it scrolls when it does not fit, and it lays itself
// out from the density and the insets.
#include "startup/About.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame/Setting.h"
#include "frame/Toast.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/device/Device.h"
#include "platform/render/render.h"
#include "platform/render/texture.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "tests/support/MainScene.h"
#include "view/geo/GPSInfo.h"

namespace orolume {
namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60;
constexpr double kOpenSeconds = 0.3;
constexpr double kCloseSeconds = 0.4;
constexpr double kBackHoldSeconds = 0.2;  // the back key's rest after a window began to close

const char* const kAddresses[] = {"https://orolume.example", "https://orolume.example/privacy",
                                  "mailto:hello@orolume.example"};

class AboutTest : public testing::MainSceneTest {
 protected:
  // Reached through the header's button, which holds it also while it is closed.
  static About* page() {
    const GameObject* button = GameObject::Find("Header/About");
    const AboutButton* about = button ? button->GetComponent<AboutButton>() : nullptr;
    return about ? about->about.get() : nullptr;
  }

  static RectTransform* RectAt(const std::string& path) {
    GameObject* g = GameObject::Find(path);
    EXPECT_NE(g, nullptr) << path;
    return g ? static_cast<RectTransform*>(g->transform()) : nullptr;
  }
  static Vector2 CentreOf(const std::string& path) {
    const RectTransform* rect = RectAt(path);
    return rect ? rect->ScreenRect().center() : Vector2{};
  }

  // The link entries of the page's blocks, in order.
  static std::vector<GameObject*> Links() {
    std::vector<GameObject*> links;
    if (GameObject* content = GameObject::Find("About/Panel/Column/Content")) {
      for (const auto& block : content->children()) {
        for (const auto& entry : block->children()) {
          if (entry->GetComponent<Link>()) links.push_back(entry.get());
        }
      }
    }
    return links;
  }

  void SetScreen(int width, int height, float dpi, float topInset, float bottomInset) {
    device.screen = {width, height, dpi,
                     Rect{0, bottomInset, static_cast<float>(width), height - topInset - bottomInset}};
  }

  // A tap on the header's about button, then time for the slide.
  void OpenByTap() {
    TapAt(CentreOf("Header/About"));
    ASSERT_TRUE(About::open) << "the header's button opens the page";
  }

  static bool CentreToastShows() {
    const GameObject* toast = UI::centerToast ? UI::centerToast->gameObject() : nullptr;
    return toast && toast->activeSelf();
  }
};

TEST_F(AboutTest, TheHeadersButtonSlidesThePageUpOverTheView) {
  StartView();
  ASSERT_NE(page(), nullptr);
  EXPECT_FALSE(About::open);
  EXPECT_FALSE(page()->gameObject()->activeSelf()) << "the page closes itself in its first frame";

  const Vector2 viewPoint{kWidth / 2.0f, kHeight / 2.0f};
  device.Tap(Now(), 0, CentreOf("Header/About"));
  engine.Advance(0.1);
  ASSERT_TRUE(About::open);
  About& about = *page();
  EXPECT_GT(about.rate, 0.0f);
  EXPECT_LT(about.rate, 1.0f) << "still sliding";
  EXPECT_FLOAT_EQ(about.panel->anchorMin.y, about.rate - 1);
  EXPECT_FLOAT_EQ(about.panel->anchorMax.y, about.rate);
  EXPECT_FLOAT_EQ(about.panelGroup->alpha, about.rate);
  EXPECT_FLOAT_EQ(about.inset->anchorMin.y, about.rate) << "the inset strip rides on the panel's top edge";
  EXPECT_FLOAT_EQ(about.insetGroup->alpha, about.rate);
  EXPECT_NEAR(about.panel->ScreenRect().yMax(), about.rate * kHeight, 0.5f);

  engine.Advance(kOpenSeconds);
  EXPECT_EQ(about.rate, 1.0f);
  const Rect whole = about.panel->ScreenRect();
  EXPECT_NEAR(whole.y, 0, 0.5f);
  EXPECT_NEAR(whole.height, kHeight, 0.5f);
  EXPECT_EQ(about.title->text, "Orolume");
  EXPECT_FALSE(about.backIcon2->activeSelf()) << "the second back icon is hidden";
  ASSERT_TRUE(about.blockEvent);
  EXPECT_TRUE(about.blockEvent->enabled());
  EXPECT_TRUE(ui::IsInSubtree(ui::Raycast(viewPoint), about.gameObject())) << "the page takes the touches";
}

// The page's back button and the back key slide it down; neither reaches
// the view behind.
struct CloseCase {
  const char* name;
  bool backKey;  // else the back button
};
// Printed by name, so that the listed test names are the same in every build.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class AboutCloseTest : public AboutTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AboutCloseTest, SlidesThePageDown) {
  StartView();
  OpenByTap();
  About& about = *page();
  const double before = UI::windowCloseTime;
  if (GetParam().backKey) {
    device.PressBack();
    engine.Advance(0.1);
  } else {
    device.Tap(Now(), 0, CentreOf("About/Panel/Back"));
    engine.Advance(0.1);
  }
  EXPECT_FALSE(About::open);
  EXPECT_GT(UI::windowCloseTime, before) << "the close is stamped for the back key";
  EXPECT_FALSE(about.blockEvent->enabled()) << "touches reach the view while it slides down";
  EXPECT_FALSE(ui::IsInSubtree(ui::Raycast({kWidth / 2.0f, kHeight * 0.6f}), about.gameObject()));
  EXPECT_TRUE(about.gameObject()->activeSelf()) << "still sliding";
  EXPECT_GT(about.rate, 0.0f);
  engine.Advance(kCloseSeconds);
  EXPECT_FALSE(about.gameObject()->activeSelf());
  EXPECT_EQ(about.rate, 0.0f);
  EXPECT_FALSE(CentreToastShows()) << "the back key was the page's, not the main view's";
  EXPECT_TRUE(device.app.openedURLs.empty());

  // And it opens again.
  OpenByTap();
  EXPECT_EQ(about.rate, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutCloseTest,
                         ::testing::Values(CloseCase{"BackButton", false}, CloseCase{"BackKey", true}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

TEST_F(AboutTest, OpenOnAnOpenPageAndCloseOnAClosedOneChangeNothing) {
  StartView();
  OpenByTap();
  About& about = *page();
  about.Open();
  engine.Frames(2);
  EXPECT_EQ(about.rate, 1.0f) << "no new opening";
  about.Close();
  engine.Advance(kCloseSeconds + 0.1);
  const double stamp = UI::windowCloseTime;
  about.Close();
  engine.Frames(2);
  EXPECT_EQ(UI::windowCloseTime, stamp) << "no second close stamp";
  EXPECT_FALSE(about.gameObject()->activeSelf());
}

// The page is the back key's first window: with another one open behind it,
// one press closes only the page, a press within 200 ms does nothing, and a
// later one reaches the window behind.
struct OrderCase {
  const char* name;
  const char* button;  // the button that opens the other window
  const bool* open;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class AboutBackOrderTest : public AboutTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(AboutBackOrderTest, ThePageClosesFirst) {
  const OrderCase& c = GetParam();
  StartView();
  TapAt(CentreOf(c.button));
  ASSERT_TRUE(*c.open) << c.button;
  engine.Advance(kOpenSeconds);
  // The other window covers the header's button, so the page is opened in code.
  page()->Open();
  engine.Advance(kOpenSeconds + 0.1);

  device.PressBack();
  engine.Advance(0.05);
  EXPECT_FALSE(About::open);
  EXPECT_TRUE(*c.open) << "one window per press";
  device.PressBack();
  engine.Advance(kBackHoldSeconds / 2);
  EXPECT_TRUE(*c.open) << "too soon after the page began to close";
  EXPECT_FALSE(CentreToastShows());
  engine.Advance(kBackHoldSeconds);
  device.PressBack();
  engine.Advance(0.05);
  EXPECT_FALSE(*c.open) << "the next press reaches the window behind";
  EXPECT_FALSE(CentreToastShows());
}

INSTANTIATE_TEST_SUITE_P(Windows, AboutBackOrderTest,
                         ::testing::Values(OrderCase{"CustomLocation", "GPSButton", &GPSInfo::open},
                                           OrderCase{"Settings", "Header/Setting", &Setting::open}),
                         [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

// Each link opens the address that it shows, also from a little above its
// text; it dims while the finger is down.
TEST_F(AboutTest, EachLinkOpensItsOwnAddress) {
  StartView();
  OpenByTap();
  const std::vector<GameObject*> links = Links();
  ASSERT_EQ(links.size(), std::size(kAddresses));
  std::vector<std::string> opened;
  for (std::size_t i = 0; i < links.size(); ++i) {
    Text* text = links[i]->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, kAddresses[i]);
    const Color ink = text->color;
    const Rect onScreen = static_cast<RectTransform*>(links[i]->transform())->ScreenRect();
    ASSERT_GT(onScreen.y, 0) << "on the screen without scrolling";
    // Half the stretch beyond the text, above the first and below the last:
    // still the link's.
    const float beyond = 2.5f * UI::dpiScale;
    const Vector2 at = i == 0                  ? Vector2{onScreen.center().x, onScreen.yMax() + beyond}
                       : i + 1 == links.size() ? Vector2{onScreen.center().x, onScreen.y - beyond}
                                               : onScreen.center();
    device.TouchDown(0, at);
    engine.Frame();
    EXPECT_NEAR(text->color.a, 0.7f, 1e-6f) << kAddresses[i];
    EXPECT_EQ(text->color.r, ink.r);
    EXPECT_TRUE(device.app.openedURLs.size() == opened.size()) << "not before the release";
    device.TouchUp(0, at);
    engine.Frame();
    EXPECT_EQ(text->color.a, 1.0f);
    opened.push_back(kAddresses[i]);
    EXPECT_EQ(device.app.openedURLs, opened);
    engine.Advance(0.5);
  }
  EXPECT_TRUE(About::open) << "a link leaves the page open";
  EXPECT_TRUE(device.app.refusedURLs.empty());
}

// A link is only as safe as the address it shows: one that is not a web or
// mail address is refused when tapped.
TEST_F(AboutTest, ALinkToAnotherKindOfAddressIsRefused) {
  StartView();
  OpenByTap();
  GameObject* link = Links().at(0);
  for (const char* address : {"javascript:alert(document.cookie)", "intent://scan/#Intent;scheme=app;end"}) {
    link->GetComponent<Text>()->text = address;
    TapAt(CentreOf("About/Panel/Column/Content/Site/Link"));
    EXPECT_TRUE(device.app.openedURLs.empty()) << address;
    ASSERT_FALSE(device.app.refusedURLs.empty()) << address;
    EXPECT_EQ(device.app.refusedURLs.back(), address);
  }
}

// On a small screen the column does not fit: a drag scrolls it, the title
// follows at half the speed, the scroll stops at the column's end, and a drag
// that starts on a link opens nothing.
TEST_F(AboutTest, TheColumnScrollsOnASmallScreen) {
  SetScreen(480, 800, 240, 24, 0);
  StartView();
  OpenByTap();
  About& about = *page();
  const float columnHeight = about.scrollColumn->rect().height;
  const float viewHeight = about.panel->rect().height;
  ASSERT_GT(columnHeight, viewHeight) << "the page's blocks do not fit";
  const float headerY = about.headerContent->anchoredPosition.y;
  EXPECT_EQ(about.scrollColumn->anchoredPosition.y, 0.0f);
  GameObject* last = Links().back();
  EXPECT_LT(static_cast<RectTransform*>(last->transform())->ScreenRect().yMax(), 0) << "below the screen";

  // Up by a little, and left to settle.
  device.Drag(Now(), 0, {240, 300}, {240, 400}, 0.3, 12);
  engine.Advance(4);
  const float scrolled = about.scrollColumn->anchoredPosition.y;
  EXPECT_GT(scrolled, 50) << "the column follows the finger";
  EXPECT_LT(scrolled, columnHeight - viewHeight);
  EXPECT_NEAR(about.headerContent->anchoredPosition.y - headerY, scrolled / 2, 0.01f) << "the title at half speed";

  // Up by far more than is left.
  device.Drag(Now(), 0, {240, 100}, {240, 790}, 0.3, 12);
  engine.Advance(4);
  EXPECT_NEAR(about.scrollColumn->anchoredPosition.y, columnHeight - viewHeight, 1) << "up to the column's end";
  EXPECT_NEAR(about.headerContent->anchoredPosition.y - headerY, about.scrollColumn->anchoredPosition.y / 2, 0.01f);
  const Rect version = RectAt("About/Panel/Column/Content/Version")->ScreenRect();
  EXPECT_GT(version.y, 0) << "the last block shows";

  TapAt(static_cast<RectTransform*>(last->transform())->ScreenRect().center());
  const std::vector<std::string> lastOnly{kAddresses[2]};
  EXPECT_EQ(device.app.openedURLs, lastOnly) << "the last link, now in sight, takes its tap";

  GameObject* first = Links().front();
  const Vector2 onFirst = static_cast<RectTransform*>(first->transform())->ScreenRect().center();
  ASSERT_GT(onFirst.y, 0);
  device.Drag(Now(), 0, onFirst, onFirst - Vector2{0, 60}, 0.2, 12);
  engine.Advance(4);
  EXPECT_LT(about.scrollColumn->anchoredPosition.y, columnHeight - viewHeight - 20) << "scrolled back down";
  EXPECT_EQ(device.app.openedURLs, lastOnly) << "a drag from a link is no tap";
}

// The page's sizes at two densities; a bottom inset above the content's
// padding; a narrow screen's header picture.
struct LayoutCase {
  const char* name;
  int width, height;
  float dpi;
  float topInset, bottomInset;
  int top;  // the header area with the top inset
  int padding, bottomPadding, spacing;
  int titleFont, textFont, linePadding;
  float line, back;
  Vector2 backAt, picture;
  float headerY;  // the title's place before any scrolling
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class AboutLayoutTest : public AboutTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AboutLayoutTest, SizesFromTheDensityAndTheInsets) {
  const LayoutCase& c = GetParam();
  SetScreen(c.width, c.height, c.dpi, c.topInset, c.bottomInset);
  StartView();
  OpenByTap();
  About& about = *page();
  EXPECT_EQ(about.columnLayout->padding.top, c.top);
  const RectOffset& padding = about.contentLayout->padding;
  EXPECT_EQ(padding.left, c.padding);
  EXPECT_EQ(padding.right, c.padding);
  EXPECT_EQ(padding.top, c.padding);
  EXPECT_EQ(padding.bottom, c.bottomPadding);
  EXPECT_EQ(about.contentLayout->spacing, c.spacing);
  const auto font = [](const std::string& path) {
    const GameObject* g = GameObject::Find(path);
    return g && g->GetComponent<Text>() ? g->GetComponent<Text>()->fontSize : -1;
  };
  EXPECT_EQ(font("About/Panel/Column/Content/Title"), c.titleFont);
  EXPECT_EQ(font("About/Panel/Column/Content/Intro"), c.textFont);
  EXPECT_EQ(font("About/Panel/Column/Content/Item/Entry"), c.textFont);
  EXPECT_EQ(font("About/Panel/Column/Content/Site/Caption"), c.textFont);
  EXPECT_EQ(font("About/Panel/Column/Content/Site/Link"), c.textFont);
  EXPECT_EQ(font("About/Panel/Column/Content/Version/Number"), c.textFont);
  const GameObject* line = GameObject::Find("About/Panel/Column/Content/Line");
  EXPECT_EQ(line->GetComponent<VerticalLayoutGroup>()->padding.top, c.linePadding);
  EXPECT_EQ(line->GetComponent<VerticalLayoutGroup>()->padding.bottom, c.linePadding);
  EXPECT_NEAR(RectAt("About/Panel/Column/Content/Line/Line")->rect().height, c.line, 1e-3f);
  const float d = UI::dpiScale;
  EXPECT_NEAR(about.shadow->rect().height, 3.5f * d, 1e-3f);
  EXPECT_NEAR(GameObject::Find("About/Panel/Column/Content/Version")->GetComponent<HorizontalLayoutGroup>()->spacing,
              3.75f * d, 1e-4f);
  EXPECT_NEAR(about.headerContent->localScale().x, 0.1f * d, 1e-5f);
  EXPECT_NEAR(about.inset->rect().height, c.topInset, 1e-3f);

  // Where it all lands on the screen.
  const Rect back = about.back->ScreenRect();
  EXPECT_NEAR(back.width, c.back, 1e-3f);
  EXPECT_NEAR(back.height, c.back, 1e-3f);
  EXPECT_NEAR(back.x, c.backAt.x, 1e-3f);
  EXPECT_NEAR(back.yMax() - c.height, c.backAt.y, 1e-3f);
  const Rect picture = about.headerPicture->ScreenRect();
  EXPECT_NEAR(picture.width, c.picture.x, 1e-3f);
  EXPECT_NEAR(picture.height, c.picture.y, 1e-3f);
  EXPECT_NEAR(picture.center().x, c.width / 2.0f, 1e-3f);
  EXPECT_NEAR(picture.y, c.height - c.top, 1e-3f) << "on the page's top edge";
  EXPECT_NEAR(RectAt("About/Panel/Column/Content")->ScreenRect().yMax(), c.height - c.top, 1e-3f);
  EXPECT_NEAR(about.shadow->ScreenRect().yMax(), c.height - c.top, 1e-3f);
  EXPECT_NEAR(about.headerContent->anchoredPosition.y, c.headerY, 1e-3f);
  // A link's tap area reaches 5 density units beyond its text.
  const Rect link = RectAt("About/Panel/Column/Content/Site/Link")->ScreenRect();
  const Rect area = RectAt("About/Panel/Column/Content/Site/Link/LinkBlock")->ScreenRect();
  EXPECT_NEAR(area.yMax() - link.yMax(), 5 * d, 1e-3f);
  EXPECT_NEAR(link.y - area.y, 5 * d, 1e-3f);
  EXPECT_NEAR(area.width, link.width, 1e-3f);
  // The last block stands clear of the bottom inset when the page ends on screen.
  const Rect content = RectAt("About/Panel/Column/Content")->ScreenRect();
  const Rect version = RectAt("About/Panel/Column/Content/Version")->ScreenRect();
  EXPECT_NEAR(version.y - content.y, c.bottomPadding, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, AboutLayoutTest,
    ::testing::Values(
        // dp 2: 12.5 and 17.5 round to even.
        LayoutCase{"Density2", 1080, 2340, 192, 48, 30, 298, 30, 30, 15, 20, 18, 12, 1, 50, {10, -58}, {1050, 50},
                   -16 - 48 - 0.5f * (298 - 50 - 48)},
        LayoutCase{"Density440", 1080, 2340, 440, 48, 30, 621, 69, 69, 34, 46, 40, 29, 0.5f * 440 / 96,
                   25.0f * 440 / 96, {5.0f * 440 / 96, -5.0f * 440 / 96 - 48}, {1080 - 15.0f * 440 / 96, 25.0f * 440 / 96},
                   -8.0f * 440 / 96 - 48 - 0.5f * (621 - 25.0f * 440 / 96 - 48)},
        LayoutCase{"DeepBottomInset", 1080, 2340, 192, 48, 80, 298, 30, 80, 15, 20, 18, 12, 1, 50, {10, -58},
                   {1050, 50}, -164},
        LayoutCase{"Narrow", 320, 2340, 192, 48, 30, 298, 30, 30, 15, 20, 18, 12, 1, 50, {10, -58}, {290, 40},
                   -16 - 48 - 0.5f * (298 - 40 - 48)}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// A density change while the page is closed is laid out when it opens again.
TEST_F(AboutTest, ADensityChangeWhileClosedIsTakenAtTheNextOpening) {
  SetScreen(1080, 2340, 192, 48, 30);
  StartView();
  OpenByTap();
  device.PressBack();
  engine.Advance(kCloseSeconds + 0.1);
  ASSERT_FALSE(page()->gameObject()->activeSelf());
  SetScreen(1080, 2340, 440, 48, 30);
  engine.Advance(0.2);
  EXPECT_EQ(page()->columnLayout->padding.top, 298) << "nothing while closed";
  OpenByTap();
  EXPECT_EQ(page()->columnLayout->padding.top, 621);
  EXPECT_EQ(page()->contentLayout->spacing, 34);
}

// The blocks of the column are sized by their names, on a small page of its
// own at a density scale of 2: entries without a text space out an "Item" or
// a "Version" block, and nothing else.
TEST(AboutBlocksTest, EachBlockIsSizedByItsName) {
  device::Device device;
  device.screen = {1080, 2340, 192, Rect{0, 0, 1080, 2340}};
  Engine engine{device};
  GameObject::Create("UI")->AddComponent<UI>();
  GameObject* canvas = GameObject::CreateUI("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* root = GameObject::CreateUI("About", canvas);
  About* about = root->AddComponent<About>();
  GameObject* content = GameObject::CreateUI("Content", root);
  about->contentLayout = content->AddComponent<VerticalLayoutGroup>();
  const auto block = [&](const char* name, bool vertical) {
    GameObject* g = GameObject::CreateUI(name, content);
    if (vertical) {
      g->AddComponent<VerticalLayoutGroup>()->spacing = 1;
    } else {
      g->AddComponent<HorizontalLayoutGroup>()->spacing = 1;
    }
    return g;
  };
  const auto text = [](const char* name, GameObject* parent) {
    Text* t = GameObject::CreateUI(name, parent)->AddComponent<Text>();
    t->fontSize = 1;
    return t;
  };
  const auto plain = [](const char* name, GameObject* parent) { return GameObject::CreateUI(name, parent); };

  Text* title = text("Title", content);
  GameObject* line = block("Line", true);
  auto* drawn = static_cast<RectTransform*>(plain("Line", line)->transform());
  GameObject* item = block("Item", true);
  Text* itemText = text("Entry", item);
  plain("Picture", item);
  GameObject* textsOnly = block("Item", true);
  text("Entry", textsOnly);
  GameObject* version = block("Version", false);
  plain("Mark", version);
  Text* number = text("Number", version);
  GameObject* notes = block("Notes", true);
  Text* notesText = notes->AddComponent<Text>();
  Text* link = text("Link", notes);
  auto* area = static_cast<RectTransform*>(plain("LinkBlock", link->gameObject())->transform());
  area->anchorMin = {0, 0};
  area->anchorMax = {1, 1};
  GameObject* other = block("Other", true);
  plain("Picture", other);

  engine.Frame();
  ASSERT_EQ(UI::dpiScale, 2.0f);
  EXPECT_FALSE(root->activeSelf()) << "closed after its first layout";
  EXPECT_EQ(title->fontSize, 20);
  EXPECT_EQ(line->GetComponent<VerticalLayoutGroup>()->padding.top, 12) << "12.5 to even";
  EXPECT_EQ(line->GetComponent<VerticalLayoutGroup>()->padding.bottom, 12);
  EXPECT_EQ(drawn->sizeDelta, Vector2(0, 1));
  EXPECT_EQ(itemText->fontSize, 18) << "17.5 to even";
  const auto* itemLayout = item->GetComponent<VerticalLayoutGroup>();
  EXPECT_EQ(itemLayout->spacing, 7.5f) << "not rounded";
  EXPECT_EQ(itemLayout->padding.top, 2);
  EXPECT_EQ(itemLayout->padding.bottom, 2);
  EXPECT_EQ(textsOnly->GetComponent<VerticalLayoutGroup>()->spacing, 1) << "only an entry without a text sets it";
  EXPECT_EQ(version->GetComponent<HorizontalLayoutGroup>()->spacing, 7.5f);
  EXPECT_EQ(number->fontSize, 18);
  EXPECT_EQ(notesText->fontSize, 18) << "a block's own text";
  EXPECT_EQ(link->fontSize, 18);
  EXPECT_EQ(area->offsetMin(), Vector2(0, -10));
  EXPECT_EQ(area->offsetMax(), Vector2(0, 10));
  EXPECT_EQ(other->GetComponent<VerticalLayoutGroup>()->spacing, 1) << "another name keeps its spacing";
  const RectOffset& padding = about->contentLayout->padding;
  EXPECT_EQ(padding.left, 30);
  EXPECT_EQ(padding.bottom, 30);
  EXPECT_EQ(about->contentLayout->spacing, 15);
}

// The open page as drawn: the header area with the title, the texts and
// links on the page, and the back button, none of them covered.
TEST_F(AboutTest, TheOpenPageIsDrawnWithNothingOverIt) {
  StartView();
  OpenByTap();
  engine.Advance(1.0);
  Renderer::RequestFrame();
  engine.Frame();
  const Texture2D& shot = Renderer::ReadScreen();
  const auto inks = [&](const std::string& path, Color32 ground) {
    const Rect r = RectAt(path)->ScreenRect();
    int ink = 0, plain = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
        const Color32 p = shot.GetPixel(x, y);
        (std::abs(p.r - ground.r) + std::abs(p.g - ground.g) + std::abs(p.b - ground.b) < 12 ? plain : ink)++;
      }
    }
    EXPECT_GT(ink, 0) << path << " shows";
    EXPECT_GT(plain, 0) << path << " on its ground";
  };
  const Color32 white{255, 255, 255, 255};
  const Color32 theme{126, 188, 50, 255};
  inks("About/Panel/HeaderContent/Title", theme);
  inks("About/Panel/Back", theme);
  for (const char* block : {"Title", "Intro", "Item", "Site", "Privacy", "Contact", "Version"}) {
    inks(std::string("About/Panel/Column/Content/") + block, white);
  }
  // What takes a tap at each link and at the back button is theirs.
  for (GameObject* link : Links()) {
    const Vector2 centre = static_cast<RectTransform*>(link->transform())->ScreenRect().center();
    EXPECT_TRUE(ui::IsInSubtree(ui::Raycast(centre), link)) << link->GetComponent<Text>()->text;
  }
  EXPECT_TRUE(ui::IsInSubtree(ui::Raycast(CentreOf("About/Panel/Back")), GameObject::Find("About/Panel/Back")));
  EXPECT_EQ(shot.GetPixel(kWidth / 2, kHeight - 2), theme) << "the strip over the top of the page";
}

}  // namespace
}  // namespace orolume
