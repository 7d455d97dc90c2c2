/*
 * Stores a rectangle as its lower-left corner and size, and derives its edges and point test from
 * them.
 */
#pragma once
#include "platform/core/math.h"

namespace orolume::platform {

// An axis-aligned rectangle in pixels or layout units, y up.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Left and bottom edges are in, right and top out, so neighbours never share a point.
  bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

}  // namespace orolume::platform
