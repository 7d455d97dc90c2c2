#include "platform/ui/icon.h"

namespace orolume::platform {

char32_t Icon::Codepoint(IconName name) {
  // Code points of the icon font's glyphs.
  switch (name) {
    case IconName::Camera: return 0xF030;    // camera
    case IconName::Location: return 0xF041;  // map-marker
    case IconName::Compass: return 0xF14E;   // compass
    case IconName::Lock: return 0xF023;      // lock
    case IconName::Layers: return 0xF24D;    // clone: two sheets, one over the other
    case IconName::Info: return 0xF129;      // info
    case IconName::Back: return 0xF060;      // arrow-left
    case IconName::Settings: return 0xF013;  // cog
    case IconName::Spinner: return 0xF1CE;   // circle-o-notch: an open ring, so its turn shows
    case IconName::Warning: return 0xF071;   // exclamation-triangle
    case IconName::Edit: return 0xF040;      // pencil
    case IconName::Hand: return 0xF25A;      // hand-pointer-o: a hand with its finger up
    case IconName::Move: return 0xF047;      // arrows: four ways out of the middle
    case IconName::Pause: return 0xF04C;     // pause: two bars
    case IconName::Play: return 0xF04B;      // play: a triangle pointing right
    case IconName::Height: return 0xF07D;    // arrows-v: up and down, as a height
  }
  return 0;
}

}  // namespace orolume::platform
