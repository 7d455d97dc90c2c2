/*
 * Looks up material properties in a separate map per type, so one name can hold a float, matrix
 * and texture together.
 */
#include "platform/render/material.h"

namespace orolume::platform {

float Material::GetFloat(const std::string& name) const {
  const auto it = floats_.find(name);
  return it != floats_.end() ? it->second : 0.0f;
}

Matrix4x4 Material::GetMatrix(const std::string& name) const {
  const auto it = matrices_.find(name);
  return it != matrices_.end() ? it->second : Matrix4x4::identity();
}

std::shared_ptr<const Texture2D> Material::GetTexture(const std::string& name) const {
  const auto it = textures_.find(name);
  return it != textures_.end() ? it->second : nullptr;
}

// Also true for a texture stored as null, which GetTexture reports like an unset one.
bool Material::HasProperty(const std::string& name) const {
  return floats_.contains(name) || matrices_.contains(name) || textures_.contains(name);
}

}  // namespace orolume::platform
