// "Map": the main scene. It holds the screen hub first, so that the metrics
// are computed before anything else is created or steps.
#include "frame/Setting.h"
#include "frame/Toast.h"
#include "frame/UI.h"
#include "platform/ar.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "scenes/Builder.h"
#include "scenes/Scenes.h"
#include "scenes/WorldData.h"
#include "platform/ui.h"
#include "view/control/Controller.h"
#include "view/geo/GPS.h"
#include "view/geo/LoadingTerrain.h"
#include "view/geo/Map.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PeakPoint.h"
#include "view/peaks/PresentPeak.h"

namespace orolume::scenes {

using platform::GameObject;

void BuildMap() {
  UI* hub = Node("UI")->AddComponent<UI>();

  // The camera rig: the terrain world moves the origin, the height bar the
  // offset node, the AR session the camera node; the controller turns the rest.
  GameObject* origin = Node("AR Session Origin");
  GameObject* cameraOffset = Node("Camera Offset", origin);
  GameObject* arCamera = Node("AR Camera", cameraOffset);
  arCamera->AddComponent<platform::ARPoseDriver>();
  GameObject* arPitch = Node("AR Pitch", arCamera);
  GameObject* viewCameraNode = Node("View Camera", arPitch);
  auto* viewCamera = viewCameraNode->AddComponent<platform::Camera>();
  GameObject* compassParent = Node("Compass Parent", origin);

  GameObject* canvas = Panel("Canvas");
  canvas->AddComponent<platform::Canvas>();
  GameObject* advertisement = Inactive(Box("Advertisement", canvas, {0.5f, 0}, {0, 0}));
  Rect(advertisement)->anchorMin = {0, 0};
  Rect(advertisement)->anchorMax = {1, 0};
  Box("Toast", canvas, {0.5f, 0}, {600, 120})->AddComponent<Toast>();
  Box("CenterToast", canvas, {0.5f, 0.5f}, {600, 120})->AddComponent<Toast>();
  // Presses on the labels and the bar bubble up to the touch surface.
  GameObject* surface = Panel("TouchSurface", canvas);
  surface->AddComponent<platform::Image>()->color = platform::Color(0, 0, 0, 0);
  Controller* controller = surface->AddComponent<Controller>();
  GameObject* labels = Panel("Labels", surface);
  GameObject* labelTemplate = Inactive(BuildLabelTemplate(canvas));
  auto* presentPeak = Box("PresentPeak", surface, {0.5f, 0.5f}, {600, 90})->AddComponent<PresentPeak>();
  auto* spinner = Box("LoadingTerrain", canvas, {0.5f, 0.5f}, {100, 100})->AddComponent<LoadingTerrain>();

  hub->arCamera = arCamera;
  hub->advertisement = Rect(advertisement);

  // The terrain world and the catalogue share one object.
  GameObject* world = Node("Map");
  Map* map = world->AddComponent<Map>();
  Peak* peak = world->AddComponent<Peak>();
  if (auto error = ReadCatalogue(CataloguePath(), peak->data)) platform::Debug::LogError(*error);
  peak->viewCamera = viewCamera;
  peak->peakPoint = labelTemplate;
  peak->canvas = labels;
  peak->presentPeak = presentPeak;
  GameObject* placeholder = Node("EmptyTerrain", world);
  GPS* gps = Node("GPS")->AddComponent<GPS>();
  map->loadTerrain = spinner;
  map->emptyTerrain = placeholder;
  map->follow = origin->transform();
  map->gps = gps;
  gps->map = map;

  controller->arCamera = arCamera->transform();
  controller->arPitch = arPitch->transform();
  controller->viewCamera = viewCameraNode->transform();
  controller->compassParent = compassParent->transform();
  controller->arSessionOrigin = origin->transform();
  controller->peak = peak;
}

void RegisterAll() {
  platform::SceneManager::Register("Map", [](platform::Scene&) { BuildMap(); });
  RegisterTiles();
}

}  // namespace orolume::scenes
