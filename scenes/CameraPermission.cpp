/*
 * Builds a bare permission panel under the canvas and wires up no mask or button.
 */
#include "scenes/CameraPermission.h"

#include "scenes/Builder.h"
#include "startup/CameraPermission.h"

namespace orolume::scenes {

CameraPermission* BuildCameraPermission(platform::GameObject* canvas) {
  // The panel is made inactive before the component joins it.
  return Inactive(Panel("CameraPermission", canvas))->AddComponent<CameraPermission>();
}

}  // namespace orolume::scenes
