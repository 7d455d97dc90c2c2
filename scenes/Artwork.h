#pragma once
// The app's drawn artwork that several scenes share: its mark, the terrain
// spinner's arc and the selection frame.
#include <memory>

#include "platform/ui/ui.h"

namespace orolume::scenes {

// The app's mark: a ridge of two peaks on a white disc, for the start-up screen.
std::shared_ptr<const platform::Sprite> MarkSprite();
// A white arc round most of a circle, fading towards its tail, so that its
// turn shows; its head leads clockwise.
std::shared_ptr<const platform::Sprite> SpinnerSprite();
// A white rim round a clear middle, its border set for a sliced image: the
// selection frame round a label's plate or the present-peak bar.
std::shared_ptr<const platform::Sprite> FrameSprite();

}  // namespace orolume::scenes
