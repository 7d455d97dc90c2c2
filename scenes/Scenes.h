#pragma once

namespace orolume::scenes {

// Registers every scene of the app with the engine: "Map" for now.
void RegisterAll();

void BuildMap();

}  // namespace orolume::scenes
