/*
 * Passes a click on to Locking::Switch when a target is set.
 */
#include "view/control/LockingButton.h"

#include "view/control/Locking.h"

namespace orolume {

void LockingButton::OnPointerClick(platform::PointerEventData&) {
  if (locking) locking->Switch();
}

}  // namespace orolume
