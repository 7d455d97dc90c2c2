#pragma once
#include <string>

#include "platform/object.h"
#include "platform/texture.h"

namespace orolume {

// Photo capture. For now the flag that the labels read while a photo is
// being taken, the turn of the read-back frame and the photo's name; the
// button and the gallery save come with the renderer.
class TakePicture : public platform::Component {
 public:
  static bool taking;

  // The frame turned upright for the way the phone is held.
  static platform::Texture2D Upright(const platform::Texture2D& screen, bool landscape, bool flip);
  // "yyyyMMdd_HHmmss" of the local time, the position suffix, ".jpg".
  static std::string FileName();
};

}  // namespace orolume
