#pragma once
// Materials: named properties for an image pass, and the pass itself.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace orolume::platform {

class Material;

// What an image pass reads. Depth and normals come from the terrain camera,
// one entry per screen pixel, row 0 at the bottom like the source image.
struct ImagePassInput {
  const Texture2D& source;
  // Metres along the terrain camera's view axis; +inf where it sees sky.
  const std::vector<float>& depth;
  // World space, unit length; zero where it sees sky. Made when first asked
  // for, as most passes never look at them.
  std::function<const std::vector<Vector3>&()> normals;
  const Material& material;
};

class Material {
 public:
  using Pass = std::function<void(const ImagePassInput&, Texture2D& out)>;

  // `out` arrives sized like the source; a pass writes every pixel it keeps.
  Pass pass;

  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  // 0 when not set.
  float GetFloat(const std::string& name) const;
  void SetMatrix(const std::string& name, const Matrix4x4& value) { matrices_[name] = value; }
  // The identity when not set.
  Matrix4x4 GetMatrix(const std::string& name) const;
  void SetTexture(const std::string& name, std::shared_ptr<const Texture2D> value) {
    textures_[name] = std::move(value);
  }
  // Null when not set.
  std::shared_ptr<const Texture2D> GetTexture(const std::string& name) const;
  bool HasProperty(const std::string& name) const;

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, Matrix4x4> matrices_;
  std::map<std::string, std::shared_ptr<const Texture2D>> textures_;
};

}  // namespace orolume::platform
