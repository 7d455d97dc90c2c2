#pragma once
#include <memory>

namespace orolume::platform {
class Material;
}

namespace orolume::scenes {

// The terrain outlines' material, with the values its setters start from.
std::shared_ptr<platform::Material> MakeOutlineMaterial();

}  // namespace orolume::scenes
