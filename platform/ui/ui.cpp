/*
 * Finds which UI objects lie under a screen point and combines the canvas groups on and above an
 * object. A raycast walks each loaded scene's roots depth first, cutting off subtrees that are
 * inactive, masked out or in a group that blocks no raycasts, then reverses the list so the
 * topmost comes first. The group queries climb the other way, from the object to its root.
 */
#include "platform/ui/ui.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace orolume::platform {
namespace {

// Visits enabled groups from the object upwards; visit returns false to stop the climb.
template <class Visit>
void ForEachGroup(const GameObject* object, Visit visit) {
  for (const GameObject* g = object; g; g = g->parent()) {
    for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
      if (group->enabled() && !visit(*group)) return;
    }
  }
}

// Looks at this object alone: Collect descends from the root, so a group higher up has already cut
// the subtree off.
bool BlocksRaycastsHere(const GameObject& g) {
  for (CanvasGroup* group : g.GetComponents<CanvasGroup>()) {
    if (group->enabled() && !group->blocksRaycasts) return false;
  }
  return true;
}

// False when a mask on `g` leaves the point out, and so the whole subtree.
bool WithinMasks(const GameObject& g, Vector2 point) {
  for (RectMask2D* mask : g.GetComponents<RectMask2D>()) {
    if (!mask->enabled()) continue;
    auto* rt = dynamic_cast<RectTransform*>(g.transform());
    if (rt && !rt->ContainsScreenPoint(point)) return false;
  }
  return true;
}

bool IsHit(const GameObject& g, Vector2 point) {
  auto* rt = dynamic_cast<RectTransform*>(g.transform());
  if (!rt) return false;
  for (Graphic* graphic : g.GetComponents<Graphic>()) {
    if (graphic->raycastTarget && graphic->isActiveAndEnabled()) return rt->ContainsScreenPoint(point);
  }
  return false;
}

// Depth first in sibling order, which is drawing order: hits are appended
// bottom first.
void Collect(GameObject& g, Vector2 point, bool inCanvas, std::vector<GameObject*>& hits) {
  if (!g.activeSelf() || g.destroyPending()) return;
  if (!inCanvas) {
    // Once an enabled canvas is found, canvases further down are not checked.
    Canvas* canvas = g.GetComponent<Canvas>();
    inCanvas = canvas && canvas->enabled();
  }
  if (inCanvas) {
    if (!BlocksRaycastsHere(g) || !WithinMasks(g, point)) return;
    // A miss here does not stop the descent, since children may reach outside their parent's
    // rectangle.
    if (IsHit(g, point)) hits.push_back(&g);
  }
  for (std::size_t i = 0; i < g.children().size(); ++i) Collect(*g.children()[i], point, inCanvas, hits);
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
  float alpha = 1;
  ForEachGroup(object, [&](const CanvasGroup& group) {
    // Alpha 0.5 under 0.5 gives 0.25; without groups it stays 1.
    alpha *= group.alpha;
    return true;
  });
  return alpha;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* object) {
  bool interactable = true;
  ForEachGroup(object, [&](const CanvasGroup& group) {
    // The first group that says no ends the climb, so the last value read is the answer.
    interactable = group.interactable;
    return interactable;
  });
  return interactable;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* object) {
  bool blocks = true;
  ForEachGroup(object, [&](const CanvasGroup& group) {
    blocks = group.blocksRaycasts;
    return blocks;
  });
  return blocks;
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

namespace ui {

std::vector<GameObject*> RaycastAll(Vector2 screenPoint) {
  std::vector<GameObject*> hits;
  Engine* engine = Engine::Current();
  if (!engine) return hits;
  for (const auto& scene : engine->scenes()) {
    if (!scene->isLoaded()) continue;
    for (GameObject* root : scene->GetRootGameObjects()) Collect(*root, screenPoint, false, hits);
  }
  std::reverse(hits.begin(), hits.end());
  return hits;
}

GameObject* Raycast(Vector2 screenPoint) {
  const std::vector<GameObject*> hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front();
}

// Compares before climbing, so root counts as inside itself; a null object is in no subtree.
bool IsInSubtree(const GameObject* object, const GameObject* root) {
  for (const GameObject* g = object; g; g = g->parent()) {
    if (g == root) return true;
  }
  return false;
}

}  // namespace ui

}  // namespace orolume::platform
