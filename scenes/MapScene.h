#pragma once

namespace orolume::scenes {

// The main scene, "Map": the view, its interface and every panel.
void BuildMapScene();

}  // namespace orolume::scenes
