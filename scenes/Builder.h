#pragma once
// A small vocabulary for building scene trees in code, so that a scene reads
// like its hierarchy.
#include <string>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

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

}  // namespace orolume::scenes
