#pragma once
// Ray and line casts against terrain tiles.
//
// A cast is exact against the triangulated height grid (see terrain.h): it
// walks the cells its segment crosses in the x-z plane and meets the segment
// with the surface of each, in double. A tile's surface is a two-sided sheet:
// the hit is the first point of the segment that lies on it, reached from
// above or from below. Touching counts: a segment that comes within a
// micrometre of the surface without crossing it (grazing a ridge, a vertex or
// a face, or running along one) hits at the first such point, and a segment
// that ends on the surface hits there. Tile edges belong to the tile. A
// segment of zero length, or a ray of zero direction, hits nothing.
#include <limits>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/world/terrain.h"

namespace orolume::platform {

// Makes its object's Terrain collidable on its object's layer, at the
// object's current world position.
class TerrainCollider : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The terrain of this collider's object, or null.
  Terrain* terrain() const;

 private:
  mutable Ref<Terrain> terrain_;
};

struct RaycastHit {
  Vector3 point;
  float distance = 0;  // metres from the cast's start
  TerrainCollider* collider = nullptr;
};

class Physics {
 public:
  // The nearest hit along the ray; `direction` need not be unit length.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = -1);
  // Whether anything lies on the segment; may stop at the first hit found.
  static bool Linecast(Vector3 start, Vector3 end, int layerMask = -1);
  // The nearest hit on the segment.
  static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = -1);
};

namespace detail {
// Turns the skipping of blocks that a cast passes above on or off. Off leaves
// the plain cell walk, with the same verdicts; it exists to measure the gain.
void SetCastHierarchy(bool enabled);
}  // namespace detail

}  // namespace orolume::platform
