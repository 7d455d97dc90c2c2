#pragma once
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace orolume::platform {

// Writes an RGBA PNG, top row first as image files run, whole or not at all
// (see WriteWholeFile): a file at `path` is replaced only by a complete one.
// On failure returns false and, when `error` is given, says why.
bool WritePng(const Texture2D& image, const std::string& path, std::string* error);
// The same PNG into memory, for callers that write the file themselves.
bool EncodePng(const Texture2D& image, std::vector<unsigned char>& out, std::string* error);

}  // namespace orolume::platform
