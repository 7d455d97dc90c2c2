/*
 * Answers immediate-mode controls by matching touches that end this frame with the press position
 * recorded for the same finger.
 */
#include "platform/ui/gui.h"

#include "platform/services/input.h"
#include "platform/ui/ui.h"

namespace orolume::platform {

bool GUI::Button(const Rect& screenRect) {
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch touch = Input::GetTouch(i);
    if (touch.phase != TouchPhase::Ended || !screenRect.Contains(touch.position)) continue;
    // A finger without pointer state gives null and presses nothing.
    const PointerEventData* pointer = ui::FindPointer(touch.fingerId);
    if (pointer && screenRect.Contains(pointer->pressPosition)) return true;
  }
  return false;
}

}  // namespace orolume::platform
