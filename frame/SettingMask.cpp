/*
 * Turns the back key and clicks into Setting::Close calls.
 */
#include "frame/SettingMask.h"

#include "frame/Setting.h"
#include "frame/UI.h"

namespace orolume {

using namespace platform;

namespace {
constexpr int kBackIndex = 7;
}  // namespace

void SettingMask::Start() { canDrag = false; }

void SettingMask::Update() {
  if (UI::CanBack(kBackIndex) && setting) setting->Close();
}

void SettingMask::OnClick() {
  // The callback holds this copy, not the mask itself, and checks it again when run.
  const Ref<Setting> panel = setting;
  UI::IsClick([panel] {
    if (panel) panel->Close();
  });
}

}  // namespace orolume
