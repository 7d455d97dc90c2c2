// The software renderer's frame: which camera draws the camera image and
// which the depth, the phone's own camera, the still image of a stopped
// session, the image passes and the UI. Its parts, each a file of its own:
//   render_common.h    the constants, and the helpers of angles and colours
//   terrain_world.h    World: the terrain world model, the loaded tiles
//   panorama.h         View, Panorama and Resolve: the panorama march
//   render.cpp         this file, by sections ([SECTION] banners; grep them):
//     The frame's state and its helpers    the marked cameras, the phone's own
//                                          view, the state kept between frames
//     Markers, read-back and image passes  the markers' lists, the screen read
//                                          back, Graphics::Blit, the held phone's
//                                          camera, the depth and the normals
//     Frame orchestration                  Renderer::Render; RenderTerrain for a
//                                          view off the scene
#include "platform/render/render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "platform/core/engine.h"
#include "platform/render/panorama.h"
#include "platform/render/render_common.h"
#include "platform/render/terrain_world.h"
#include "platform/services/screen.h"
#include "platform/ui/draw.h"
#include "platform/world/terrain.h"

namespace orolume::platform {

namespace {

// [SECTION] The frame's state and its helpers ---------------------------------

// Every marker of one kind that exists, in any engine, in no set order.
template <class T>
std::vector<const Component*>& Listed() {
  static std::vector<const Component*> listed;
  return listed;
}

template <class T>
void List(const T* marker) {
  Listed<T>().push_back(marker);
}

template <class T>
void Unlist(const T* marker) {
  std::erase(Listed<T>(), static_cast<const Component*>(marker));
}

Camera* MarkedCamera(const std::vector<Component*>& markers) {
  for (Component* m : markers) {
    if (!m->isActiveAndEnabled()) continue;
    if (Camera* c = m->gameObject()->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<Component*> Markers() {
  std::vector<Component*> out;
  for (T* t : FindObjectsOfType<T>()) out.push_back(t);
  return out;
}

// The phone camera's rays, with the clip planes of the app's AR camera when
// there is one.
View PhoneView(const ARCameraView& phone, const Camera* arCamera, int width, int height) {
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const Renderer::ViewPose fallback;
  const float nearPlane = arCamera ? arCamera->nearClipPlane : fallback.nearClipPlane;
  const float farPlane = arCamera ? arCamera->farClipPlane : fallback.farClipPlane;
  const Matrix4x4 projection = Matrix4x4::Perspective(phone.fieldOfView, aspect, nearPlane, farPlane);
  // As a camera's: the scene is left-handed, view space looks down -z.
  const Matrix4x4 worldToCamera =
      Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(phone.position, phone.rotation, Vector3::one()).inverse();
  return View(projection, worldToCamera, phone.position, phone.rotation * Vector3::forward(), width, height);
}

// The phone's world, drawn at the detail the app's terrains keep to, so
// that the quality setting costs the same as it did on the app's own scene.
std::vector<Renderer::TerrainTile> PhoneTiles(const ARCameraView& phone) {
  float pixelError = kInf;
  for (Terrain* t : FindObjectsOfType<Terrain>()) {
    if (t->isActiveAndEnabled() && t->terrainData) pixelError = std::min(pixelError, t->heightmapPixelError);
  }
  std::vector<Renderer::TerrainTile> tiles;
  tiles.reserve(phone.tiles.size());
  for (const ARCameraView::Tile& t : phone.tiles) {
    Renderer::TerrainTile tile{t.data, t.position};
    if (pixelError < kInf) tile.pixelError = pixelError;
    tiles.push_back(tile);
  }
  return tiles;
}

// The camera of the first active marker of kind T in scene order. The list
// of markers answers when at most one of them counts, as in every scene the
// app has; with several, the scene is walked for their order.
template <class T>
Camera* MarkedCamera() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  Camera* found = nullptr;
  int counted = 0;
  for (const Component* m : Listed<T>()) {
    if (!m->isActiveAndEnabled()) continue;
    const Scene* scene = m->gameObject()->scene();
    const auto& scenes = engine->scenes();
    if (std::none_of(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == scene; })) continue;
    Camera* c = m->gameObject()->GetComponent<Camera>();
    if (!c || !c->isActiveAndEnabled()) continue;
    found = c;
    if (++counted > 1) return MarkedCamera(Markers<T>());
  }
  return found;
}

bool SamePose(const View& a, const View& b) {
  return a.eye == b.eye && a.width == b.width && a.height == b.height &&
         a.viewProjection == b.viewProjection;
}

bool SameTiles(const std::vector<Renderer::TerrainTile>& a, const std::vector<Renderer::TerrainTile>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.data == y.data && x.position == y.position && x.pixelError == y.pixelError;
  });
}

struct PreRender {
  Ref<Camera> camera;
  std::function<void()> handler;
};

struct State {
  Texture2D screen;
  Texture2D scratch;  // the image passes' destination
  std::vector<float> depth;
  // The terrain camera's panorama sample per pixel; the normals are made
  // from them when asked for.
  std::vector<std::uint32_t> samplesSeen;
  std::vector<Vector3> normals;
  bool normalsMade = false;
  Panorama pano;
  std::vector<PreRender> preRender;
  // The camera image while the AR session stands switched off: the first one
  // drawn after it stopped, and the session run it belongs to.
  Texture2D heldCamera;
  int heldRun = -1;
  // The phone's camera that took the held frame, when the phone drew it.
  std::optional<ARCameraView> heldPhone;
  // The phone's last camera image and what it was drawn from: a phone held
  // still sees the same picture, which need not be marched again.
  Texture2D phoneImage;
  std::optional<View> phoneView;
  std::vector<Renderer::TerrainTile> phoneTiles;
  std::size_t phoneSamples = 0;
  bool requested = false;
  bool drawn = false;
  std::int64_t drawnFrame = -1;
  std::size_t terrainSamples = 0;
  Engine* installed = nullptr;
};

State& S() {
  static State state;
  return state;
}

void RunPreRender(Camera* camera);

void Install() {
  Engine* engine = Engine::Current();
  // An engine built where the last one stood has the same address but no
  // hook yet: it is joined afresh too.
  if (!engine || (engine == S().installed && engine->renderHook)) return;
  S().installed = engine;
  // The pictures kept so far belong to the engine before.
  S().drawn = false;
  S().heldCamera = Texture2D();
  S().heldRun = -1;
  engine->renderHook = [] {
    if (S().requested) {
      S().requested = false;
      Renderer::Render();
      return;
    }
    // A frame that draws no pixels still syncs its cameras, as on the phone,
    // where every frame renders: what the pre-render hooks hand on (the
    // field of view, the synced projection) is there for the next frame.
    Camera* imageCamera = MarkedCamera<CameraImageSource>();
    Camera* terrainCamera = MarkedCamera<TerrainDepthSource>();
    if (imageCamera) RunPreRender(imageCamera);
    if (terrainCamera && terrainCamera != imageCamera) RunPreRender(terrainCamera);
  };
}

void RunPreRender(Camera* camera) {
  std::erase_if(S().preRender, [](const PreRender& p) { return !p.camera; });
  // A handler may register another; the copy keeps the walk valid.
  const std::vector<PreRender> handlers = S().preRender;
  for (const PreRender& p : handlers) {
    if (p.camera.get() == camera) p.handler();
  }
  for (CameraHook* hook : camera->gameObject()->GetComponents<CameraHook>()) {
    if (hook->isActiveAndEnabled()) hook->OnPreRender();
  }
}

void RunImagePasses(GameObject* owner, State& s) {
  if (!owner) return;
  for (CameraHook* hook : owner->GetComponents<CameraHook>()) {
    if (!hook->isActiveAndEnabled()) continue;
    if (s.scratch.width() != s.screen.width() || s.scratch.height() != s.screen.height()) {
      s.scratch = Texture2D(s.screen.width(), s.screen.height());
    }
    if (hook->OnRenderImage(s.screen, s.scratch)) std::swap(s.screen, s.scratch);
  }
}

}  // namespace

// [SECTION] Markers, read-back and image passes -------------------------------

CameraImageSource::CameraImageSource() { List(this); }
CameraImageSource::CameraImageSource(const CameraImageSource& other) : Component(other) { List(this); }
CameraImageSource::~CameraImageSource() { Unlist(this); }
TerrainDepthSource::TerrainDepthSource() { List(this); }
TerrainDepthSource::TerrainDepthSource(const TerrainDepthSource& other) : Component(other) { List(this); }
TerrainDepthSource::~TerrainDepthSource() { Unlist(this); }

void Renderer::Attach() { Install(); }

void Renderer::RequestFrame() {
  Install();
  S().requested = true;
}

const Texture2D& Renderer::ReadScreen() {
  Install();
  State& s = S();
  const Engine* engine = Engine::Current();
  if (!s.drawn || (engine && engine->inEndOfFrame() && s.drawnFrame != engine->frameCount())) Render();
  return s.screen;
}

void Renderer::OnPreRender(Camera* camera, std::function<void()> handler) {
  Install();
  S().preRender.push_back({camera, std::move(handler)});
}

bool ImageEffect::OnRenderImage(const Texture2D& source, Texture2D& destination) {
  if (!material || !material->pass) return false;
  Graphics::Blit(source, destination, material);
  return true;
}

void Graphics::Blit(const Texture2D& source, Texture2D& destination, const Material* material) {
  if (destination.width() != source.width() || destination.height() != source.height()) {
    destination = Texture2D(source.width(), source.height());
  }
  if (!material || !material->pass) {
    destination.pixels() = source.pixels();
    return;
  }
  State& s = S();
  const std::size_t pixels = source.pixels().size();
  // A pass run outside a frame, or over another size, sees no terrain.
  if (s.depth.size() == pixels) {
    material->pass({source, s.depth, [] () -> const std::vector<Vector3>& { return Renderer::normals(); }, *material},
                   destination);
    return;
  }
  const std::vector<float> farDepth(pixels, kInf);
  const std::vector<Vector3> zeroNormals(pixels, Vector3::zero());
  material->pass({source, farDepth, [&zeroNormals]() -> const std::vector<Vector3>& { return zeroNormals; }, *material},
                 destination);
}

std::optional<ARCameraView> Renderer::HeldPhoneCamera() {
  const State& s = S();
  Engine* engine = Engine::Current();
  if (!engine || !ARSession::paused() || s.heldRun != ARSession::run()) {
    return std::nullopt;
  }
  return s.heldPhone;
}

const std::vector<float>& Renderer::depth() { return S().depth; }

std::size_t Renderer::terrainSamples() { return S().terrainSamples; }

const std::vector<Vector3>& Renderer::normals() {
  State& s = S();
  if (!s.normalsMade) {
    s.normalsMade = true;
    s.normals.resize(s.samplesSeen.size());
    const std::vector<Panorama::Sample>& samples = s.pano.samples;
    for (std::size_t i = 0; i < s.samplesSeen.size(); ++i) {
      const std::uint32_t id = s.samplesSeen[i];
      s.normals[i] = id == kSkyCell ? Vector3::zero() : samples[id].normal;
    }
  }
  return s.normals;
}

// [SECTION] Frame orchestration ----------------------------------------------

void Renderer::Render() {
  Install();
  State& s = S();
  const Engine* engine = Engine::Current();
  s.drawn = true;
  s.drawnFrame = engine ? engine->frameCount() : -1;

  const int w = Screen::width(), h = Screen::height();
  if (w <= 0 || h <= 0) {
    s.screen = Texture2D();
    s.depth.clear();
    s.samplesSeen.clear();
    s.normals.clear();
    s.normalsMade = true;
    return;
  }
  if (s.screen.width() != w || s.screen.height() != h) s.screen = Texture2D(w, h);
  const std::size_t pixels = static_cast<std::size_t>(w) * h;
  // Every pixel is written when a camera draws; otherwise nothing is seen.
  s.depth.resize(pixels);
  s.samplesSeen.resize(pixels);
  s.normalsMade = false;

  Camera* imageCamera = MarkedCamera<CameraImageSource>();
  Camera* terrainCamera = MarkedCamera<TerrainDepthSource>();
  if (!terrainCamera) terrainCamera = imageCamera;
  if (!terrainCamera) {
    std::fill(s.depth.begin(), s.depth.end(), kInf);
    std::fill(s.samplesSeen.begin(), s.samplesSeen.end(), kSkyCell);
  }
  if (imageCamera) RunPreRender(imageCamera);
  if (terrainCamera && terrainCamera != imageCamera) RunPreRender(terrainCamera);

  // A stopped session's camera shows the frame it stopped at; the terrain
  // camera, turned by hand, still sees the terrain afresh.
  Engine* current = Engine::Current();
  const bool still = current && ARSession::paused();
  const int run = still ? ARSession::run() : -1;
  const bool drawsCamera = imageCamera || (current && ARSession::knowsWorld());
  const bool held =
      still && drawsCamera && s.heldRun == run && s.heldCamera.width() == w && s.heldCamera.height() == h;
  if (!still) {
    s.heldCamera = Texture2D();
    s.heldRun = -1;
    s.heldPhone.reset();
  }

  World world;
  s.terrainSamples = 0;
  // The terrain camera's depth and normals, which the outline pass reads.
  const auto drawDepth = [&] {
    const View depthView(*terrainCamera);
    s.pano.Fit({&depthView});
    s.pano.March(world, depthView.eye);
    Resolve(depthView, s.pano, nullptr, &s.depth, &s.samplesSeen);
  };
  // The phone's own camera, when the device knows its world: the image is
  // what stands before the phone, whatever the app believes or has loaded.
  std::optional<ARCameraView> phone;
  if (current && !held) phone = ARSession::TrueCamera();
  if (held) {
    s.screen.pixels() = s.heldCamera.pixels();
    if (terrainCamera) drawDepth();
  } else if (phone) {
    const View view = PhoneView(*phone, imageCamera, w, h);
    std::vector<Renderer::TerrainTile> tiles = PhoneTiles(*phone);
    if (s.phoneView && SamePose(*s.phoneView, view) && SameTiles(s.phoneTiles, tiles)) {
      s.screen.pixels() = s.phoneImage.pixels();
    } else {
      World seen(tiles);
      s.pano.Fit({&view});
      // Nothing reads this march's distances: the depth is the app's own.
      s.phoneSamples = s.pano.March(seen, view.eye, false);
      Resolve(view, s.pano, &s.screen, nullptr, nullptr);
      s.phoneImage = s.screen;
      s.phoneView = view;
      s.phoneTiles = std::move(tiles);
    }
    s.terrainSamples = s.phoneSamples;
    if (still) {
      s.heldPhone = *phone;
      s.heldPhone->tiles.clear();
    }
    if (terrainCamera) drawDepth();
    if (still) {
      s.heldCamera = s.screen;
      s.heldRun = run;
    }
  } else if (imageCamera) {
    const View view(*imageCamera);
    s.pano.Fit({&view});
    const bool shared = terrainCamera == imageCamera || SamePose(view, View(*terrainCamera));
    s.terrainSamples = s.pano.March(world, view.eye);
    Resolve(view, s.pano, &s.screen, shared ? &s.depth : nullptr, shared ? &s.samplesSeen : nullptr);
    if (!shared) drawDepth();
    if (still) {
      s.heldCamera = s.screen;
      s.heldRun = run;
    }
  } else {
    s.screen.Fill({0, 0, 0, 255});
    if (terrainCamera) drawDepth();
  }

  GameObject* imageOwner = imageCamera ? imageCamera->gameObject() : nullptr;
  GameObject* terrainOwner = terrainCamera ? terrainCamera->gameObject() : nullptr;
  RunImagePasses(imageOwner, s);
  if (terrainOwner != imageOwner) RunImagePasses(terrainOwner, s);

  ui::DrawCanvases(s.screen);
}

Texture2D Renderer::RenderTerrain(const std::vector<TerrainTile>& tiles, const ViewPose& pose, int width,
                                   int height) {
  if (width <= 0 || height <= 0) return Texture2D();
  Texture2D image(width, height);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const Matrix4x4 projection =
      Matrix4x4::Perspective(pose.fieldOfView, aspect, pose.nearClipPlane, pose.farClipPlane);
  // As a camera's: the scene is left-handed, view space looks down -z.
  const Matrix4x4 worldToCamera =
      Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(pose.position, pose.rotation, Vector3::one()).inverse();
  const View view(projection, worldToCamera, pose.position, pose.rotation * Vector3::forward(), width, height);
  // A panorama of its own: the frame's depth and normals stay as they were.
  Panorama pano;
  World world(tiles);
  pano.Fit({&view});
  pano.March(world, view.eye, false);
  Resolve(view, pano, &image, nullptr, nullptr);
  return image;
}

}  // namespace orolume::platform
