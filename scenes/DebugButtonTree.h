#pragma once
#include <memory>

#include "platform/core/object.h"

namespace orolume {
class Advertisement;
class Controller;
class DebugButton;
class GPS;
}  // namespace orolume

namespace orolume::platform {
class Material;
}

namespace orolume::scenes {

// The developer overlay over the whole of `canvas`, its last child; `canvas`
// carries the interface's alpha group, which the first screenshot fades out.
// Its texts show the status that the location service and the advert write.
DebugButton* BuildDebugButtonTree(platform::GameObject* canvas, Controller* controller,
                               std::shared_ptr<platform::Material> outlineMaterial, platform::Component* arSession,
                               GPS* gps, Advertisement* advert);

}  // namespace orolume::scenes
