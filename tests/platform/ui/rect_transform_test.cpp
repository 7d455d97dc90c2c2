// UI rectangles keep what they worked out (world matrices, whether an object
// is a root canvas, its layout components) from one frame to the next; a
// change anywhere above an object must still move it, whether the frame's
// layout pass or a geometry query comes first.
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"

namespace orolume::platform {
namespace {

// Allowed difference per coordinate, for the rounding that builds up through nested transforms.
constexpr float kPixels = 1e-3f;

// Members are public because the case lambdas reach them through a RectCacheTest&, which the
// derived test class could not do if they were protected.
class RectCacheTest : public ::testing::Test {
 public:
  void SetUp() override {
    device.screen.width = 800;
    device.screen.height = 600;
    canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    // Stretching parents make each level depend on the one above: the panel is 640 - 20 = 620 wide
    // and 360 - 10 = 350 high, the group fills it about an off-centre pivot, and the leaf hangs
    // from the group's bottom-right corner.
    RectTransform* panel = Make("Panel", canvas);
    panel->anchorMin = {0.1f, 0.2f};
    panel->anchorMax = {0.9f, 0.8f};
    panel->sizeDelta = {-20, -10};
    RectTransform* group = Make("Group", panel->gameObject());
    group->anchorMin = {0, 0};
    group->anchorMax = {1, 1};
    group->sizeDelta = {0, 0};
    group->pivot = {0.25f, 0.75f};
    RectTransform* leaf = Make("Leaf", group->gameObject());
    leaf->anchorMin = {1, 0};
    leaf->anchorMax = {1, 0};
    leaf->pivot = {1, 0};
    leaf->anchoredPosition = {-5, 7};
    leaf->sizeDelta = {40, 30};
    RectTransform* other = Make("Other", canvas);
    other->anchoredPosition = {100, -50};
    other->sizeDelta = {200, 120};
  }

  static RectTransform* Make(const char* name, GameObject* parent) {
    return static_cast<RectTransform*>(GameObject::CreateUI(name, parent)->transform());
  }
  // Looks the object up by slash-separated names on each call, so a path works only while the
  // object still sits under that parent.
  RectTransform* R(const char* path) const { return AsRect(canvas->transform()->Find(path)); }

  // Each object's corners against those of a fresh copy of the whole tree,
  // which has nothing kept from before.
  void ExpectLikeAFreshCopy(const std::string& after) {
    GameObject* copy = GameObject::Instantiate(canvas);
    // A std::function so that the lambda can call itself. It returns void because ASSERT macros
    // need that; a failed one leaves only the current call, and the siblings are still compared.
    const std::function<void(Transform*, Transform*)> compare = [&](Transform* a, Transform* b) {
      const RectTransform* ra = AsRect(a);
      const RectTransform* rb = AsRect(b);
      ASSERT_TRUE(ra && rb);
      const std::array<Vector3, 4> ca = ra->GetWorldCorners(), cb = rb->GetWorldCorners();
      for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(ca[i].x, cb[i].x, kPixels) << after << ": " << a->gameObject()->name << " corner " << i;
        EXPECT_NEAR(ca[i].y, cb[i].y, kPixels) << after << ": " << a->gameObject()->name << " corner " << i;
      }
      // A child dropped from one tree but not the other would show up here, before the pairs are
      // walked.
      ASSERT_EQ(a->childCount(), b->childCount());
      for (int i = 0; i < a->childCount(); ++i) compare(a->GetChild(i), b->GetChild(i));
    };
    compare(canvas->transform(), copy->transform());
    // The copy is a whole extra tree, so it is removed and a frame run before the next change.
    // Each comparison therefore ends with the engine stepped once.
    Destroy(copy);
    engine.Frame();
  }

  device::Device device;
  Engine engine{device};
  GameObject* canvas = nullptr;
};

TEST_F(RectCacheTest, AChangeAboveMovesEverythingBelowItAfterAFrameAndAtOnce) {
  // Changes build up in order, each applied to the tree the earlier ones left. The leaf's new
  // parent, for instance, is resized only after the leaf has moved there, so reordering the
  // entries changes what they test.
  struct Case {
    const char* change;
    std::function<void(RectCacheTest&)> apply;
  } cases[] = {
      {"panel resized", [](RectCacheTest& t) { t.R("Panel")->sizeDelta = {30, -40}; }},
      {"panel's pivot moved", [](RectCacheTest& t) { t.R("Panel")->pivot = {0, 1}; }},
      {"panel's anchors moved", [](RectCacheTest& t) { t.R("Panel")->anchorMax = {0.5f, 0.95f}; }},
      {"panel moved by its anchors", [](RectCacheTest& t) { t.R("Panel")->anchoredPosition = {12, -8}; }},
      {"group moved through its transform",
       [](RectCacheTest& t) { t.R("Panel/Group")->SetLocalPosition({33, 44, 0}); }},
      {"group turned and scaled",
       [](RectCacheTest& t) {
         t.R("Panel/Group")->SetLocalEulerAngles({0, 0, 30});
         t.R("Panel/Group")->SetLocalScale({0.5f, 2, 1});
       }},
      {"leaf moved under another parent",
       [](RectCacheTest& t) { t.R("Panel/Group/Leaf")->SetParent(t.R("Other"), false); }},
      {"leaf's new parent resized", [](RectCacheTest& t) { t.R("Other")->sizeDelta = {90, 60}; }},
      {"panel changed while inactive, then activated",
       [](RectCacheTest& t) {
         // The size changes while the panel is inactive, so activation must not bring back values
         // kept from before.
         t.R("Panel")->gameObject()->SetActive(false);
         t.R("Panel")->sizeDelta = {-100, -100};
         t.R("Panel")->gameObject()->SetActive(true);
       }},
      {"screen resized", [](RectCacheTest& t) { t.device.screen.width = 1000; }},
      {"canvas no longer a canvas",
       [](RectCacheTest& t) {
         // With the component gone and a frame run, the root gets a scale and size of its own,
         // which a root canvas would ignore.
         Destroy(t.canvas->GetComponent<Canvas>());
         t.engine.Frame();
         t.canvas->transform()->SetLocalScale({1, 1, 1});
         AsRect(t.canvas->transform())->sizeDelta = {300, 200};
       }},
      {"canvas a canvas again", [](RectCacheTest& t) { t.canvas->AddComponent<Canvas>(); }},
      {"group destroyed, its parent resized",
       [](RectCacheTest& t) {
         // The group is removed before its parent changes, so the resize must work without the
         // child that was there.
         Destroy(t.R("Panel/Group")->gameObject());
         t.engine.Frame();
         t.R("Panel")->sizeDelta = {0, 0};
       }},
  };
  for (bool frameFirst : {true, false}) {
    // Starts the second round from a new tree: SetUp points canvas at it and puts back the screen
    // width that an earlier case set to 1000. The device and engine carry over.
    TearDown();
    SetUp();
    engine.Frame();
    for (const Case& c : cases) {
      // Whatever the objects keep is worked out before the change.
      engine.Frame();
      // Checked before the change too, so that a mismatch left by an earlier case is not blamed on
      // this one.
      ExpectLikeAFreshCopy(std::string(c.change) + " (before)");
      c.apply(*this);
      // In the second round the corners are asked for with no frame in between, so the query has
      // to notice the change without help from the layout pass.
      if (frameFirst) engine.Frame();
      ExpectLikeAFreshCopy(std::string(c.change) + (frameFirst ? " (after a frame)" : " (asked at once)"));
    }
  }
}

TEST_F(RectCacheTest, LayoutFollowsLayoutComponentsAddedAndRemoved) {
  RectTransform* column = R("Other");
  auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  // The children keep their own width of 50, which leaves the vertical stacking as the thing under
  // test.
  group->childControlWidth = false;
  RectTransform* first = Make("First", column->gameObject());
  RectTransform* second = Make("Second", column->gameObject());
  first->sizeDelta = second->sizeDelta = {50, 20};
  engine.Frame();
  // The column has no fitter, so its top edge stays put and serves as the reference for the checks
  // below.
  const float top = column->ScreenRect().yMax();
  EXPECT_FLOAT_EQ(second->ScreenRect().yMax(), top - 20);

  // A preferred height on the first child pushes the second down.
  auto* element = first->gameObject()->AddComponent<LayoutElement>();
  element->preferredHeight = 70;
  engine.Frame();
  EXPECT_FLOAT_EQ(first->rect().height, 70);
  EXPECT_FLOAT_EQ(second->ScreenRect().yMax(), top - 70);

  // Left out of the layout, the first child leaves the second the top.
  first->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
  Destroy(element);
  engine.Frame();
  engine.Frame();
  EXPECT_FLOAT_EQ(second->ScreenRect().yMax(), top);

  // Without the group, nothing places the children any more.
  Destroy(group);
  engine.Frame();
  // A group still at work would place the child again during the next frame and overwrite this
  // zero.
  second->anchoredPosition = {0, 0};
  engine.Frame();
  EXPECT_FLOAT_EQ(second->anchoredPosition.y, 0);
}

}  // namespace
}  // namespace orolume::platform
