/*
 * Interface entry points whose empty bodies do nothing when called.
 */
#include "platform/ui_system.h"

namespace orolume::platform::ui {

void DispatchPointerEvents() {}
void RunLayout() {}
void Reset() {}

}  // namespace orolume::platform::ui
