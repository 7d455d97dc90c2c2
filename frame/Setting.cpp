#include "frame/Setting.h"

namespace orolume {

int Setting::fontSize = 60;
int Setting::quality = 1;
int Setting::setting3 = 0;
bool Setting::holdDisplay = false;
bool Setting::displayPeak = true;
bool Setting::altitude = true;
bool Setting::hundred = true;
bool Setting::displayCompass = true;
bool Setting::displayGrid = false;
bool Setting::showLine = true;
float Setting::lineRate = 1;
bool Setting::open = false;

}  // namespace orolume
