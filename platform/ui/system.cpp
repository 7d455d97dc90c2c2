#include "platform/ui/system.h"

#include <functional>
#include <map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/input.h"
#include "platform/services/screen.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"

namespace orolume::platform::ui {
namespace {

struct Pointer {
  PointerEventData data;
  Ref<GameObject> lastPress;  // for counting presses in a row
};

// Kept per finger after release, so that the GUI pass of the release frame
// still sees where the press began and a next press can count clicks.
std::map<int, Pointer>& Pointers() {
  static std::map<int, Pointer> pointers;
  return pointers;
}

template <class Handler, class Method>
void Send(GameObject* target, PointerEventData& data, Method method) {
  Execute<Handler>(target, [&](Handler& h) { (h.*method)(data); });
}

void Press(Pointer& p, const Touch& touch) {
  PointerEventData& d = p.data;
  d.pointerId = touch.fingerId;
  d.position = touch.position;
  d.delta = Vector2{};
  d.pressPosition = touch.position;
  d.dragging = false;
  d.eligibleForClick = true;
  GameObject* hit = Raycast(touch.position);
  d.pointerCurrentRaycast = hit;

  if (InputField* field = InputField::focused(); field && !IsInSubtree(hit, field->gameObject())) {
    field->DeactivateInputField();
  }

  // A press is taken by the first down handler up the chain; without one,
  // by the first click handler, so that click-only controls still click.
  GameObject* target = GetEventHandler<IPointerDownHandler>(hit);
  if (target) {
    Send<IPointerDownHandler>(target, d, &IPointerDownHandler::OnPointerDown);
  } else {
    target = GetEventHandler<IPointerClickHandler>(hit);
  }
  const double now = Time::timeAsDouble();
  if (target && p.lastPress == target && now - d.clickTime < kMultiClickSeconds) {
    ++d.clickCount;
  } else {
    d.clickCount = 1;
  }
  d.clickTime = now;
  d.pointerPress = target;
  p.lastPress = target;
  d.pointerDrag = GetEventHandler<IDragHandler>(hit);
}

void Move(Pointer& p, const Touch& touch) {
  PointerEventData& d = p.data;
  d.position = touch.position;
  d.delta = touch.deltaPosition;
  if (touch.deltaPosition == Vector2{}) return;
  d.pointerCurrentRaycast = Raycast(touch.position);
  if (!d.dragging && (d.position - d.pressPosition).sqrMagnitude() > kDragThresholdPixels * kDragThresholdPixels) {
    d.dragging = true;
    // A press target that takes the drag itself can still be clicked when the
    // finger ends over it; one that leaves the drag to another object cannot.
    if (d.pointerDrag.get() != d.pointerPress.get()) d.eligibleForClick = false;
    Send<IBeginDragHandler>(d.pointerDrag.get(), d, &IBeginDragHandler::OnBeginDrag);
  }
  if (d.dragging) Send<IDragHandler>(d.pointerDrag.get(), d, &IDragHandler::OnDrag);
}

void Release(Pointer& p) {
  PointerEventData& d = p.data;
  GameObject* over = Raycast(d.position);
  d.pointerCurrentRaycast = over;
  GameObject* press = d.pointerPress.get();
  Send<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
  if (press && d.eligibleForClick && IsInSubtree(over, press)) {
    Send<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick);
  }
  if (d.dragging) Send<IEndDragHandler>(d.pointerDrag.get(), d, &IEndDragHandler::OnEndDrag);
  d.pointerPress = nullptr;
  d.pointerDrag = nullptr;
  d.dragging = false;
  d.eligibleForClick = false;
}

// ---- layout ---------------------------------------------------------------------

template <class Visit>
void ForEachUIRoot(Visit visit) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  const std::function<void(GameObject&)> walk = [&](GameObject& g) {
    if (!g.activeSelf() || g.destroyPending()) return;
    if (RectTransform* rt = AsRect(g.transform())) {
      visit(*rt);
      return;
    }
    for (std::size_t i = 0; i < g.children().size(); ++i) walk(*g.children()[i]);
  };
  for (const auto& scene : engine->scenes()) {
    if (!scene->isLoaded()) continue;
    for (GameObject* root : scene->GetRootGameObjects()) walk(*root);
  }
}

// Visits the active UI objects of a tree, parents first (or last).
template <class Visit>
void WalkUI(RectTransform& rt, bool parentsFirst, Visit& visit) {
  GameObject& g = *rt.gameObject();
  if (parentsFirst) visit(rt);
  for (std::size_t i = 0; i < g.children().size(); ++i) {
    GameObject& child = *g.children()[i];
    if (!child.activeSelf() || child.destroyPending()) continue;
    if (RectTransform* childRect = AsRect(child.transform())) WalkUI(*childRect, parentsFirst, visit);
  }
  if (!parentsFirst) visit(rt);
}


}  // namespace

const PointerEventData* FindPointer(int pointerId) {
  auto it = Pointers().find(pointerId);
  return it == Pointers().end() ? nullptr : &it->second.data;
}

void DispatchPointerEvents() {
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch touch = Input::GetTouch(i);
    Pointer& p = Pointers()[touch.fingerId];
    switch (touch.phase) {
      case TouchPhase::Began:
        Press(p, touch);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        Move(p, touch);
        break;
      case TouchPhase::Ended:
        // The last stretch of the finger's way counts as movement, so a
        // quick swipe still cancels the click.
        Move(p, touch);
        Release(p);
        break;
    }
  }
}

void RunLayout() {
  // Moves made through Transform are read into the anchors first, so that
  // layout works from them and is not undone by them.
  const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  // A handler may add or destroy components, which renews the parts' lists;
  // each step works on a copy only when there is something to run.
  auto gather = [](RectTransform& rt) {
    if (rt.layoutParts().groups.empty()) return;
    const std::vector<LayoutGroup*> groups = rt.layoutParts().groups;
    for (LayoutGroup* group : groups) {
      if (group->enabled()) group->CalculateLayoutInput();
    }
  };
  auto place = [](RectTransform& rt) {
    const RectTransform::LayoutParts& parts = rt.layoutParts();
    if (parts.fitters.empty() && parts.groups.empty()) return;
    const std::vector<ContentSizeFitter*> fitters = parts.fitters;
    const std::vector<LayoutGroup*> groups = parts.groups;
    for (ContentSizeFitter* fitter : fitters) {
      if (fitter->enabled()) fitter->SetLayout();
    }
    for (LayoutGroup* group : groups) {
      if (group->enabled()) group->SetLayout();
    }
  };
  ForEachUIRoot([&](RectTransform& root) {
    root.SyncTree(screen);
    WalkUI(root, false, gather);
    WalkUI(root, true, place);
    root.SyncTree(screen);
  });
}

void Reset() { Pointers().clear(); }

}  // namespace orolume::platform::ui
