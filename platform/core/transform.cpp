/*
 * Stores local position, rotation and scale, and computes world values on demand by asking the
 * parent, which asks its own parent in turn. Matrix, inverse and rotation each have a bit in
 * fresh_; a query fills its cache and sets the bit, and a local setter clears the bits for the
 * whole subtree. World setters convert into the parent's space and then store local values. Tree
 * changes move the owning pointer between the lists of children or scene roots.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace orolume::platform {
namespace {

float Wrap360(float a) {
  float w = std::fmod(a, 360.0f);
  if (w < 0) w += 360.0f;
  // A tiny negative remainder plus 360 can round to exactly 360, which has to read as 0.
  if (w >= 360.0f) w -= 360.0f;
  return w;
}

}  // namespace

// A new local field must be listed here too, or copies get its default value.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_),
      hasEulerHint_(other.hasEulerHint_),
      eulerHint_(other.eulerHint_),
      isRect_(other.isRect_) {}

void Transform::MarkWorldStale() {
  // Stopping here is sound because filling a cache first fills the same one in every ancestor: a
  // fresh descendant implies a nonzero fresh_ here. A new cached value must keep that order, or
  // stale descendants would be missed.
  if (fresh_ == 0) return;
  fresh_ = 0;
  ++worldChanges_;
  GameObject* self = gameObject();
  if (!self) return;
  for (const auto& child : self->children()) child->transform()->MarkWorldStale();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q;
  hasEulerHint_ = false;
  MarkWorldStale();
}

Vector3 Transform::localEulerAngles() const {
  // Angles set as (370, -90, 0) read back as (10, 270, 0).
  if (hasEulerHint_) return {Wrap360(eulerHint_.x), Wrap360(eulerHint_.y), Wrap360(eulerHint_.z)};
  return localRotation_.eulerAngles();
}

void Transform::SetLocalEulerAngles(const Vector3& angles) {
  localRotation_ = Quaternion::Euler(angles);
  hasEulerHint_ = true;
  eulerHint_ = angles;
  MarkWorldStale();
}

Matrix4x4 Transform::localToWorldMatrix() const {
  if (!(fresh_ & kMatrixFresh)) {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The parent goes on the left, so the local transform applies to a point first.
    if (Transform* p = parent()) {
      world_ = p->localToWorldMatrix() * local;
    } else {
      world_ = local;
    }
    fresh_ |= kMatrixFresh;
  }
  return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
  if (!(fresh_ & kInverseFresh)) {
    worldInverse_ = localToWorldMatrix().inverse();
    fresh_ |= kInverseFresh;
  }
  return worldInverse_;
}

Vector3 Transform::position() const {
  // Only the parent's matrix is cached by this, not this transform's own, so reading a position
  // does not make a later move count in worldChanges().
  if (Transform* p = parent()) return p->TransformPoint(localPosition_);
  return localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
  if (Transform* par = parent()) {
    localPosition_ = par->InverseTransformPoint(p);
  } else {
    localPosition_ = p;
  }
  MarkWorldStale();
}

Quaternion Transform::rotation() const {
  if (!(fresh_ & kRotationFresh)) {
    if (Transform* p = parent()) {
      worldRotation_ = p->rotation() * localRotation_;
    } else {
      worldRotation_ = localRotation_;
    }
    fresh_ |= kRotationFresh;
  }
  return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  if (Transform* p = parent()) {
    // World rotation is parent * local, so the parent's inverse goes on the left. Any Euler hint
    // is dropped on the way.
    SetLocalRotation(Quaternion::Inverse(p->rotation()) * q);
  } else {
    SetLocalRotation(q);
  }
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // A plain product per axis that ignores rotations between the levels.
  for (Transform* p = parent(); p; p = p->parent()) {
    const Vector3 ps = p->localScale();
    s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
  }
  return s;
}

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parent();
  return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* self = gameObject();
  if ((newParent ? newParent->gameObject() : nullptr) == self->parent()) return;
  // The walk starts at newParent itself, so parenting an object to itself is refused as well.
  for (Transform* t = newParent; t; t = t->parent()) {
    if (t == this) {
      Debug::LogError("SetParent: an object cannot become a child of its own subtree");
      return;
    }
  }
  // World values, activity and scene must be read before Release(), while the old parent still
  // determines them.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  const bool wasActive = self->activeInHierarchy();
  Scene* scene = self->scene();

  std::unique_ptr<GameObject> owned = self->Release();
  if (newParent) {
    GameObject* p = newParent->gameObject();
    p->Adopt(std::move(owned), p->children_.size());
  } else {
    self->scene_ = scene;
    scene->roots_.push_back(std::move(owned));
  }

  // Otherwise the local values stay as they are and now apply relative to the new parent.
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
    // World scale 2 under a parent scale of 4 gives local 0.5; under a parent scale of 0 the world
    // value 2 is kept.
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)});
  }
  self->ChangeActivation(wasActive);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = gameObject()->children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<std::size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  // Takes one name per turn: "Panel/Text" looks for "Panel", then for "Text" below it. Only the
  // first live match is followed, with no return to a later sibling of the same name. An empty
  // path yields this transform.
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const auto& child : current->gameObject()->children()) {
      if (child->name == part && !child->destroyPending()) {
        next = child->transform();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  GameObject* self = gameObject();
  const auto& siblings = self->parent() ? self->parent()->children() : self->scene_->roots_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == self) return static_cast<int>(i);
  }
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* self = gameObject();
  auto& siblings = self->parent() ? self->parent()->children_ : self->scene_->roots_;
  const int from = GetSiblingIndex();
  const int last = static_cast<int>(siblings.size()) - 1;
  // The index is the final place, counted with the object already taken out: moving A to 2 in A B
  // C D gives B C A D. Clamping is what lets SetAsLastSibling pass the largest int.
  const int to = std::clamp(index, 0, last);
  if (from == to) return;
  std::unique_ptr<GameObject> moving = std::move(siblings[static_cast<std::size_t>(from)]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + to, std::move(moving));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

}  // namespace orolume::platform
