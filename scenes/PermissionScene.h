#pragma once

namespace orolume::scenes {

// The app's first scene, "Permission": the permission screen alone.
constexpr const char* kFirstScene = "Permission";
void BuildPermissionScene();

}  // namespace orolume::scenes
