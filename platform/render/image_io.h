#pragma once
#include <string>

#include "platform/render/texture.h"

namespace orolume::platform {

// Writes an RGBA PNG, top row first as image files run. On failure returns
// false and, when `error` is given, says why.
bool WritePng(const Texture2D& image, const std::string& path, std::string* error);

}  // namespace orolume::platform
