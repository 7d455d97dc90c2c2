#pragma once

namespace orolume::scenes {

// Registers every scene of the app with the engine: "Map" and the tiles.
void RegisterAll();

void BuildMap();
void BuildTile(int n);
void RegisterTiles();

}  // namespace orolume::scenes
