#pragma once
#include "platform/core/object.h"

namespace orolume::scenes {

// The peak label template "PeakPoint" under `parent`, from which the
// visibility search makes one label per peak in sight.
platform::GameObject* BuildPeakPointTree(platform::GameObject* parent);

}  // namespace orolume::scenes
