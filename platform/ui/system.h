#pragma once
// The UI layer's two moments in the frame.

namespace orolume::platform::ui {

// Phase 1, after the frame's touches are known: pointer events go to the UI
// objects they hit.
void DispatchPointerEvents();
// After the before-render handlers and before drawing: layout groups size
// and place their children.
void RunLayout();
// A new engine starts with no pointer state.
void Reset();

}  // namespace orolume::platform::ui
