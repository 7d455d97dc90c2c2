#pragma once
// Developer screenshots: PNG files in a folder of the device's choosing,
// outside the photo gallery.
#include <string>

#include "platform/render/texture.h"

namespace orolume::platform {

class Screenshots {
 public:
  // Writes `image` as a PNG named `fileName` into the screenshots folder,
  // which is created as needed. The name must be a plain name inside the
  // folder: empty, ".", "..", or names holding "/", "\" or NUL are refused.
  // An existing file is never replaced, nor a link followed: the name then
  // gets "-1", "-2", ... before its extension. Returns the final path, or an
  // empty text after the reason was logged as an error.
  static std::string Save(const Texture2D& image, const std::string& fileName);
};

}  // namespace orolume::platform
