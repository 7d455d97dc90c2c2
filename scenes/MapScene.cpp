// "Map": the main scene. It holds the screen hub first, so that the metrics
// are computed before anything else is created or steps.
#include "scenes/MapScene.h"

#include <vector>

#include "frame/Footer.h"
#include "frame/Header.h"
#include "frame/Setting.h"
#include "frame/StatusBar.h"
#include "frame/Toast.h"
#include "frame/UI.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "platform/services/ar.h"
#include "platform/ui/icon.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/AboutTree.h"
#include "scenes/AdvertisementTree.h"
#include "scenes/Artwork.h"
#include "scenes/Builder.h"
#include "scenes/CameraPermissionTree.h"
#include "scenes/CompassBarTree.h"
#include "scenes/DebugButtonTree.h"
#include "scenes/DensitySize.h"
#include "scenes/DetailTree.h"
#include "scenes/GPSInfoOutOfRangeAndGPSButtonTrees.h"
#include "scenes/HeaderFooterToastAndPresentPeakTrees.h"
#include "scenes/HeightBarTree.h"
#include "scenes/InfoPanelTree.h"
#include "scenes/LockingTree.h"
#include "scenes/OutlineMaterial.h"
#include "scenes/PeakPointTree.h"
#include "scenes/PermissionScene.h"
#include "scenes/QualityPictures.h"
#include "scenes/RollBarTree.h"
#include "scenes/RulerSelectorTree.h"
#include "scenes/Scenes.h"
#include "scenes/SettingAndLayerButtonTrees.h"
#include "scenes/TileScenes.h"
#include "scenes/TouchFeedbackTree.h"
#include "scenes/TrackingTree.h"
#include "startup/Advertisement.h"
#include "startup/CameraPermission.h"
#include "startup/Loading.h"
#include "startup/LoadingButton.h"
#include "view/control/Compass.h"
#include "view/control/CompassBar.h"
#include "view/control/Controller.h"
#include "view/control/FOVSlider.h"
#include "view/control/HeightBar.h"
#include "view/control/InfoPanel.h"
#include "view/control/Locking.h"
#include "view/control/OutlinesPostprocessed.h"
#include "view/control/RollBar.h"
#include "view/control/RulerSelector.h"
#include "view/control/RulerSlider.h"
#include "view/control/TakePicture.h"
#include "view/geo/GPS.h"
#include "view/geo/GPSInfo.h"
#include "view/geo/LoadingTerrain.h"
#include "view/geo/Map.h"
#include "view/geo/OutOfRange.h"
#include "view/geo/WorldData.h"
#include "view/peaks/Detail.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PeakPoint.h"
#include "view/peaks/PresentPeak.h"

namespace orolume::scenes {

using platform::GameObject;

namespace {

// Of the footer's width, the share the photo button takes about its middle.
constexpr float kPhotoButtonShare = 0.3f;
constexpr platform::Color kButtonBack{0.05f, 0.07f, 0.1f, 0.55f};
// The camera glyph within the icon's dark disc.
constexpr float kGlyphInset = 0.22f;
// Where the custom-location button stands along the footer, left of the photo.
constexpr float kGPSButtonAt = 0.15f;
constexpr float kGPSButtonUnits = 26;
constexpr float kPhotoDiscDropUnits = 17.5f;  // the photo disc's centre below the footer's top

// The photo button hangs from the top of the footer's content; the capture
// sizes its height and its icon.
GameObject* BuildPhotoButton(GameObject* content) {
  GameObject* button = Box("Photo", content, {0.5f, 1}, {0, 0});
  Rect(button)->anchorMin = {0.5f - kPhotoButtonShare / 2, 1};
  Rect(button)->anchorMax = {0.5f + kPhotoButtonShare / 2, 1};
  // Clear but hit: the whole rectangle takes the tap.
  button->AddComponent<platform::Image>()->color = platform::Color(0, 0, 0, 0);
  TakePicture* photo = button->AddComponent<TakePicture>();
  GameObject* icon = Box("Icon", button, {0.5f, 1}, {0, 0});
  Rect(icon)->pivot = {0.5f, 0.5f};
  auto* back = icon->AddComponent<platform::Image>();
  back->color = kButtonBack;
  back->sprite = RoundSprite("PhotoDisc", 128, 128, platform::Color::white());
  back->raycastTarget = false;
  GameObject* glyph = Panel("Glyph", icon);
  Rect(glyph)->anchorMin = {kGlyphInset, kGlyphInset};
  Rect(glyph)->anchorMax = {1 - kGlyphInset, 1 - kGlyphInset};
  auto* camera = glyph->AddComponent<platform::Icon>();
  camera->name = platform::IconName::Camera;
  camera->raycastTarget = false;
  photo->icon = Rect(icon);
  return button;
}

}  // namespace

void BuildMapScene() {
  UI* hub = Node("UI")->AddComponent<UI>();
  // Does nothing when the first scene has themed the status bar already.
  Node("StatusBar")->AddComponent<StatusBar>();

  // The camera rig: the terrain world moves the origin, the height bar the
  // offset node, the AR session the camera node; the controller turns the rest.
  GameObject* origin = Node("AR Session Origin");
  GameObject* cameraOffset = Node("Camera Offset", origin);
  GameObject* arCamera = Node("AR Camera", cameraOffset);
  arCamera->AddComponent<platform::ARPoseDriver>();
  // The AR camera shows what the phone's camera sees; the view camera, turned
  // by hand on top, carries the terrain's depth and the labels' projection.
  auto* arView = arCamera->AddComponent<platform::Camera>();
  arCamera->AddComponent<platform::CameraImageSource>();
  GameObject* arPitch = Node("AR Pitch", arCamera);
  GameObject* viewCameraNode = Node("View Camera", arPitch);
  auto* viewCamera = viewCameraNode->AddComponent<platform::Camera>();
  viewCameraNode->AddComponent<platform::TerrainDepthSource>();
  auto* outlines = viewCameraNode->AddComponent<OutlinesPostprocessed>();
  outlines->postprocessMaterial = MakeOutlineMaterial();
  outlines->cam = viewCamera;
  outlines->ARCamera = arView;
  GameObject* compassParent = Node("Compass Parent", origin);
  // Off until the start-up screen sees the AR service ready.
  auto* arSession = Node("AR Session")->AddComponent<platform::ARSessionComponent>();
  arSession->SetEnabled(false);

  // Later siblings lie on top, for taps as for drawing: the view's touch
  // surface comes first, so that the bars, panels and toasts cover it.
  GameObject* canvas = Panel("Canvas");
  canvas->AddComponent<platform::Canvas>();
  // Presses on the labels and the bar bubble up to the touch surface.
  GameObject* surface = Panel("TouchSurface", canvas);
  surface->AddComponent<platform::Image>()->color = platform::Color(0, 0, 0, 0);
  Controller* controller = surface->AddComponent<Controller>();
  GameObject* labels = Panel("Labels", surface);
  // Over the labels, under the bars and panels.
  GameObject* touchFeedback = BuildTouchFeedbackTree(surface, controller);
  GameObject* labelTemplate = Inactive(BuildPeakPointTree(canvas));
  PresentPeak* presentPeak = BuildPresentPeakTree(surface);
  // On the touch surface, so that presses on its rows reach the view.
  Detail* detail = BuildDetailTree(surface, viewCamera);
  Header* header = BuildHeaderTree(canvas);
  // Right after the header, which lays the strip out under its buttons.
  header->compassBar = BuildCompassBarTree(canvas, header->gameObject(), arCamera->transform(), viewCamera,
                                       compassParent->transform());
  Advertisement* advert = BuildAdvertisementTree(canvas);
  GameObject* advertisement = advert->gameObject();
  Footer* footer = BuildFooterTree(canvas, Rect(advertisement));
  GameObject* photoButton = BuildPhotoButton(footer->content->gameObject());
  GameObject* spinnerNode = Box("LoadingTerrain", canvas, {0.5f, 0.5f}, {100, 100});
  auto* spinner = spinnerNode->AddComponent<LoadingTerrain>();
  spinner->group = spinnerNode->AddComponent<platform::CanvasGroup>();
  GameObject* spinnerImage = Box("Spinner", spinnerNode, {0.5f, 0.5f}, {100, 100});
  auto* arc = spinnerImage->AddComponent<platform::Image>();
  arc->sprite = SpinnerSprite();
  arc->raycastTarget = false;
  spinner->image = Rect(spinnerImage);
  spinner->advertisement = advert;
  // Over the view and the bars, under the panels.
  GameObject* tracking = BuildTrackingTree(canvas, arSession);

  // The start-up screen, last so that it covers everything while it shows.
  GameObject* loadingRoot = Panel("Loading", canvas);
  AddFill(loadingRoot, UI::themeColor, true);
  loadingRoot->AddComponent<platform::CanvasGroup>();
  Loading* loading = loadingRoot->AddComponent<Loading>();
  // A column of the icon and the message, as tall as they are, with the
  // button hanging below it: a longer message pushes the button down.
  GameObject* loadingPanel = Box("Panel", loadingRoot, {0.5f, 0.5f}, {0, 0});
  Rect(loadingPanel)->anchorMin = {0, 0.5f};
  Rect(loadingPanel)->anchorMax = {1, 0.5f};
  auto* column = loadingPanel->AddComponent<platform::VerticalLayoutGroup>();
  column->childAlignment = platform::TextAnchor::UpperCenter;
  column->childControlWidth = true;
  column->childControlHeight = true;
  loadingPanel->AddComponent<platform::ContentSizeFitter>()->verticalFit =
      platform::ContentSizeFitter::FitMode::PreferredSize;
  // Centred on the column's top edge: the column's top padding holds its lower half.
  GameObject* icon = Box("Icon", loadingPanel, {0.5f, 1}, {60, 60});
  Rect(icon)->pivot = {0.5f, 0.5f};
  auto* iconSlot = icon->AddComponent<platform::LayoutElement>();
  iconSlot->ignoreLayout = true;
  auto* mark = icon->AddComponent<platform::Image>();
  mark->sprite = MarkSprite();
  mark->raycastTarget = false;
  GameObject* infoNode = GameObject::CreateUI("Info", loadingPanel);
  auto* info = infoNode->AddComponent<platform::Text>();
  info->alignment = platform::TextAnchor::MiddleCenter;
  info->color = platform::Color::white();
  // Within the column: a long message takes more lines, not more width.
  info->wrap = true;
  info->raycastTarget = false;
  GameObject* gapNode = Inactive(Box("EllipsisGap", infoNode, {1, 0.5f}, {40, 120}));
  auto* gap = gapNode->AddComponent<platform::Text>();
  gap->text = std::string(1, ' ');  // not from a literal: GCC 12 warns of a false overlap there
  gap->raycastTarget = false;
  // Hung from the column's lower edge, outside its layout, so the screen's
  // code places it below the message.
  GameObject* buttonNode = Inactive(Box("Button", loadingPanel, {0.5f, 0}, {1000, 240}));
  Rect(buttonNode)->pivot = {0.5f, 1};
  buttonNode->AddComponent<platform::LayoutElement>()->ignoreLayout = true;
  auto* loadingButton = buttonNode->AddComponent<LoadingButton>();
  // The border is an object of its own: a press scales it, while the
  // button's own scale is the layout's.
  auto* buttonBorder = AddFill(Panel("Border", buttonNode), platform::Color::white(), true);
  GameObject* buttonLabel = Panel("Text", buttonNode);
  auto* buttonText = buttonLabel->AddComponent<platform::Text>();
  buttonText->fontSize = 100;
  buttonText->color = UI::themeColor;
  buttonText->alignment = platform::TextAnchor::MiddleCenter;
  buttonText->raycastTarget = false;
  loadingButton->buttonBorder = buttonBorder;
  loadingButton->buttonText = buttonText;
  loading->panel = Rect(loadingPanel);
  loading->layout = column;
  loading->icon = Rect(icon);
  loading->info = info;
  loading->ellipsisGap = gap;
  loading->button = buttonNode;
  loading->loadingButton = loadingButton;
  loading->advertisement = advert;
  TakePicture* photo = photoButton->GetComponent<TakePicture>();
  GameObject* shutter = Panel("Shutter", canvas);
  auto* shutterImage = shutter->AddComponent<platform::Image>();
  shutterImage->plainFill = true;
  shutterImage->color = platform::Color(1, 1, 1, 0.8f);
  shutterImage->raycastTarget = false;
  photo->shutter = shutter->AddComponent<platform::CanvasGroup>();
  photo->shutter->alpha = 0;
  photo->shutter->blocksRaycasts = false;
  Toast* toast = BuildToastTree("Toast", canvas, false);
  Toast* centerToast = BuildToastTree("CenterToast", canvas, true);

  hub->arCamera = arCamera;
  hub->advertisement = Rect(advertisement);

  // The terrain world and the catalogue share one object.
  GameObject* world = Node("Map");
  Map* map = world->AddComponent<Map>();
  Peak* peak = world->AddComponent<Peak>();
  LoadCatalogue(*peak);
  peak->viewCamera = viewCamera;
  peak->peakPoint = labelTemplate;
  peak->canvas = labels;
  peak->presentPeak = presentPeak;
  photo->peak = peak;
  // The settings panel opens over the bars and under the start-up screen; the
  // grid lies under the labels. Its loading reads the catalogue's labels and
  // the outline material, so it is built once both exist.
  Setting* setting = BuildSettingTree(canvas, surface, peak, outlines->postprocessMaterial);
  setting->transform()->SetSiblingIndex(loadingRoot->transform()->GetSiblingIndex());
  BuildLayerButtonTree(header->setting.get(), setting);
  setting->makeQualityImages = DrawQualityPictures;
  GameObject* placeholder = Node("EmptyTerrain", world);
  GPS* gps = Node("GPS")->AddComponent<GPS>();
  map->loadTerrain = spinner;
  map->emptyTerrain = placeholder;
  map->follow = origin->transform();
  map->gps = gps;
  gps->map = map;
  gps->arSession = arSession;
  loading->gps = gps;
  loading->arSession = arSession;

  controller->arCamera = arCamera->transform();
  controller->arPitch = arPitch->transform();
  controller->viewCamera = viewCameraNode->transform();
  controller->compassParent = compassParent->transform();
  controller->arSessionOrigin = origin->transform();
  controller->peak = peak;
  controller->detail = detail;
  peak->detail = detail;

  // The adjusters: the rulers as a band that the footer stacks on its
  // buttons, the height bar along the right edge over the view.
  RulerSelector* rulers = BuildRulerSelectorTree(footer->gameObject(), outlines->postprocessMaterial, peak);
  // The status strip right on the buttons, the rulers over it.
  InfoPanel* infoPanel = BuildInfoPanelTree(footer->gameObject());
  gps->infoPanel = infoPanel;
  footer->above = {static_cast<platform::RectTransform*>(infoPanel->transform()),
                   static_cast<platform::RectTransform*>(rulers->transform()->parent())};
  // The roll bar under the compass strip, where the labels keep clear of it
  // and the detail panel, centred on the screen, leaves it alone.
  RollBar* rollBar = BuildRollBarTree(header->gameObject());
  // The open tracking banner pushes the roll bar down, below itself.
  header->below.emplace_back(BuildBannerRoom(header->gameObject(), tracking));
  header->below.emplace_back(static_cast<platform::RectTransform*>(rollBar->transform()));
  outlines->fovSlider = RulersOf(*rulers).fov;
  HeightBar* heightBar = BuildHeightBarTree(canvas, cameraOffset, gps);
  heightBar->transform()->parent()->SetSiblingIndex(header->transform()->GetSiblingIndex());

  // The freeze button in the header; the freeze hides the whole interface
  // while it captures the camera image.
  Locking* locking = BuildLockingTree(header->locking.get(), canvas->AddComponent<platform::CanvasGroup>(), outlines, arSession,
               arCamera->transform(), header->compass->GetComponent<Compass>(), outlines->postprocessMaterial);

  // The notice covers the view under the start-up screen, which fades off it;
  // the custom-location panel opens over the notice, and the start-up
  // screen's button lifts it over the screen too once it offers it.
  GPSInfo* gpsInfo = BuildGPSInfoTree(canvas, gps, loading);
  OutOfRange* notice = BuildOutOfRangeTree(canvas, gpsInfo);
  notice->transform()->parent()->SetSiblingIndex(loadingRoot->transform()->GetSiblingIndex());
  gpsInfo->transform()->SetSiblingIndex(loadingRoot->transform()->GetSiblingIndex());
  gps->outOfRange = notice;
  // The help and storage panels open over the view once the start-up screen
  // has gone.
  GameObject* trackingInfo = tracking->transform()->parent()->Find("TrackingInfo")->gameObject();
  trackingInfo->transform()->SetSiblingIndex(loadingRoot->transform()->GetSiblingIndex());
  CameraPermission* cameraPermission = BuildCameraPermissionTree(canvas);
  cameraPermission->transform()->SetSiblingIndex(loadingRoot->transform()->GetSiblingIndex());
  photo->cameraPermission = cameraPermission;
  // The about page slides over the view, the bars and the dialogs, under the
  // start-up screen.
  BuildAboutTree(canvas, header->about.get(), loadingRoot);
  loadingButton->gpsInfo = gpsInfo;
  GPSButton* gpsButton = BuildGPSButtonTree(footer->content->gameObject(), gpsInfo);
  auto* gpsRect = static_cast<platform::RectTransform*>(gpsButton->transform());
  gpsRect->anchorMin = gpsRect->anchorMax = {kGPSButtonAt, 1};
  gpsRect->pivot = {0.5f, 0.5f};
  // Level with the photo button's disc, a little smaller.
  auto* gpsSize = gpsButton->gameObject()->AddComponent<DensitySize>();
  gpsSize->units = {kGPSButtonUnits, kGPSButtonUnits};
  gpsSize->positionUnits = {0, -kPhotoDiscDropUnits};
  // The north lock measures against the AR camera and turns the origin
  // through the controller.
  Compass* compass = header->compass->GetComponent<Compass>();
  compass->arCamera = arCamera->transform();
  controller->compass = compass;
  loading->compass = compass;

  // The developer overlay, last on the canvas so that it lies over the whole
  // interface and fades out with it; it shows the location service's status.
  BuildDebugButtonTree(canvas, controller, outlines->postprocessMaterial, arSession, gps, advert);

  // A photo is the view with its labels and the present-peak bar: every
  // other part of the interface over the view fades out for it. Each gets a
  // group of its own, which no code of the part writes.
  const auto photoGroup = [](platform::Component* part) {
    return part ? part->gameObject()->AddComponent<platform::CanvasGroup>() : nullptr;
  };
  photo->hideUI = {header->GetComponent<platform::CanvasGroup>(), footer->GetComponent<platform::CanvasGroup>()};
  const std::vector<platform::Component*> parts{canvas->transform()->Find("CompassBar"),
                                                advert,
                                                spinner,
                                                tracking->transform(),
                                                heightBar->transform()->parent(),
                                                touchFeedback->transform(),
                                                detail,
                                                surface->transform()->Find("Grid"),
                                                locking,
                                                toast,
                                                centerToast,
                                                canvas->transform()->Find("DebugCanvas")};
  for (platform::Component* part : parts) {
    if (platform::CanvasGroup* group = photoGroup(part)) photo->hideUI.emplace_back(group);
  }
}

void RegisterAll() {
  platform::SceneManager::Register(kFirstScene, [](platform::Scene&) { BuildPermissionScene(); });
  platform::SceneManager::Register("Map", [](platform::Scene&) { BuildMapScene(); });
  RegisterTileScenes();
}

}  // namespace orolume::scenes
