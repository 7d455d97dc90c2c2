#pragma once

namespace orolume::scenes {

// Registers every scene of the app with the engine: the first scene
// "Permission", "Map" and the tiles.
void RegisterAll();

}  // namespace orolume::scenes
