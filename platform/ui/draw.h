#pragma once
// Draws the UI into a frame: the renderer's last step, over the 3D view.
#include "platform/render/texture.h"

namespace orolume::platform::ui {

// Blends every active Canvas's images, texts and icons over what `target` holds,
// in the order hit tests see them (depth first, sibling order, later on
// top), faded by the CanvasGroups above each graphic. Only pixels on both
// the screen and the target are touched.
void DrawCanvases(Texture2D& target);
// Blends the system overlays (see SystemOverlay) over `target`, as the
// phone's display shows them over the app's frame.
void DrawOverlays(Texture2D& target);

}  // namespace orolume::platform::ui
