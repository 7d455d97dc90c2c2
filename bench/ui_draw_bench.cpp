// The UI pass of a frame at the phone's 1080 × 2340: a full-screen opaque
// panel under a full-screen clear one, as the map's screens stack them, and
// peak labels turned with the horizon; then a translucent wash and sprites,
// which take the blended and sampled paths.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/ui/draw.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace orolume {
namespace {

using namespace platform;

constexpr int kWidth = 1080;
constexpr int kHeight = 2340;

class UiScene {
 public:
  UiScene() : target(kWidth, kHeight) {
    device.screen.width = kWidth;
    device.screen.height = kHeight;
    canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    target.Fill({0, 0, 0, 255});
  }

  GameObject* Place(const Rect& screen, float zDegrees = 0) {
    GameObject* g = GameObject::CreateUI("Box", canvas);
    auto* rt = static_cast<RectTransform*>(g->transform());
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {screen.width, screen.height};
    rt->anchoredPosition = {screen.x + screen.width / 2, screen.y + screen.height / 2};
    if (zDegrees != 0) g->transform()->SetLocalEulerAngles({0, 0, zDegrees});
    return g;
  }
  Image* AddImage(const Rect& screen, Color color, float zDegrees = 0) {
    Image* image = Place(screen, zDegrees)->AddComponent<Image>();
    image->color = color;
    return image;
  }
  void AddLabels(int count) {
    for (int i = 0; i < count; ++i) {
      const float x = static_cast<float>((i * 97) % (kWidth - 200));
      const float y = static_cast<float>((i * 211) % (kHeight - 60));
      Text* label = Place({x, y, 200, 40}, static_cast<float>(i % 7) * 5 - 15)->AddComponent<Text>();
      label->text = i % 2 ? "玉山主峰 3952 m" : "Xueshan 3886 m";
      label->fontSize = 24;
      label->alignment = TextAnchor::MiddleCenter;
      label->color = Color::white();
    }
  }

  device::Device device;
  Engine engine{device};
  GameObject* canvas = nullptr;
  Texture2D target;
};

void Run(benchmark::State& state, UiScene& scene) {
  ui::DrawCanvases(scene.target);  // rasterises the glyphs once
  for (auto _ : state) {
    ui::DrawCanvases(scene.target);
    benchmark::DoNotOptimize(scene.target.pixels().data());
  }
}

void BM_DrawPanelsAndLabels(benchmark::State& state) {
  UiScene scene;
  scene.AddImage({0, 0, kWidth, kHeight}, {0.1f, 0.2f, 0.3f, 1});
  scene.AddImage({0, 0, kWidth, kHeight}, {1, 1, 1, 0});
  scene.AddLabels(100);
  Run(state, scene);
}
BENCHMARK(BM_DrawPanelsAndLabels)->Unit(benchmark::kMillisecond);

void BM_DrawTranslucentWash(benchmark::State& state) {
  UiScene scene;
  scene.AddImage({0, 0, kWidth, kHeight}, {0, 0, 0, 0.5f});
  Run(state, scene);
}
BENCHMARK(BM_DrawTranslucentWash)->Unit(benchmark::kMillisecond);

// Peak labels' plates: a 16 × 16 outline stretched over each, turned with
// it, and a round mark at its own size.
void BM_DrawFramesAndMarks(benchmark::State& state) {
  auto frame = std::make_shared<Sprite>();
  frame->width = frame->height = 16;
  frame->rgba.assign(16 * 16 * 4, 255);
  for (int y = 3; y < 13; ++y) {
    for (int x = 3; x < 13; ++x) frame->rgba[(y * 16 + x) * 4 + 3] = 0;
  }
  auto mark = std::make_shared<Sprite>();
  mark->width = mark->height = 24;
  mark->rgba.resize(24 * 24 * 4);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool on = std::hypot(x + 0.5f - 12, y + 0.5f - 12) <= 12;
      std::uint8_t* p = &mark->rgba[(y * 24 + x) * 4];
      p[0] = 255, p[1] = 200, p[2] = 40, p[3] = on ? 255 : 0;
    }
  }
  UiScene scene;
  for (int i = 0; i < 100; ++i) {
    const float x = static_cast<float>((i * 97) % (kWidth - 200));
    const float y = static_cast<float>((i * 211) % (kHeight - 60));
    scene.AddImage({x, y, 200, 48}, Color::white(), static_cast<float>(i % 7) * 5 - 15)->sprite = frame;
    scene.AddImage({x + 88, y - 30, 24, 24}, Color::white())->sprite = mark;
  }
  Run(state, scene);
}
BENCHMARK(BM_DrawFramesAndMarks)->Unit(benchmark::kMillisecond);

// The sampled path at its most: a 64 × 64 picture stretched over the screen.
void BM_DrawStretchedSprite(benchmark::State& state) {
  auto sprite = std::make_shared<Sprite>();
  sprite->width = sprite->height = 64;
  sprite->rgba.resize(64 * 64 * 4);
  for (std::size_t i = 0; i < sprite->rgba.size(); ++i) sprite->rgba[i] = static_cast<std::uint8_t>(i * 37 % 251);
  UiScene scene;
  scene.AddImage({0, 0, kWidth, kHeight}, {1, 0.8f, 0.6f, 0.9f})->sprite = sprite;
  Run(state, scene);
}
BENCHMARK(BM_DrawStretchedSprite)->Unit(benchmark::kMillisecond);

// The settings panel in landscape: a list of rows, each a plate and a text,
// three times as tall as its view, turned with the screen and clipped by a
// mask on the view (argument 1) or not (0).
void BM_DrawMaskedList(benchmark::State& state) {
  UiScene scene;
  GameObject* view = scene.Place({kWidth / 2.0f - 600, kHeight / 2.0f - 400, 1200, 800}, 90);
  if (state.range(0) != 0) view->AddComponent<RectMask2D>();
  for (int i = 0; i < 24; ++i) {
    GameObject* row = GameObject::CreateUI("Row", view);
    auto* rt = static_cast<RectTransform*>(row->transform());
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 96};
    rt->anchoredPosition = {0, -100.0f * static_cast<float>(i) + 800};
    row->AddComponent<Image>()->color = {0.9f, 0.9f, 0.9f, 1};
    GameObject* label = GameObject::CreateUI("Label", row);
    auto* labelRect = static_cast<RectTransform*>(label->transform());
    labelRect->anchorMin = {0, 0};
    labelRect->anchorMax = {1, 1};
    labelRect->sizeDelta = {0, 0};
    Text* text = label->AddComponent<Text>();
    text->text = "顯示山峰高度";
    text->fontSize = 40;
    text->alignment = TextAnchor::MiddleLeft;
    text->color = {0.2f, 0.2f, 0.2f, 1};
  }
  Run(state, scene);
}
BENCHMARK(BM_DrawMaskedList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orolume
