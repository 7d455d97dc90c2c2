#pragma once
// The transform that every game object has: its place in the tree and its
// position, rotation and scale.
#include <cstdint>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace orolume::platform {

// Position, rotation and scale relative to the parent object.
//
// The world matrix, its inverse and the world rotation are kept from one
// query to the next and marked stale, with everything below, when the
// local values or the parent change.
class Transform : public Component {
 public:
  Transform() = default;
  // A copy has its own parent (or none yet), so nothing cached is taken over.
  Transform(const Transform& other);
  Transform& operator=(const Transform&) = delete;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkWorldStale();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkWorldStale();
  }

  // Angles last given through SetLocalEulerAngles read back as given, wrapped
  // into [0, 360); after a rotation was set, they are decomposed.
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& angles);

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& angles) { SetRotation(Quaternion::Euler(angles)); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }

  // Hierarchy.
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // A child by name or by a path of names ("Panel/Text"), active or not.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Whether this is a RectTransform: UI code asks this of every object it
  // walks, far more often than a type test is worth.
  bool isRect() const { return isRect_; }

  // Counts the changes that made a kept world value stale anywhere. While
  // it stands still, no transform whose world matrix was asked for since
  // has moved: a caller that keeps world positions can check it instead.
  static std::uint64_t worldChanges() { return worldChanges_; }

 protected:
  explicit Transform(bool isRect) : isRect_(isRect) {}

 private:
  friend class GameObject;
  // Marks the cached world values of this transform and of everything below
  // it stale. A transform whose values are all stale already has nothing
  // fresh below it, so the walk stops there.
  void MarkWorldStale();

  enum : unsigned char { kMatrixFresh = 1, kInverseFresh = 2, kRotationFresh = 4 };

  Vector3 localPosition_ = Vector3::zero();
  Quaternion localRotation_ = Quaternion::identity();
  Vector3 localScale_ = Vector3::one();
  bool hasEulerHint_ = false;
  Vector3 eulerHint_ = Vector3::zero();
  bool isRect_ = false;
  mutable unsigned char fresh_ = 0;
  mutable Matrix4x4 world_;
  mutable Matrix4x4 worldInverse_;
  mutable Quaternion worldRotation_;
  inline static std::uint64_t worldChanges_ = 0;
};

}  // namespace orolume::platform
