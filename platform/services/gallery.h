#pragma once
// Saves pictures into the phone's photo gallery, under an album of the app's
// choosing in the shared pictures folder.
#include <functional>
#include <string>

#include "platform/render/texture.h"

namespace orolume::platform {

class Gallery {
 public:
  enum Permission { kDenied = 0, kGranted = 1, kShouldAsk = 2 };

  using SaveCallback = std::function<void(bool success, const std::string& path)>;

  // Asks the phone for permission and returns its answer as given (see
  // Permission). On kShouldAsk the app explains why and asks again. Only when
  // granted is anything written: `image` as a JPEG at quality 100, without
  // alpha, to <picturesFolder>/<album>/<fileName>, the album folder created as
  // needed. An existing file is never replaced: the name then gets "-1", "-2",
  // ... before its extension. The photo appears under its name complete or
  // not at all; the hidden temporary files that killed saves left in the album
  // are removed when a save opens it.
  //
  // When granted, `callback` runs once, synchronously, before this returns:
  // with true and the final path, or with false and an empty path after the
  // reason was logged as an error. Album and file names must be plain names
  // inside the album: empty, ".", "..", or names holding "/", "\" or NUL are
  // refused. When not granted, the callback is not called.
  static int SaveImageToGallery(const Texture2D& image, const std::string& album, const std::string& fileName,
                                SaveCallback callback);
};

}  // namespace orolume::platform
