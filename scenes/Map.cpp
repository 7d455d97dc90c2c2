// "Map": the main scene. It holds the screen hub first, so that the metrics
// are computed before anything else is created or steps.
#include "frame/Toast.h"
#include "frame/UI.h"
#include "platform/ar.h"
#include "platform/scene.h"
#include "scenes/Builder.h"
#include "scenes/Scenes.h"

namespace orolume::scenes {

using platform::GameObject;

void BuildMap() {
  UI* hub = Node("UI")->AddComponent<UI>();

  GameObject* origin = Node("AR Session Origin");
  GameObject* arCamera = Node("AR Camera", origin);
  arCamera->AddComponent<platform::ARPoseDriver>();

  GameObject* canvas = Panel("Canvas");
  GameObject* advertisement = Inactive(Box("Advertisement", canvas, {0.5f, 0}, {0, 0}));
  Rect(advertisement)->anchorMin = {0, 0};
  Rect(advertisement)->anchorMax = {1, 0};
  Box("Toast", canvas, {0.5f, 0}, {600, 120})->AddComponent<Toast>();
  Box("CenterToast", canvas, {0.5f, 0.5f}, {600, 120})->AddComponent<Toast>();

  hub->arCamera = arCamera;
  hub->advertisement = Rect(advertisement);
}

void RegisterAll() {
  platform::SceneManager::Register("Map", [](platform::Scene&) { BuildMap(); });
}

}  // namespace orolume::scenes
