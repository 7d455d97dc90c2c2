#include "view/control/TakePicture.h"

#include <cstdio>

#include "platform/time.h"
#include "view/geo/GPS.h"

namespace orolume {

using namespace platform;

bool TakePicture::taking = false;

Texture2D TakePicture::Upright(const Texture2D& screen, bool landscape, bool flip) {
  const int w = screen.width();
  const int h = screen.height();
  if (!landscape && !flip) return screen;
  if (!landscape) {
    Texture2D turned(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) turned.SetPixel(w - 1 - x, h - 1 - y, screen.GetPixel(x, y));
    }
    return turned;
  }
  Texture2D turned(h, w);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!flip) {
        turned.SetPixel(h - 1 - y, x, screen.GetPixel(x, y));  // a quarter turn counter-clockwise
      } else {
        turned.SetPixel(y, w - 1 - x, screen.GetPixel(x, y));  // a quarter turn clockwise
      }
    }
  }
  return turned;
}

std::string TakePicture::FileName() {
  const LocalDateTime t = WallClock::Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return std::string(stamp) + GPS::GetFileName() + ".jpg";
}

}  // namespace orolume
