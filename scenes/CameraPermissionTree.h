#pragma once
#include "platform/core/object.h"

namespace orolume {
class CameraPermission;
}

namespace orolume::scenes {

// The storage-permission panel, appended to `canvas`.
CameraPermission* BuildCameraPermissionTree(platform::GameObject* canvas);

}  // namespace orolume::scenes
