#pragma once
// A small vocabulary for building scene trees in code, so that a scene reads
// like its hierarchy.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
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

}  // namespace orolume::scenes
