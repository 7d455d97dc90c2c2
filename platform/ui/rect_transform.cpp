/*
 * Turns anchors, pivot and size into rectangles and keeps the position stored in the Transform in
 * step with them. Sizes come from the fields alone, worked out up the parent chain. Positions go
 * through SyncWith, which reads a move made on the Transform back into anchoredPosition, then
 * writes the position the anchors give. SyncTree works down from an object and SyncFromTop works
 * down to one; where either finds a changed position, SyncSubtree takes over below it with the old
 * and new matrices. Corner, hit and conversion queries sync first.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/services/screen.h"
#include "platform/ui/ui.h"

namespace orolume::platform {
namespace {

Rect ScreenArea() { return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

bool RectTransform::IsRootCanvas() const {
  const Transform* p = parent();
  const std::int64_t parentId = p ? p->GetInstanceID() : -1;
  const std::uint64_t componentSet = GameObject::componentSetVersion();
  RootCanvasCache& cache = rootCanvas_;
  // The answer depends on the parent and on which components exist, so a change in either forces a
  // new lookup. A canvas under a plain, non-UI Transform still counts as a root.
  if (!cache.known || cache.parentId != parentId || cache.componentSet != componentSet) {
    cache.value = AsRect(p) == nullptr && gameObject()->GetComponent<Canvas>() != nullptr;
    cache.parentId = parentId;
    cache.componentSet = componentSet;
    cache.known = true;
  }
  return cache.value;
}

RectTransform::Placement RectTransform::Effective() const {
  // A root canvas is the screen, whatever its fields say.
  if (IsRootCanvas()) return {{0, 0}, {1, 1}, {0, 0}, {0, 0}};
  return {anchorMin, anchorMax, anchoredPosition, sizeDelta};
}

// Recurses through rect() up to the topmost UI object and syncs nothing on the way.
Vector2 RectTransform::ParentSize() const {
  if (const RectTransform* p = AsRect(parent())) {
    const Rect r = p->rect();
    return {r.width, r.height};
  }
  const Rect screen = ScreenArea();
  return {screen.width, screen.height};
}

// With anchors 0 to 1, a parent 400 wide and sizeDelta.x of -20, w is 380; a pivot of 0.5 then
// puts the left edge at -190.
Rect RectTransform::RectWithin(Vector2 parentSize) const {
  const Placement e = Effective();
  const float w = (e.anchorMax.x - e.anchorMin.x) * parentSize.x + e.sizeDelta.x;
  const float h = (e.anchorMax.y - e.anchorMin.y) * parentSize.y + e.sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

Rect RectTransform::rect() const { return RectWithin(ParentSize()); }

// Moves the lower-left edges and leaves offsetMax where it was. With size 100, pivot 0.5 and
// position 0, going from -50 to -30 gives size 80 and position 10, so the far edge stays at 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 offset = v - offsetMin();
  sizeDelta = sizeDelta - offset;
  anchoredPosition = anchoredPosition + Vector2{offset.x * (1 - pivot.x), offset.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 offset = v - offsetMax();
  sizeDelta = sizeDelta + offset;
  anchoredPosition = anchoredPosition + Vector2{offset.x * pivot.x, offset.y * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Vector2 parentSize = ParentSize();
  if (axis == Axis::Horizontal) {
    // The anchors' span already supplies part of the size: 100 wanted across a full span of 400
    // stores -300.
    sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
  } else {
    sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
  }
}

bool RectTransform::SyncWith(const Rect& parentRect, const Matrix4x4& parentBefore, const Matrix4x4& parentNow) {
  const Placement e = Effective();
  // The point of the parent's rectangle that anchoredPosition is measured
  // from: the pivot's place within the anchors' span.
  const Vector2 reference{
      parentRect.x + parentRect.width * (e.anchorMin.x + pivot.x * (e.anchorMax.x - e.anchorMin.x)),
      parentRect.y + parentRect.height * (e.anchorMin.y + pivot.y * (e.anchorMax.y - e.anchorMin.y))};
  const Vector3 local = localPosition();
  const Transform* p = parent();
  const std::int64_t parentId = p ? p->GetInstanceID() : -1;
  bool moved = local != syncedLocal_;
  // An id of 0 means not synced yet, so there is no earlier screen point to compare with; having
  // no parent is -1.
  if (syncedParent_.id != 0 && parentId != syncedParent_.id) {
    // Reparented: a parent change that kept the screen point counts as a
    // move to it; one that kept the local position keeps the anchoring.
    constexpr float kSamePointPixels = 0.01f;
    moved = moved || Vector3::Distance(parentBefore.MultiplyPoint3x4(local), syncedWorld_) < kSamePointPixels;
  }
  float z = local.z;
  if (moved) {
    Vector3 meant = local;
    // The move was made under the parent's old placement, so it goes to the screen through that
    // matrix and back through the new one. With equal matrices the local position already fits.
    if (!(parentBefore == parentNow)) {
      meant = parentNow.inverse().MultiplyPoint3x4(parentBefore.MultiplyPoint3x4(local));
    }
    anchoredPosition = Vector2{meant.x, meant.y} - reference;
    z = meant.z;
  }
  // Runs after the read-back, so a move of a root canvas is dropped and its fields again describe
  // the full screen.
  if (IsRootCanvas()) {
    anchorMin = e.anchorMin;
    anchorMax = e.anchorMax;
    anchoredPosition = e.anchoredPosition;
    sizeDelta = e.sizeDelta;
  }
  const Vector3 wanted{reference.x + anchoredPosition.x, reference.y + anchoredPosition.y, z};
  syncedLocal_ = wanted;
  syncedWorld_ = parentNow.MultiplyPoint3x4(wanted);
  syncedParent_.id = parentId;
  // False means only that the pivot stayed put. The size may still have changed, so callers go on
  // to the children with a fresh rectangle.
  if (wanted == local) return false;
  SetLocalPosition(wanted);
  return true;
}

void RectTransform::SyncSubtree(const Matrix4x4& before, const Matrix4x4& now) {
  const Rect r = rect();
  for (const auto& child : gameObject()->children()) {
    RectTransform* rt = AsRect(child->transform());
    if (!rt) continue;
    // Must be taken before SyncWith rewrites the child's position, because moves deeper down were
    // made against this placement.
    const Matrix4x4 childBefore =
        before * Matrix4x4::TRS(rt->localPosition(), rt->localRotation(), rt->localScale());
    rt->SyncWith(r, before, now);
    rt->SyncSubtree(childBefore, now * Matrix4x4::TRS(rt->localPosition(), rt->localRotation(), rt->localScale()));
  }
}

void RectTransform::SyncChain() const {
  // Geometry queries are made on live objects (never const ones), so the
  // cached Transform may be updated from here.
  Rect ignored;
  const_cast<RectTransform*>(this)->SyncFromTop(ignored);
}

bool RectTransform::SyncFromTop(Rect& rectOut) {
  Rect parentRect = ScreenArea();
  if (RectTransform* p = AsRect(parent())) {
    // False means an ancestor's SyncSubtree has already covered this object, and parentRect was
    // not filled in.
    if (!p->SyncFromTop(parentRect)) return false;
  }
  const Transform* p = parent();
  const Matrix4x4 parentMatrix = p ? p->localToWorldMatrix() : Matrix4x4::identity();
  const Matrix4x4 before = localToWorldMatrix();
  if (SyncWith(parentRect, parentMatrix, parentMatrix)) {
    // Moves made below it were meant against where it stood before.
    SyncSubtree(before, localToWorldMatrix());
    return false;
  }
  rectOut = RectWithin({parentRect.width, parentRect.height});
  return true;
}

void RectTransform::SyncTree(const Rect& parentRect) {
  const Transform* p = parent();
  const Matrix4x4 parentMatrix = p ? p->localToWorldMatrix() : Matrix4x4::identity();
  const Matrix4x4 before = localToWorldMatrix();
  if (SyncWith(parentRect, parentMatrix, parentMatrix)) {
    // Everything below is brought in line against where this stood before.
    SyncSubtree(before, localToWorldMatrix());
    return;
  }
  const Rect r = RectWithin({parentRect.width, parentRect.height});
  const auto& children = gameObject()->children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    GameObject& child = *children[i];
    if (!child.activeSelf() || child.destroyPending()) continue;
    if (RectTransform* rt = AsRect(child.transform())) rt->SyncTree(r);
  }
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  SyncChain();
  const Matrix4x4 toWorld = localToWorldMatrix();
  const Rect r = rect();
  return {toWorld.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), toWorld.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
          toWorld.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), toWorld.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
}

Rect RectTransform::ScreenRect() const {
  const std::array<Vector3, 4> c = GetWorldCorners();
  float xMin = c[0].x, xMax = c[0].x, yMin = c[0].y, yMax = c[0].y;
  for (const Vector3& p : c) {
    xMin = std::min(xMin, p.x);
    xMax = std::max(xMax, p.x);
    yMin = std::min(yMin, p.y);
    yMax = std::max(yMax, p.y);
  }
  return {xMin, yMin, xMax - xMin, yMax - yMin};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  // The corners span a parallelogram from the bottom-left one; the point's
  // coordinates along its two edges must both lie in [0, 1).
  const std::array<Vector3, 4> c = GetWorldCorners();
  const Vector2 origin = c[0].xy();
  const Vector2 across = c[3].xy() - origin;
  const Vector2 up = c[1].xy() - origin;
  const float area = Cross(across, up);
  // Written as a negated test so that a NaN area is rejected along with zero, before the divisions
  // below.
  if (!(std::fabs(area) > 0) || !std::isfinite(area)) return false;
  const Vector2 d = screenPoint - origin;
  // Dividing by the signed area keeps mirrored rectangles working. On a 100 by 50 rectangle at the
  // origin, the point (100, 10) gives u = 1 and v = 0.2, so it is outside: the far edges are
  // excluded, and neighbours sharing an edge do not both claim it.
  const float u = Cross(d, up) / area;
  const float v = Cross(across, d) / area;
  return u >= 0 && u < 1 && v >= 0 && v < 1;
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
  SyncChain();
  return InverseTransformPoint(Vector3{screenPoint, 0}).xy();
}

}  // namespace orolume::platform
