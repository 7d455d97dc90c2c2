/*
 * Passes straight on to the "Map" scene, building no objects itself.
 */
#include "scenes/Permission.h"

#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace orolume::scenes {

void BuildPermission() { platform::SceneManager::LoadScene("Map"); }

}  // namespace orolume::scenes
