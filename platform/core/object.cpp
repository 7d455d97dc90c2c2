/*
 * Builds, copies, switches and searches the tree of game objects, and makes the lifecycle calls of
 * their components as objects become active or inactive. A parent's child list, or a scene's root
 * list, owns an object, and Adopt and Release move that ownership. AttachComponent, SetActive and
 * Instantiate lead to Activate, which runs Awake once and then OnEnable; enableCalled_ pairs that
 * with a later OnDisable. Creating, copying and destroying need a current Engine, and destroying
 * only queues the object with it.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"

namespace orolume::platform {
namespace {

std::int64_t NextInstanceId() {
  static std::int64_t next = 0;
  return ++next;
}

Engine& CurrentEngine() {
  Engine* engine = Engine::Current();
  if (!engine) {
    // Objects exist only inside a run; this is a programming error, not input.
    Debug::LogError("object model used without a running engine");
    std::abort();
  }
  return *engine;
}

}  // namespace

// ---- Object -------------------------------------------------------------

Object::Object() : handle_(std::make_shared<Object*>(this)), instanceId_(NextInstanceId()) {}
// Delegates to the default constructor, so the copy gets its own handle and id. With a shared
// handle, references to the copy would lead to the original.
Object::Object(const Object&) : Object() {}
// Each Ref to this object shares the cell, so one write empties them all; the cell itself lives on
// while a Ref holds it.
Object::~Object() { *handle_ = nullptr; }

// Returns the pointer by reference so that Instantiate can set and restore it. While it is null,
// copying a Ref notes nothing.
CloneContext*& CloneContext::Current() {
  static CloneContext* current = nullptr;
  return current;
}

// ---- Component ----------------------------------------------------------

Component::Component(const Component& other) : Object(other), clone_(other.clone_), enabled_(other.enabled_) {}

Component::~Component() {
  // Asks Engine::Current directly because CurrentEngine would abort when a component is destroyed
  // with no engine running.
  if (Engine* engine = Engine::Current()) engine->StopRoutinesOf(*this);
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
// Needs an attached component: gameObject_ is still null in a component's constructor.
const std::string& Component::name() const { return gameObject_->name; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

// The flag is stored even when no callback is due, and Activate reads it later. enableCalled_
// changes before each callback, so if OnEnable calls SetEnabled(false), the nested call sees true
// and runs OnDisable once.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!awakened_ || !gameObject_ || !gameObject_->activeInHierarchy()) return;
  if (enabled && !enableCalled_) {
    enableCalled_ = true;
    OnEnable();
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

Coroutine Component::StartCoroutine(Routine routine) { return CurrentEngine().StartRoutine(*this, std::move(routine)); }
void Component::StopCoroutine(const Coroutine& routine) { CurrentEngine().StopRoutine(*this, routine); }
void Component::StopAllCoroutines() { CurrentEngine().StopRoutinesOf(*this); }

// ---- GameObject ---------------------------------------------------------

GameObject::GameObject(std::string n) : name(n), baseName_(std::move(n)) {}
// Members would otherwise be destroyed in reverse order of declaration, components before
// children.
GameObject::~GameObject() {
  // Children go first, then components in reverse order, the transform last.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return CreateWith(std::move(name), parent, std::make_unique<Transform>(), Component::ClonerFor<Transform>());
}

GameObject* GameObject::CreateUI(std::string name, GameObject* parent) {
  return CreateWith(std::move(name), parent, std::make_unique<RectTransform>(),
                    Component::ClonerFor<RectTransform>());
}

GameObject* GameObject::CreateWith(std::string name, GameObject* parent, std::unique_ptr<Transform> transform,
                                   Component::CloneFn cloner) {
  Engine& engine = CurrentEngine();
  std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  // The transform is installed directly, without Awake, and before Adopt, which calls transform()
  // on the child.
  transform->gameObject_ = raw;
  transform->awakened_ = true;
  transform->clone_ = cloner;
  raw->components_.push_back(std::move(transform));
  if (parent) {
    parent->Adopt(std::move(object), parent->children_.size());
  } else {
    Scene* scene = engine.buildTarget() ? engine.buildTarget() : engine.activeScene();
    raw->scene_ = scene;
    scene->roots_.push_back(std::move(object));
  }
  return raw;
}

// The cast relies on slot 0: CreateWith fills it first, CloneTree copies in the same order, and
// Destroy refuses a transform.
Transform* GameObject::transform() const { return static_cast<Transform*>(components_.front().get()); }

// Only a root holds a scene pointer, since Adopt clears the child's, so the answer comes from the
// top of the tree.
Scene* GameObject::scene() const {
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->scene_;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->parent_) {
    if (!g->activeSelf_) return false;
  }
  return true;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  // Raised before Activate, so that an Awake that checks the version already sees the new
  // component.
  ++componentSetVersion_;
  if (!CurrentEngine().awakeSuppressed() && activeInHierarchy()) Activate(*raw);
}

void GameObject::Activate(Component& c) {
  if (!c.awakened_) {
    // Set before the call, so that an Awake that switches its own object off and on does not run a
    // second time.
    c.awakened_ = true;
    CurrentEngine().NoteAwakened(&c);
    c.Awake();
  }
  // Awake may have disabled the component or deactivated its object.
  if (c.enabled_ && !c.enableCalled_ && c.gameObject_->activeInHierarchy()) {
    c.enableCalled_ = true;
    c.OnEnable();
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Taken before the flag changes. Under an inactive parent it is false both before and after, so
  // only the flag is stored.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  ChangeActivation(was);
}

void GameObject::ChangeActivation(bool wasActive) {
  const bool now = activeInHierarchy();
  if (wasActive == now || CurrentEngine().awakeSuppressed()) return;
  // Children below an inactive object do not change; callbacks may add
  // children or components, so walk by index.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (&c == transform() || c.destroyPending_) continue;
    if (now) {
      Activate(c);
    } else {
      if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
      }
      // Comes after OnDisable so that routines started there stop too, and covers disabled
      // components, whose routines may still be running.
      CurrentEngine().StopRoutinesOf(c);
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    GameObject& child = *children_[i];
    if (child.activeSelf_) child.ChangeActivation(wasActive);
  }
}

void GameObject::Adopt(std::unique_ptr<GameObject> child, std::size_t index) {
  child->parent_ = this;
  child->scene_ = nullptr;
  child->transform()->MarkWorldStale();
  // An index past the end appends: 9 with 3 children becomes 3.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

// The object must be in its parent's or scene's list. The caller receives ownership, and dropping
// the result destroys the subtree.
std::unique_ptr<GameObject> GameObject::Release() {
  std::vector<std::unique_ptr<GameObject>>& siblings = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  siblings.erase(it);
  if (!parent_) scene_ = nullptr;
  parent_ = nullptr;
  transform()->MarkWorldStale();
  return self;
}

// "/Canvas/Toast" looks for Canvas among roots only; "Canvas/Toast" accepts a Canvas at any depth.
// If one Canvas has no active Toast, the walk goes on to the next.
GameObject* GameObject::Find(std::string_view nameOrPath) {
  bool fromRoot = false;
  if (!nameOrPath.empty() && nameOrPath.front() == '/') {
    fromRoot = true;
    nameOrPath.remove_prefix(1);
  }
  const std::size_t slash = nameOrPath.find('/');
  const std::string_view first = nameOrPath.substr(0, slash);
  // npos + 1 wraps to 0, so without this test a plain name would become its own rest.
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
  GameObject* found = nullptr;
  detail::VisitAll([&](GameObject& g) {
    if (fromRoot && g.parent_) return true;
    if (g.name != first || g.destroyPending_) return true;
    if (rest.empty()) {
      found = &g;
      return false;
    }
    Transform* t = g.transform()->Find(rest);
    if (t && t->gameObject()->activeInHierarchy()) {
      found = t->gameObject();
      return false;
    }
    return true;
  }, false);
  return found;
}

GameObject* GameObject::Instantiate(const GameObject* original, GameObject* parent) {
  if (!original) {
    Debug::LogError("Instantiate: the template is missing");
    return nullptr;
  }
  Engine& engine = CurrentEngine();
  CloneContext context;
  CloneContext* outer = CloneContext::Current();
  CloneContext::Current() = &context;
  std::unordered_map<Object*, Object*> mapping;
  std::unique_ptr<GameObject> copy = CloneTree(*original, mapping);
  // Restored before any Awake runs, so that references copied there are not noted. Saving the
  // outer context lets copies nest.
  CloneContext::Current() = outer;
  for (const CloneContext::Entry& e : context.refs) {
    // A reference to a child inside the template moves to the copied child. An outside target is
    // not in the map and stays, as does an empty reference.
    auto it = mapping.find(e.target(e.ref));
    if (it != mapping.end()) e.retarget(e.ref, it->second);
  }

  // Only the root's name grows: copying "Coin" gives "Coin(Clone)", and copying that gives
  // "Coin(Clone)(Clone)".
  copy->name = original->name + "(Clone)";
  GameObject* raw = copy.get();
  if (parent) {
    parent->Adopt(std::move(copy), parent->children_.size());
  } else {
    Scene* scene = engine.buildTarget() ? engine.buildTarget() : engine.activeScene();
    raw->scene_ = scene;
    scene->roots_.push_back(std::move(copy));
  }
  // Runs last, so that Awake sees the references moved and the parent set. A copy that is inactive
  // gets no calls until it is activated.
  raw->ChangeActivation(false);
  return raw;
}

std::unique_ptr<GameObject> GameObject::CloneTree(const GameObject& original,
                                                  std::unordered_map<Object*, Object*>& mapping) {
  std::unique_ptr<GameObject> copy(new GameObject(original.baseName_));
  copy->name = original.name;
  copy->layer = original.layer;
  copy->activeSelf_ = original.activeSelf_;
  mapping[const_cast<GameObject*>(&original)] = copy.get();
  for (const auto& c : original.components_) {
    if (c->destroyPending_) continue;
    if (!c->clone_) {
      Debug::LogError("Instantiate: a component of \"" + original.name + "\" cannot be copied");
      continue;
    }
    // The copy constructor keeps the enabled flag and cloner but not the lifecycle flags, so a
    // copy of a running component starts afresh.
    std::unique_ptr<Component> cc = c->clone_(*c);
    cc->gameObject_ = copy.get();
    if (c.get() == original.transform()) cc->awakened_ = true;
    mapping[c.get()] = cc.get();
    copy->components_.push_back(std::move(cc));
  }
  for (const auto& child : original.children_) {
    if (child->destroyPending_) continue;
    std::unique_ptr<GameObject> childCopy = CloneTree(*child, mapping);
    childCopy->parent_ = copy.get();
    copy->children_.push_back(std::move(childCopy));
  }
  return copy;
}

// ---- Destroy and lookups ------------------------------------------------

void Destroy(Object* object) {
  if (!object) return;
  if (auto* c = dynamic_cast<Component*>(object)) {
    if (c->gameObject() && c == c->gameObject()->transform()) {
      Debug::LogError("Destroy: a transform goes with its object; destroy the object instead");
      return;
    }
  }
  CurrentEngine().QueueDestroy(object);
}

namespace detail {

// Skipping an inactive object skips its whole subtree. The stack holds raw pointers, so the
// visitor must not delete objects still to be visited.
void VisitTree(GameObject& root, const std::function<bool(GameObject&)>& visitor, bool includeInactive) {
  // Iterative, so that deep trees cannot exhaust the stack.
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (!includeInactive && !g->activeSelf()) continue;
    if (!visitor(*g)) return;
    const auto& children = g->children();
    // Pushed in reverse so that the first child is popped first: A, B, C go on as C, B, A.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
  }
}

void VisitAll(const std::function<bool(GameObject&)>& visitor, bool includeInactive) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  // VisitTree does not report an early end, so this flag carries it out to the loops over roots
  // and scenes.
  bool stop = false;
  for (const auto& scene : engine->scenes()) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      VisitTree(*root, [&](GameObject& g) {
        if (!visitor(g)) stop = true;
        return !stop;
      }, includeInactive);
      if (stop) return;
    }
  }
}

}  // namespace detail

}  // namespace orolume::platform
