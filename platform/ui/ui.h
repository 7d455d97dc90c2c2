#pragma once
// The UI's core: canvases, groups, graphics, pointer events and hit tests.
// Text lives in text.h, layout in layout.h, controls in controls.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace orolume::platform {

// Listeners called in the order added. A listener added or removed while the
// event runs takes effect from the next run.
template <class... Args>
class UIEvent {
 public:
  void AddListener(std::function<void(Args...)> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke(Args... args) const {
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener(args...);
  }

 private:
  std::vector<std::function<void(Args...)>> listeners_;
};

// Where content sits in a box: text in its rectangle, children in a group.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// A screen-space root: its rectangle is the whole screen, and the objects
// under it are hit-tested and drawn depth first in sibling order, later ones
// on top. Of several canvases, a later one (in scene order) is on top.
class Canvas : public Component {};

// Marks a root canvas that the platform lays over the app, as a system view
// (an ad's banner) is: hit tests see it on top of everything, but the app's
// frame and its read-backs do not hold it; the phone's display shows it
// over the frame (ui::DrawOverlays).
class SystemOverlay : public Component {};

// Clips the subtree of its object, the object's own graphics included, to
// its rectangle: whatever lies outside is neither drawn nor hit. Nested
// masks clip to the overlap of all of them; a turned or scaled mask clips
// to its own turned rectangle. A pixel is kept when its centre lies inside,
// as hit tests keep a point. A disabled mask has no effect.
class RectMask2D : public Component {};

// Fades and gates a subtree. A disabled group has no effect.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;  // false: nothing in the subtree takes hits

  // The product of the alphas of the groups on `object` and above it.
  static float EffectiveAlpha(const GameObject* object);
  // False when a group on `object` or above it turns interaction off.
  static bool EffectiveInteractable(const GameObject* object);
  static bool EffectiveBlocksRaycasts(const GameObject* object);
};

// Pixels for a sprite, kept by whoever loads it and shared by the images
// that show it. An image without pixels is a flat colour.
struct Sprite {
  std::string name;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows from the top; may be empty
  int width = 0;
  int height = 0;
  // Texels along each edge that keep their size when a sliced image
  // stretches the sprite, as a frame's rim does; one texel per unit of the
  // image's rectangle.
  int borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
};

// Something drawn in a UI rectangle.
class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
};

class Image : public Graphic {
 public:
  // Simple stretches the whole sprite over the rectangle; Sliced keeps the
  // sprite's borders at their size and stretches only what lies between.
  enum class Type { Simple, Sliced };

  std::shared_ptr<const Sprite> sprite;
  Type type = Type::Simple;
  // Drawn as a flat colour on purpose (a mask, a background, a bar), not an
  // image still waiting for its artwork.
  bool plainFill = false;
};

// One pointer (a finger) as the event handlers see it.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position;       // pixels from the bottom-left corner
  Vector2 delta;          // since the previous frame
  Vector2 pressPosition;  // where the current (or last) press began
  // The object that received the press (the down handler, else the click
  // handler, up the chain from the hit); empty once released.
  Ref<GameObject> pointerPress;
  // The topmost raycast target under the pointer, as of the press, the
  // latest move or the release.
  Ref<GameObject> pointerCurrentRaycast;
  // The object receiving this press's drag events; empty without one.
  Ref<GameObject> pointerDrag;
  bool dragging = false;  // moved past the drag threshold since the press
  bool eligibleForClick = false;
  double clickTime = 0;   // game seconds of the latest press
  int clickCount = 0;     // presses in a row on the same object
};

// A component takes pointer events by also deriving from these. An event
// goes to the first object, from the hit object up through its parents,
// with an active and enabled component that takes it; every such component
// on that object gets it, in component order, and objects further up get
// nothing. So a child with a handler of its own stops the bubbling of that
// kind of event only: a switch that takes presses still leaves its drags to
// the scroll view above it.
//
// The press's target is the first object with a down handler, or, without
// one, the first with a click handler; its release (up) goes to that same
// object, wherever the up handlers are, and so does its click when the
// finger ends over it. The drag's target is found at the press, apart: the
// first object with a drag handler. Begin-drag, drag and end-drag all go to
// it, even once the finger has left it. At the release the up comes first,
// then the click, then the end of the drag.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

namespace ui {

// Ten pixels is past the jitter of a finger held still, yet reached in the
// first frame or two of a deliberate swipe.
inline constexpr float kDragThresholdPixels = 10.0f;
// Presses on the same object closer together than this count up clickCount.
inline constexpr double kMultiClickSeconds = 0.3;

// Raycast targets under a screen point, topmost first: active, enabled
// Graphics with raycastTarget, not under a group that blocks no raycasts,
// in every Canvas of the loaded scenes.
std::vector<GameObject*> RaycastAll(Vector2 screenPoint);
GameObject* Raycast(Vector2 screenPoint);

// The pointer state of a finger seen by the pointer pass, or null.
const PointerEventData* FindPointer(int pointerId);

// The first object from `start` up its parents with an active, enabled
// component implementing `Handler`.
template <class Handler>
GameObject* GetEventHandler(GameObject* start) {
  for (GameObject* g = start; g; g = g->parent()) {
    for (const auto& c : g->components()) {
      if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return g;
    }
  }
  return nullptr;
}

// Calls `call` on every active, enabled component of `target` implementing
// `Handler`; returns whether there was one.
template <class Handler>
bool Execute(GameObject* target, const std::function<void(Handler&)>& call) {
  if (!target) return false;
  std::vector<Ref<Component>> handlers;
  for (const auto& c : target->components()) {
    if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) handlers.emplace_back(c.get());
  }
  for (const Ref<Component>& c : handlers) {
    if (c && c->isActiveAndEnabled()) call(*dynamic_cast<Handler*>(c.get()));
  }
  return !handlers.empty();
}

// Whether `object` is `root` or lies below it.
bool IsInSubtree(const GameObject* object, const GameObject* root);

}  // namespace ui

}  // namespace orolume::platform
