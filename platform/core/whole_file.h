#pragma once
// Files that appear under their name whole or not at all: pictures the app
// writes (photos, screenshots), which a crash or a full disk must never leave
// half written under the name a viewer opens.
#include <string>
#include <vector>

namespace orolume::platform {

// What a whole-file write does with a file already at its name.
enum class ExistingFile {
  kReplace,  // replaced in one step; a link there is replaced, not followed
  kKeep,     // kept: the name gets "-1", "-2", ... before its extension
};

// Writes `bytes` as the file `name` in `folder` (which must exist): into a
// hidden temporary file in that folder first, synced to disk, and given its
// name only once every byte is there. On any failure the temporary file is
// removed and nothing appears under the name. Temporary files that a killed
// write left in the folder are removed first; the one of a write still in
// progress is locked and left alone. With `failHalfway` the write stops
// halfway as a full disk would (for the simulated device). Returns the final
// path, or an empty text with `error` set.
std::string WriteWholeFile(const std::string& folder, const std::string& name, const std::vector<unsigned char>& bytes,
                           ExistingFile existing, std::string& error, bool failHalfway = false);

}  // namespace orolume::platform
