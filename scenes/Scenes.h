#pragma once
#include "platform/object.h"

namespace orolume::scenes {

// Registers every scene of the app with the engine: "Map" and the tiles.
void RegisterAll();

void BuildMap();
void BuildTile(int n);
void RegisterTiles();
platform::GameObject* BuildLabelTemplate(platform::GameObject* parent);

}  // namespace orolume::scenes
