// The selection frames in the real main scene, as drawn: a frame outlines
// its plate, and the name stays on the plate, readable.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/object.h"
#include "platform/render/render.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"
#include "platform/ui/layout.h"
#include "tests/support/MainScene.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PeakPoint.h"
#include "view/peaks/PresentPeak.h"

namespace orolume {
namespace {

using namespace platform;

// The screen point at (u, v) in a rectangle's own units from its
// bottom-left corner, whatever its turn and scale.
Vector2 At(const RectTransform& rt, float u, float v) {
  const auto c = rt.GetWorldCorners();
  const Rect r = rt.rect();
  const Vector2 origin = c[0].xy(), across = c[3].xy() - c[0].xy(), up = c[1].xy() - c[0].xy();
  return origin + across * (u / r.width) + up * (v / r.height);
}

int Brightness(const Texture2D& screen, Vector2 p) {
  const Color32 c = screen.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  return (c.r + c.g + c.b) / 3;
}

class FramesTest : public testing::MainSceneTest {
 protected:
  // Checks a framed plate: bright at its very edge (white, or a list's
  // colour), black a little further in, where the text keeps its margin;
  // points that `cover` (the detail panel) hides are left out.
  void ExpectFramed(const RectTransform& plate, float margin, const char* what, Rect cover = {}) {
    Renderer::Render();
    const Texture2D& screen = Renderer::ReadScreen();
    const Rect r = plate.rect();
    int checked = 0;
    const auto expect = [&](float u, float v, bool rim) {
      const Vector2 p = At(plate, u, v);
      if (cover.Contains(p)) return;
      ++checked;
      const int b = Brightness(screen, p);
      if (rim) {
        EXPECT_GT(b, 120) << what << ": the frame at " << u << "," << v;
      } else {
        EXPECT_LT(b, 40) << what << ": the black plate inside, at " << u << "," << v;
      }
    };
    for (const float u : {3.0f, r.width - 3.0f}) expect(u, r.height / 2, true);
    for (const float v : {3.0f, r.height - 3.0f}) expect(r.width / 2, v, true);
    for (const float u : {margin * 0.75f, r.width - margin * 0.75f}) expect(u, r.height / 2, false);
    EXPECT_GE(checked, 3) << what << ": the points in sight";
  }
};

TEST_F(FramesTest, TheFrameOutlinesTheSelectedLabelsPlate) {
  StartView();
  const Peak* peak = FindObjectOfType<Peak>();
  ASSERT_NE(peak, nullptr);
  // The highest label wholly on the screen: its right end stands clear of
  // the detail panel that the tap opens.
  const PeakPoint* chosen = nullptr;
  float highest = 0;
  for (int id : peak->visiblePeak) {
    const auto it = peak->availablePeak.find(id);
    if (it == peak->availablePeak.end() || !it->second.point) continue;
    const PeakPoint& label = *it->second.point;
    if (!label.gameObject()->activeSelf() || !label.visible || !label.label) continue;
    const Rect r = label.label->rectTransform()->ScreenRect();
    if (r.x < 0 || r.x + r.width > kWidth || r.y + r.height > kHeight || r.y <= highest) continue;
    highest = r.y;
    chosen = &label;
  }
  ASSERT_NE(chosen, nullptr);
  TapAt(chosen->label->rectTransform()->ScreenRect().center());
  engine.Advance(1);
  ASSERT_EQ(Peak::selectId, chosen->id);
  ASSERT_TRUE(chosen->border->gameObject()->activeSelf());
  const GameObject* panel = GameObject::Find("DetailPanel");
  ASSERT_NE(panel, nullptr);
  const Rect cover = static_cast<const RectTransform*>(panel->transform())->ScreenRect();
  constexpr float kPlateSideMargin = 30;  // the scene's margin beside a label's name, in plate units
  ExpectFramed(*chosen->label->rectTransform(), kPlateSideMargin, "label", cover);
}

TEST_F(FramesTest, TheFrameOutlinesThePresentPeakBarAndLeavesItsNameReadable) {
  StartView();
  const auto* bar = FindObjectOfType<PresentPeak>();
  ASSERT_NE(bar, nullptr);
  ASSERT_GE(PresentPeak::id, 0) << "the viewer stands on a peak";
  const auto* plate = static_cast<const RectTransform*>(bar->transform());
  TapAt(plate->ScreenRect().center());
  engine.Advance(1);
  ASSERT_EQ(Peak::selectId, PresentPeak::id);
  const auto* row = bar->GetComponent<HorizontalLayoutGroup>();
  ASSERT_NE(row, nullptr);
  ExpectFramed(*plate, static_cast<float>(row->padding.right), "present-peak bar");
  // The name's white strokes on the black ground.
  Renderer::Render();
  const Texture2D& screen = Renderer::ReadScreen();
  const Rect name = bar->title->rectTransform()->ScreenRect();
  int ink = 0, ground = 0;
  for (int y = static_cast<int>(name.y); y < static_cast<int>(name.y + name.height); ++y) {
    for (int x = static_cast<int>(name.x); x < static_cast<int>(name.x + name.width); ++x) {
      const int b = Brightness(screen, {static_cast<float>(x), static_cast<float>(y)});
      ink += b > 200;
      ground += b < 40;
    }
  }
  const float area = name.width * name.height;
  EXPECT_GT(ink, area * 0.05f) << "the name's strokes show";
  EXPECT_GT(ground, area * 0.3f) << "on the bar's black ground";
}

}  // namespace
}  // namespace orolume
