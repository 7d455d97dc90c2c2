#pragma once
// Icons: glyphs of the icon font, drawn through the text path, each fitted
// into its rectangle and centred there.
#include <memory>

#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace orolume::platform {

// The icons of the app, named by what they stand for.
enum class IconName { Camera, Location, Compass, Lock, Layers, Info, Back, Settings, Spinner, Warning, Edit, Hand, Move,
                      Pause, Play, Height };

class Icon : public Graphic {
 public:
  IconName name = IconName::Camera;
  std::shared_ptr<Font> font;  // none: Font::Icons()

  // The glyph that shows `name` in the icon font.
  static char32_t Codepoint(IconName name);

  std::shared_ptr<Font> UsedFont() const { return font ? font : Font::Icons(); }
};

}  // namespace orolume::platform
