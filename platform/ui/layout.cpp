/*
 * Sizes and places UI rectangles in two phases, one axis at a time. CalculateLayoutInput first
 * gathers a group's minimum, preferred and flexible totals from its children, then SetLayout reads
 * those totals and writes the children's anchors, sizes and positions. A group answers size
 * queries from its stored totals, so nested groups must calculate children before parents and be
 * laid out parents before children. Queries go through LayoutUtility, which merges the answers of
 * an object's layout elements found in a cached component list.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <climits>

namespace orolume::platform {
namespace {

using Axis = RectTransform::Axis;

float Along(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

// The value the object's elements give for one field, by priority; -1 when
// none gives one.
float Property(const RectTransform* rect, Axis axis, float LayoutSize::*field) {
  // A negative value means the element has no say, so a lower-priority element can still supply
  // the field. With priorities 1, 1 and 2 giving 30, 50 and -1, the result is 50.
  int bestPriority = INT_MIN;
  float best = -1;
  for (const auto& [c, element] : rect->layoutParts().elements) {
    if (!c->isActiveAndEnabled()) continue;
    const float value = element->GetLayoutSize(axis).*field;
    if (value < 0) continue;
    const int priority = element->layoutPriority();
    if (priority > bestPriority) {
      bestPriority = priority;
      best = value;
    } else if (priority == bestPriority) {
      best = std::max(best, value);
    }
  }
  return best;
}

// Puts a child `size` long at `inset` from its parent's left (x) or top (y)
// edge, anchored to that edge.
void Place(RectTransform* child, int axis, float inset, float size) {
  // The anchored position locates the pivot, not the edge: inset 10, size 40 and pivot 0.5 give x
  // = 30. On y the anchor is the top and up is positive, so the same numbers give -30.
  if (axis == 0) {
    child->anchorMin.x = child->anchorMax.x = 0;
    child->sizeDelta.x = size;
    child->anchoredPosition.x = inset + size * child->pivot.x;
  } else {
    child->anchorMin.y = child->anchorMax.y = 1;
    child->sizeDelta.y = size;
    child->anchoredPosition.y = -inset - size * (1 - child->pivot.y);
  }
}

}  // namespace

// The dynamic casts run only when the component set version has moved since the last scan. The
// lists hold raw, non-owning pointers, so a change of components has to change that version.
// Disabled components are listed too, which is why Property checks for them on each query.
const RectTransform::LayoutParts& RectTransform::layoutParts() const {
  LayoutPartsCache& cache = layoutParts_;
  const std::uint64_t componentSet = GameObject::componentSetVersion();
  if (cache.known && cache.componentSet == componentSet) return cache.parts;
  LayoutParts parts;
  for (const auto& c : gameObject()->components()) {
    // Marked for destruction: gone for look-ups, as GetComponent has it.
    if (c->destroyPending()) continue;
    if (auto* group = dynamic_cast<LayoutGroup*>(c.get())) parts.groups.push_back(group);
    if (auto* fitter = dynamic_cast<ContentSizeFitter*>(c.get())) parts.fitters.push_back(fitter);
    if (const auto* element = dynamic_cast<const ILayoutElement*>(c.get())) parts.elements.emplace_back(c.get(), element);
    if (!parts.layoutElement) parts.layoutElement = dynamic_cast<const LayoutElement*>(c.get());
  }
  cache.parts = std::move(parts);
  cache.componentSet = componentSet;
  cache.known = true;
  return cache.parts;
}

LayoutSize LayoutElement::GetLayoutSize(Axis axis) const {
  if (axis == Axis::Horizontal) return {minWidth, preferredWidth, flexibleWidth};
  return {minHeight, preferredHeight, flexibleHeight};
}

float LayoutUtility::GetMinSize(const RectTransform* rect, Axis axis) {
  return std::max(0.0f, Property(rect, axis, &LayoutSize::min));
}

// With no preferred value from any element, the rectangle's current size stands in, so a plain
// image keeps its size. The result is never below the minimum.
float LayoutUtility::GetPreferredSize(const RectTransform* rect, Axis axis) {
  float preferred = Property(rect, axis, &LayoutSize::preferred);
  if (preferred < 0) preferred = Along(rect->rect(), static_cast<int>(axis));
  return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, Axis axis) {
  return std::max(0.0f, Property(rect, axis, &LayoutSize::flexible));
}

// ---- groups -------------------------------------------------------------------

LayoutSize LayoutGroup::GetLayoutSize(Axis axis) const {
  const Totals& t = totals_[static_cast<int>(axis)];
  return {t.min, t.preferred, t.flexible};
}

// The calculating and placing passes both take their children from here, so they agree on who
// takes part and in which order.
std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> children;
  for (const auto& child : gameObject()->children()) {
    if (!child->activeSelf() || child->destroyPending()) continue;
    RectTransform* rt = AsRect(child->transform());
    const LayoutElement* element = rt ? rt->layoutParts().layoutElement : child->GetComponent<LayoutElement>();
    if (element && element->ignoreLayout) continue;
    if (rt) children.push_back(rt);
  }
  return children;
}

LayoutGroup::ChildSizes LayoutGroup::SizesOf(const RectTransform* child, int axis) const {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  ChildSizes s{};
  if (control) {
    const auto a = static_cast<Axis>(axis);
    s = {LayoutUtility::GetMinSize(child, a), LayoutUtility::GetPreferredSize(child, a),
         LayoutUtility::GetFlexibleSize(child, a)};
  } else {
    // Equal minimum and preferred sizes keep the cell of an uncontrolled child from shrinking
    // below the child's own size.
    const float own = Along(child->rect(), axis);
    s = {own, own, 0};
  }
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

// Alignment cells count row by row, three to a row, so the remainder picks the column and the
// quotient the row, giving 0, 0.5 or 1. For width 200, padding 10 on each side and 100 required,
// the surplus is 80 and a centred start is 10 + 40 = 50. A negative surplus shifts the start back,
// so centred content overflows on both sides.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
  const RectTransform* rt = AsRect(transform());
  const float required = requiredWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const float surplus = Along(rt->rect(), axis) - required;
  const int cell = static_cast<int>(childAlignment);
  const float alignment = static_cast<float>(axis == 0 ? cell % 3 : cell / 3) * 0.5f;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * alignment;
}

void LayoutGroup::CalculateLayoutInput() {
  CalculateAlong(0);
  CalculateAlong(1);
}

void LayoutGroup::SetLayout() {
  if (!AsRect(transform())) return;
  SetAlong(0);
  SetAlong(1);
}

void LayoutGroup::CalculateAlong(int axis) {
  const auto pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  // True when this axis runs across the stacking direction: x for a vertical group, y for a
  // horizontal one. Across, the largest child decides; along, the children add up.
  const bool across = vertical_ != (axis == 1);
  Totals t{pad, pad, 0};
  const std::vector<RectTransform*> children = Children();
  for (const RectTransform* child : children) {
    const ChildSizes s = SizesOf(child, axis);
    if (across) {
      t.min = std::max(t.min, s.min + pad);
      t.preferred = std::max(t.preferred, s.preferred + pad);
      t.flexible = std::max(t.flexible, s.flexible);
    } else {
      t.min += s.min + spacing;
      t.preferred += s.preferred + spacing;
      t.flexible += s.flexible;
    }
  }
  // The loop adds spacing after each child, one too many. Children of 30 and 50 with spacing 10
  // and padding 20 total 110.
  if (!across && !children.empty()) {
    t.min -= spacing;
    t.preferred -= spacing;
  }
  // SetAlong divides by preferred minus minimum and relies on that never being negative.
  t.preferred = std::max(t.min, t.preferred);
  totals_[axis] = t;
}

void LayoutGroup::SetAlong(int axis) {
  const RectTransform* rt = AsRect(transform());
  const float size = Along(rt->rect(), axis);
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const auto pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const int cell = static_cast<int>(childAlignment);
  const float alignment = static_cast<float>(axis == 0 ? cell % 3 : cell / 3) * 0.5f;
  const bool across = vertical_ != (axis == 1);

  if (across) {
    const float inner = size - pad;
    for (RectTransform* child : Children()) {
      const ChildSizes s = SizesOf(child, axis);
      // With inner 180 and preferred 100, a child without flexibility gets 100 and a flexible one
      // 180. A minimum above inner wins, and the child overflows the padding.
      const float required = Mathf::Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
      const float start = StartOffset(axis, required);
      if (control) {
        Place(child, axis, start, required);
      } else {
        const float own = Along(child->rect(), axis);
        Place(child, axis, start + (required - own) * alignment, own);
      }
    }
    return;
  }

  const Totals& t = totals_[axis];
  float position = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float perFlexible = 0;
  const float surplus = size - t.preferred;
  if (surplus > 0) {
    if (t.flexible == 0) {
      // StartOffset adds the padding itself, so it is taken out of the total here.
      position = StartOffset(axis, t.preferred - pad);
    } else {
      // A surplus of 60 over flexible weights 1 and 2 gives 20 and 40.
      perFlexible = surplus / t.flexible;
    }
  }
  // Short of room, every child shrinks by the same share of its way from
  // preferred down to minimum.
  float towardsPreferred = 1;
  // The test avoids dividing by zero. For minimum 100, preferred 200 and size 150 the factor is
  // 0.5, so a child ranging from 20 to 60 gets 40. Below the total minimum it stays 0, and
  // children overflow at their minimum sizes.
  if (t.min != t.preferred) towardsPreferred = Mathf::Clamp01((size - t.min) / (t.preferred - t.min));
  for (RectTransform* child : Children()) {
    const ChildSizes s = SizesOf(child, axis);
    const float cellSize = Mathf::Lerp(s.min, s.preferred, towardsPreferred) + s.flexible * perFlexible;
    if (control) {
      Place(child, axis, position, cellSize);
    } else {
      const float own = Along(child->rect(), axis);
      // The child keeps its own size and is aligned within the cell, which may be wider through
      // forced expansion.
      Place(child, axis, position + (cellSize - own) * alignment, own);
    }
    position += cellSize + spacing;
  }
}

// ---- fitter -------------------------------------------------------------------

void ContentSizeFitter::SetLayout() {
  RectTransform* rt = AsRect(transform());
  if (!rt) return;
  if (horizontalFit == FitMode::PreferredSize) {
    rt->SetSizeWithCurrentAnchors(Axis::Horizontal, LayoutUtility::GetPreferredSize(rt, Axis::Horizontal));
  }
  if (verticalFit == FitMode::PreferredSize) {
    rt->SetSizeWithCurrentAnchors(Axis::Vertical, LayoutUtility::GetPreferredSize(rt, Axis::Vertical));
  }
}

}  // namespace orolume::platform
