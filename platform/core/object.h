#pragma once
// The object model: objects with weak handles, game objects in a tree and
// components with lifecycle calls. Their transforms are in transform.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace orolume::platform {

class GameObject;
class Transform;
class Scene;
class Component;

// Base of everything that lives in a scene. Its handle is what weak
// references hold: it empties when the object goes away.
class Object {
 public:
  Object();
  Object(const Object& other);  // a copy is a new object with its own handle
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  std::int64_t GetInstanceID() const { return instanceId_; }
  const std::shared_ptr<Object*>& Handle() const { return handle_; }

 private:
  std::shared_ptr<Object*> handle_;
  std::int64_t instanceId_;
};

// A weak reference to an object. It reads as empty once the target has been
// destroyed, so a stale reference is never a dangling pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->Handle() : nullptr) {}
  Ref(const Ref& other) : handle_(other.handle_) { NoteCopy(); }
  Ref& operator=(const Ref& other) {
    handle_ = other.handle_;
    return *this;
  }
  Ref(Ref&&) noexcept = default;
  Ref& operator=(Ref&&) noexcept = default;

  T* get() const {
    if (!handle_ || !*handle_) return nullptr;
    return static_cast<T*>(*handle_);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

  // Points this reference at another object; used when a copied tree
  // rewires its internal references onto the copies.
  void Retarget(Object* target) { handle_ = target ? target->Handle() : nullptr; }
  Object* Target() const { return handle_ ? *handle_ : nullptr; }

 private:
  void NoteCopy();
  std::shared_ptr<Object*> handle_;
};

// While a tree is being copied, every reference copied along with its
// components is noted, so that references into the original tree can be
// moved onto the copies afterwards.
struct CloneContext {
  struct Entry {
    void* ref;
    void (*retarget)(void* ref, Object* target);
    Object* (*target)(void* ref);
  };
  std::vector<Entry> refs;
  static CloneContext*& Current();
};

template <class T>
void Ref<T>::NoteCopy() {
  if (CloneContext* context = CloneContext::Current()) {
    context->refs.push_back({this,
                             [](void* r, Object* target) { static_cast<Ref<T>*>(r)->Retarget(target); },
                             [](void* r) { return static_cast<Ref<T>*>(r)->Target(); }});
  }
}

// A routine's handle, from StartCoroutine; defined in routine.h.
class Coroutine;
class Routine;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;

  // The enabled flag of a behaviour. Turning it off skips the per-frame
  // calls; it does not stop routines.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Routines run on this component and stop when it is destroyed or its
  // object is deactivated.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& routine);
  void StopAllCoroutines();

  // Lifecycle calls, made by the engine.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  bool awakened() const { return awakened_; }
  bool started() const { return started_; }
  // Destroyed, to be removed at the end of the frame: look-ups pass it by.
  bool destroyPending() const { return destroyPending_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneManager;
  using CloneFn = std::unique_ptr<Component> (*)(const Component&);
  template <class T>
  static CloneFn ClonerFor() {
    if constexpr (std::is_copy_constructible_v<T>) {
      return [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(c));
      };
    } else {
      return nullptr;
    }
  }

  GameObject* gameObject_ = nullptr;
  CloneFn clone_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroyPending_ = false;
};

class GameObject : public Object {
 public:
  // Makes a new object under `parent`, or as a root of the active scene.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Same, with a RectTransform in place of the plain transform.
  static GameObject* CreateUI(std::string name, GameObject* parent = nullptr);

  ~GameObject() override;

  std::string name;
  // The physics layer (0 to 31) that this object's colliders sit on.
  int layer = 0;

  Transform* transform() const;
  GameObject* parent() const { return parent_; }
  Scene* scene() const;
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Finds an active object by name, or by a path of names from a root
  // ("Canvas/Toast"), in the loaded scenes.
  static GameObject* Find(std::string_view nameOrPath);

  // Deep copy of a template: objects, components and their settings. References
  // inside the copied tree are moved onto the copies; others are kept.
  static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

  bool destroyPending() const { return destroyPending_; }

  // Counts every change to the components of any object (one added, one
  // marked for destruction, one removed), so that what was found by a
  // component look-up can be kept until the next change.
  static std::uint64_t componentSetVersion() { return componentSetVersion_; }

 private:
  friend class Transform;
  friend class Engine;
  friend class SceneManager;
  friend class Scene;
  explicit GameObject(std::string name);
  static GameObject* CreateWith(std::string name, GameObject* parent, std::unique_ptr<Transform> transform,
                                Component::CloneFn cloner);
  void AttachComponent(std::unique_ptr<Component> component);
  void Adopt(std::unique_ptr<GameObject> child, std::size_t index);
  std::unique_ptr<GameObject> Release();
  void ChangeActivation(bool wasActive);  // after activeInHierarchy may have changed
  static void Activate(Component& component);
  static std::unique_ptr<GameObject> CloneTree(const GameObject& original,
                                               std::unordered_map<Object*, Object*>& mapping);

  std::string baseName_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  inline static std::uint64_t componentSetVersion_ = 0;
};

// Removes the object (a game object with its subtree, or one component) at
// the end of the frame.
void Destroy(Object* object);

// Lookups over every loaded scene, in scene order.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// ---- implementation details -------------------------------------------

namespace detail {
// Visits every object of the loaded scenes depth first, in scene order; the
// visitor returns false to stop.
void VisitAll(const std::function<bool(GameObject&)>& visitor, bool includeInactive);
void VisitTree(GameObject& root, const std::function<bool(GameObject&)>& visitor, bool includeInactive);
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  raw->clone_ = Component::ClonerFor<T>();
  AttachComponent(std::move(component));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyPending_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_) {
    if (c->destroyPending_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  detail::VisitTree(const_cast<GameObject&>(*this), [&](GameObject& g) {
    found = g.GetComponent<T>();
    return found == nullptr;
  }, includeInactive);
  return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent_) {
    if (T* t = g->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

template <class T>
T* FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  detail::VisitAll([&](GameObject& g) {
    for (const auto& c : g.components()) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && (includeInactive || c->enabled())) {
        found = t;
        return false;
      }
    }
    return true;
  }, includeInactive);
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> found;
  detail::VisitAll([&](GameObject& g) {
    for (const auto& c : g.components()) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && (includeInactive || c->enabled())) found.push_back(t);
    }
    return true;
  }, includeInactive);
  return found;
}

}  // namespace orolume::platform

// Every game object has a transform, so whoever uses objects gets it too.
#include "platform/core/transform.h"
