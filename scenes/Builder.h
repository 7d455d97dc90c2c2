#pragma once
// A small vocabulary for building scene trees in code, so that a scene reads
// like its hierarchy.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/object.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace orolume::scenes {

// A plain object under `parent`, or a root of the scene being built.
inline platform::GameObject* Node(std::string name, platform::GameObject* parent = nullptr) {
  return platform::GameObject::Create(std::move(name), parent);
}

// A UI object stretched over its parent's rectangle.
inline platform::GameObject* Panel(std::string name, platform::GameObject* parent = nullptr) {
  platform::GameObject* g = platform::GameObject::CreateUI(std::move(name), parent);
  auto* rt = static_cast<platform::RectTransform*>(g->transform());
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  return g;
}

// A UI object of a fixed size, anchored at `anchor` of its parent.
inline platform::GameObject* Box(std::string name, platform::GameObject* parent, platform::Vector2 anchor,
                                 platform::Vector2 size) {
  platform::GameObject* g = platform::GameObject::CreateUI(std::move(name), parent);
  auto* rt = static_cast<platform::RectTransform*>(g->transform());
  rt->anchorMin = anchor;
  rt->anchorMax = anchor;
  rt->pivot = anchor;
  rt->sizeDelta = size;
  return g;
}

inline platform::RectTransform* Rect(platform::GameObject* g) {
  return static_cast<platform::RectTransform*>(g->transform());
}

inline platform::GameObject* Inactive(platform::GameObject* g) {
  g->SetActive(false);
  return g;
}

// A round mark `size` pixels across: a disc, or a ring `ring` pixels wide.
inline std::shared_ptr<const platform::Sprite> RoundSprite(std::string name, int size, float ring,
                                                           platform::Color color) {
  auto sprite = std::make_shared<platform::Sprite>();
  sprite->name = std::move(name);
  sprite->width = sprite->height = size;
  sprite->rgba.resize(static_cast<std::size_t>(size * size * 4));
  const float outer = static_cast<float>(size) / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float r = std::hypot(static_cast<float>(x) + 0.5f - outer, static_cast<float>(y) + 0.5f - outer);
      const bool on = r <= outer && r >= outer - ring;
      std::uint8_t* p = &sprite->rgba[static_cast<std::size_t>((y * size + x) * 4)];
      p[0] = static_cast<std::uint8_t>(color.r * 255);
      p[1] = static_cast<std::uint8_t>(color.g * 255);
      p[2] = static_cast<std::uint8_t>(color.b * 255);
      p[3] = on ? static_cast<std::uint8_t>(color.a * 255) : 0;
    }
  }
  return sprite;
}

// A text that takes no taps: only buttons' images and masks do.
inline platform::Text* AddText(platform::GameObject* g, const char* text, int fontSize, platform::Color color,
                               platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter) {
  platform::Text* t = g->AddComponent<platform::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = alignment;
  t->raycastTarget = false;
  return t;
}

inline platform::Image* AddImage(platform::GameObject* g, platform::Color color, bool hit = false) {
  platform::Image* image = g->AddComponent<platform::Image>();
  image->color = color;
  image->raycastTarget = hit;
  return image;
}

// Sized by its content's preferred size, both ways: a text, or a row of them.
inline platform::ContentSizeFitter* FitToContent(platform::GameObject* g) {
  auto* fitter = g->AddComponent<platform::ContentSizeFitter>();
  fitter->horizontalFit = platform::ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = platform::ContentSizeFitter::FitMode::PreferredSize;
  return fitter;
}

// A flat colour on purpose: a mask, a background, a bar or a line.
inline platform::Image* AddFill(platform::GameObject* g, platform::Color color, bool hit = false) {
  platform::Image* image = AddImage(g, color, hit);
  image->plainFill = true;
  return image;
}

// A row of a fixed height in a column laid out from top to bottom.
inline platform::GameObject* Row(const char* name, platform::GameObject* column, float height) {
  platform::GameObject* row = platform::GameObject::CreateUI(name, column);
  row->AddComponent<platform::LayoutElement>()->preferredHeight = height;
  return row;
}

// A pill `width` × `height` pixels: filled, or a rim `ring` pixels wide.
inline std::shared_ptr<const platform::Sprite> PillSprite(std::string name, int width, int height, float ring) {
  auto sprite = std::make_shared<platform::Sprite>();
  sprite->name = std::move(name);
  sprite->width = width;
  sprite->height = height;
  sprite->rgba.assign(static_cast<std::size_t>(width * height * 4), 255);
  const float radius = static_cast<float>(height) / 2;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Distance from the pill's spine, the segment between its two end centres.
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float spineX = std::clamp(px, radius, static_cast<float>(width) - radius);
      const float r = std::hypot(px - spineX, py - radius);
      const bool on = r <= radius && r >= radius - ring;
      sprite->rgba[static_cast<std::size_t>((y * width + x) * 4 + 3)] = on ? 255 : 0;
    }
  }
  return sprite;
}

// A white triangle `side` pixels square, its tip at the right edge or at
// the top, tinted by its image's colour.
enum class Pointing { kRight, kUp };
inline std::shared_ptr<const platform::Sprite> TriangleSprite(std::string name, int side, Pointing pointing) {
  auto sprite = std::make_shared<platform::Sprite>();
  sprite->name = std::move(name);
  sprite->width = sprite->height = side;
  sprite->rgba.assign(static_cast<std::size_t>(side * side * 4), 255);
  const float length = static_cast<float>(side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // From the base (0) to the tip (1), and across; rows run from the top.
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float along = pointing == Pointing::kRight ? px / length : 1 - py / length;
      const float across = pointing == Pointing::kRight ? py : px;
      const bool on = std::fabs(across - length / 2) <= length / 2 * (1 - along);
      sprite->rgba[static_cast<std::size_t>((y * side + x) * 4 + 3)] = on ? 255 : 0;
    }
  }
  return sprite;
}

}  // namespace orolume::scenes
