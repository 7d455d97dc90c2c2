#pragma once
#include <memory>
#include <vector>

namespace orolume::platform {
struct Sprite;
}

namespace orolume::scenes {

// Five pictures of one fixed view of the default world, one per quality
// step, from the finest (pixel error 5) to the coarsest (17). Empty slots
// when the world's tile cannot be read; the reason is logged.
std::vector<std::shared_ptr<const platform::Sprite>> DrawQualityPictures();

}  // namespace orolume::scenes
