#pragma once

namespace orolume::scenes {

// The tile scene named `n`: its terrain, or nothing when the tile's file
// does not load.
void BuildTileScene(int n);
// Registers the tile scenes "1" to "18".
void RegisterTileScenes();

}  // namespace orolume::scenes
