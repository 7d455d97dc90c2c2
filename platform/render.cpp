/*
 * Draws frames in software: a view becomes a panorama of the ground by azimuth and slope, filled
 * by marching outwards over the heights, and each pixel then looks up its ray there. Render runs
 * the pre-render handlers first, because they may move the cameras, then fills colour, depth and
 * normals, runs the image passes and puts the UI on top. Buffers and handlers live in one static
 * State, which Blit reads too, so that passes see the depth of the frame in progress. RequestFrame
 * leaves the drawing to the engine's hook, while ReadScreen may draw at once.
 */
#include "platform/render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/engine.h"
#include "platform/screen.h"
#include "platform/terrain.h"
#include "platform/ui_draw.h"

namespace orolume::platform {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kPi = Mathf::kPI;
// Rays nearer the vertical than this (rise over run) all land in the top or
// bottom row; a steeper view is rare and only has to look plausible.
constexpr float kMaxTan = 20;
// The march starts this far out and never steps less; each step is at least
// this share of the distance so far, about a pixel's worth of ground.
constexpr float kMinStep = 1;
// At a run of 1000 the step is 8; below 125 the minimum of 1 takes over.
constexpr float kStepGrowth = 0.008f;
// Panorama cells, at most; a view this wide is drawn coarser.
constexpr std::size_t kMaxCells = std::size_t{6} << 20;
// No sample id reaches this: a sample takes at least one new cell, so ids stay below the number of
// cells, which Fit limits.
constexpr std::uint32_t kSkyCell = std::numeric_limits<std::uint32_t>::max();
// Distance at which haze hides two thirds of the ground's own colour.
constexpr float kHazeMetres = 25000;

// Points towards the sun, not along its light, since Shade takes its dot product with the surface
// normal directly.
const Vector3 kSun = Vector3(0.45f, 0.75f, -0.35f).normalized();
constexpr Color kZenith(0.24f, 0.45f, 0.82f);
constexpr Color kHorizon(0.78f, 0.85f, 0.93f);
constexpr Color kGround(0.34f, 0.42f, 0.27f);
constexpr float kAmbient = 0.35f;

// Good to some 1e-5 rad, far below a pixel, at a fraction of std::atan2's cost.
float FastAtan2(float y, float x) {
  // Folds the angle into the first octant, where the ratio is at most 1, and unfolds it by the
  // mirrorings below. For y = 1, x = -1 the polynomial gives about 0.785, and pi minus that is
  // 2.356.
  const float ax = std::fabs(x), ay = std::fabs(y);
  const float hi = std::max(ax, ay);
  // Both are zero for a vertical ray; any angle would do, but the division below would not.
  if (hi == 0) return 0;
  const float a = std::min(ax, ay) / hi;
  const float s = a * a;
  float r = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * a + a;
  if (ay > ax) r = kPi / 2 - r;
  if (x < 0) r = kPi - r;
  return y < 0 ? -r : r;
}

// The result lies in (-pi, pi]. Callers pass the difference of two FastAtan2 results, so one turn
// at most is added or taken off.
float WrapPi(float a) {
  while (a > kPi) a -= 2 * kPi;
  while (a <= -kPi) a += 2 * kPi;
  return a;
}

Color32 ToBytes(Color c) {
  // Clamping keeps the cast in range, and adding 0.5 rounds instead of truncating: 0.5 becomes
  // 128.
  auto b = [](float v) { return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), 255};
}

// The loaded tiles, placed where their objects stand.
class World {
 public:
  // Render builds a new World after the pre-render handlers, so tiles they add or move are
  // counted. The tiles point into the terrains' data and must not outlive it.
  World() {
    for (Terrain* t : FindObjectsOfType<Terrain>()) {
      if (!t->isActiveAndEnabled() || !t->terrainData || t->terrainData->resolution < 2) continue;
      const Vector3 o = t->transform()->position();
      const TerrainData& d = *t->terrainData;
      tiles_.push_back({&d, o.x, o.y, o.z, o.x + d.size, o.z + d.size});
      minX_ = std::min(minX_, o.x);
      minZ_ = std::min(minZ_, o.z);
      maxX_ = std::max(maxX_, o.x + d.size);
      maxZ_ = std::max(maxZ_, o.z + d.size);
      // Includes the height of the tile's base. March takes this as an upper bound on Height when
      // it stops early.
      maxHeight_ = std::max(maxHeight_, o.y + d.maxHeight());
    }
  }

  bool empty() const { return tiles_.empty(); }
  float maxHeight() const { return maxHeight_; }

  // -inf off every tile.
  float Height(float x, float z) {
    const Tile* t = TileAt(x, z);
    return t ? t->y0 + static_cast<float>(t->data->SurfaceHeight(x - t->x0, z - t->z0)) : -kInf;
  }

  Vector3 Normal(float x, float z) {
    const Tile* t = TileAt(x, z);
    if (!t) return Vector3::up();
    const double s = t->data->spacing();
    const double lx = x - t->x0, lz = z - t->z0;
    const TerrainData& d = *t->data;
    // Central differences, one spacing to either side. The slopes become the normal (-dx, 1, -dz):
    // a slope of 1 along x gives about (-0.71, 0.71, 0).
    const double dx = (d.SurfaceHeight(lx + s, lz) - d.SurfaceHeight(lx - s, lz)) / (2 * s);
    const double dz = (d.SurfaceHeight(lx, lz + s) - d.SurfaceHeight(lx, lz - s)) / (2 * s);
    return Vector3(static_cast<float>(-dx), 1, static_cast<float>(-dz)).normalized();
  }

  // Where a horizontal ray from (x, z) along (hx, hz) is over the tiles'
  // bounding box; empty when it misses.
  std::pair<float, float> Span(float x, float z, float hx, float hz) const {
    // Starting at 0 lets an eye inside the box begin at itself. A miss, or a box behind the eye,
    // ends with hi below lo.
    float lo = 0, hi = kInf;
    auto slab = [&](float p, float dir, float a, float b) {
      // Nearly parallel to this pair of sides, where dividing would blow up: the ray is between
      // them for good or never, and hi = -1 empties the span.
      if (std::fabs(dir) < 1e-9f) {
        if (p < a || p > b) hi = -1;
        return;
      }
      // From p = 5 with dir = -0.5 over 0..4, t0 = 10 and t1 = 2; swapped, the ray enters at 2 and
      // leaves at 10.
      float t0 = (a - p) / dir, t1 = (b - p) / dir;
      if (t0 > t1) std::swap(t0, t1);
      lo = std::max(lo, t0);
      hi = std::min(hi, t1);
    };
    slab(x, hx, minX_, maxX_);
    slab(z, hz, minZ_, maxZ_);
    return {lo, hi};
  }

 private:
  struct Tile {
    const TerrainData* data;
    float x0, y0, z0, x1, z1;
    bool Inside(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
  };

  // Tries the tile of the last hit first, since neighbouring steps of a march tend to share one.
  // Remembering it is why Height and Normal are not const.
  const Tile* TileAt(float x, float z) {
    if (last_ < tiles_.size() && tiles_[last_].Inside(x, z)) return &tiles_[last_];
    for (std::size_t k = 0; k < tiles_.size(); ++k) {
      if (tiles_[k].Inside(x, z)) {
        last_ = k;
        return &tiles_[k];
      }
    }
    return nullptr;
  }

  std::vector<Tile> tiles_;
  std::size_t last_ = 0;
  // Inside out until the first tile replaces them; March discards the span when there are no
  // tiles.
  float minX_ = kInf, minZ_ = kInf, maxX_ = -kInf, maxZ_ = -kInf;
  float maxHeight_ = -kInf;
};

// A camera's rays: the direction through normalised screen point (u, v), each
// in -1..1, is a + u·b + v·c, not unit length.
struct View {
  const Camera* camera;
  Matrix4x4 viewProjection;
  Vector3 eye, forward, a, b, c;
  int width, height;

  explicit View(const Camera& cam) : camera(&cam) {
    viewProjection = cam.projectionMatrix() * cam.worldToCameraMatrix();
    const Matrix4x4 inverse = viewProjection.inverse();
    eye = cam.transform()->position();
    forward = cam.transform()->forward();
    auto dir = [&](float u, float v) {
      // Subtracting eye * p.w instead of dividing by p.w keeps the direction linear in u and v, so
      // a, b and c reproduce every ray. It also copes with p.w = 0, a point at infinity.
      const Vector4 p = inverse * Vector4(u, v, 1, 1);
      return Vector3(p.x, p.y, p.z) - eye * p.w;
    };
    a = dir(0, 0);
    b = dir(1, 0) - a;
    c = dir(0, 1) - a;
    // The scale left in by not dividing can be negative, which would turn all rays backwards and
    // make Resolve's depths negative.
    if (Vector3::Dot(a, forward) < 0) {
      a = -a;
      b = -b;
      c = -c;
    }
    width = cam.pixelWidth();
    height = cam.pixelHeight();
  }

  Vector3 Ray(float u, float v) const { return a + b * u + c * v; }
  // Projects the point one step from the eye along the direction. Positive w rules out what lies
  // behind; the near and far planes are not tested.
  bool Sees(Vector3 direction) const {
    const Vector4 clip = viewProjection * Vector4(eye + direction, 1);
    return clip.w > 0 && std::fabs(clip.x) <= clip.w && std::fabs(clip.y) <= clip.w;
  }
};

// What the terrain looks like from one eye, by azimuth (columns) and by the
// rise over run of the ray (rows): each cell names the ground sample it sees,
// or the sky.
struct Panorama {
  struct Sample {
    float run;  // horizontal distance
    Vector3 normal;
  };
  // Column 0 starts at azimuth az0 + azMin and row 0 at slope tanMin, the lowest; dAz and dTan are
  // the sizes of a cell.
  float az0 = 0, azMin = 0, dAz = 1, tanMin = 0, dTan = 1;
  int cols = 0, rows = 0;
  std::vector<std::uint32_t> cells;  // column-major
  std::vector<Sample> samples;

  void Fit(const std::vector<const View*>& views) {
    const View& first = *views.front();
    // A view straight up or down has no azimuth at its centre, so the screen's upward direction
    // stands in.
    const Vector3 centre = std::hypot(first.a.x, first.a.z) > 1e-6f * first.a.magnitude() ? first.a : first.c;
    az0 = FastAtan2(centre.x, centre.z);
    float lo = kInf, hi = -kInf, tlo = kInf, thi = -kInf, pixel = kInf;
    bool allAround = false;
    constexpr int kEdgeSamples = 24;
    for (const View* v : views) {
      const Vector3 mid = v->a;
      // Roughly the angle of one pixel, the finest of all views and both axes: with b as long as a
      // and 1000 pixels across, 2 / 1000 = 0.002.
      pixel = std::min(pixel, std::min(v->b.magnitude() * 2 / static_cast<float>(v->width),
                                       v->c.magnitude() * 2 / static_cast<float>(v->height)) /
                                  mid.magnitude());
      // With a pole in view the azimuths go all the way round, and the steepest ray lies inside
      // the picture, where the edge samples below would miss it.
      if (v->Sees(Vector3::up())) {
        allAround = true;
        thi = kMaxTan;
      }
      if (v->Sees(Vector3::down())) {
        allAround = true;
        tlo = -kMaxTan;
      }
      for (int k = 0; k <= kEdgeSamples; ++k) {
        const float s = -1 + 2 * static_cast<float>(k) / kEdgeSamples;
        for (const Vector3 d : {v->Ray(s, -1), v->Ray(s, 1), v->Ray(-1, s), v->Ray(1, s)}) {
          const float run = std::hypot(d.x, d.z);
          const float rise = run > 0 ? Mathf::Clamp(d.y / run, -kMaxTan, kMaxTan) : (d.y > 0 ? kMaxTan : -kMaxTan);
          tlo = std::min(tlo, rise);
          thi = std::max(thi, rise);
          // Measured from the centre so that a view across the seam at pi stays one range: with
          // az0 = 3.1, an edge at -3.1 gives -6.2, wrapped to about 0.083.
          const float delta = WrapPi(FastAtan2(d.x, d.z) - az0);
          lo = std::min(lo, delta);
          hi = std::max(hi, delta);
        }
      }
    }
    // Edge samples can miss the extremes between them by a little.
    const float margin = 2 * pixel;
    // Close to a full turn, the margins could push the range past one and cover some azimuths
    // twice, so it becomes exactly one turn.
    if (allAround || hi - lo > 2 * kPi - 4 * margin) {
      lo = -kPi;
      hi = kPi;
    } else {
      lo -= margin;
      hi += margin;
    }
    tlo -= margin;
    thi += margin;
    cols = std::max(1, static_cast<int>(std::ceil((hi - lo) / pixel)));
    rows = std::max(1, static_cast<int>(std::ceil((thi - tlo) / pixel)));
    const double cells = static_cast<double>(cols) * rows;
    if (cells > kMaxCells) {
      // The square root shares the cut between both axes: 4096 by 4096 cells shrink by about 0.61
      // to 2508 by 2508.
      const double shrink = std::sqrt(kMaxCells / cells);
      cols = std::max(1, static_cast<int>(cols * shrink));
      rows = std::max(1, static_cast<int>(rows * shrink));
    }
    azMin = lo;
    // Taken from the final counts, so that the cells still cover the whole range after rounding or
    // shrinking.
    dAz = (hi - lo) / static_cast<float>(cols);
    tanMin = tlo;
    dTan = (thi - tlo) / static_cast<float>(rows);
  }

  // Front to back per column, keeping the highest row drawn so far.
  void March(World& world, Vector3 eye) {
    cells.resize(static_cast<std::size_t>(cols) * rows);
    samples.clear();
    const float maxHeight = world.maxHeight();
    for (int col = 0; col < cols; ++col) {
      std::uint32_t* column = cells.data() + static_cast<std::size_t>(col) * rows;
      const float az = az0 + azMin + (static_cast<float>(col) + 0.5f) * dAz;
      const float hx = std::sin(az), hz = std::cos(az);
      int top = 0;
      auto [enter, leave] = world.Span(eye.x, eye.z, hx, hz);
      // No tiles, or a ray along an edge of their box: nothing to march.
      if (world.empty() || !std::isfinite(enter)) leave = -1;
      for (float run = std::max(kMinStep, enter); run <= leave && top < rows;
           run += std::max(kMinStep, run * kStepGrowth)) {
        // Nothing further out can rise above the rows drawn so far.
        const float reach = maxHeight >= eye.y ? (maxHeight - eye.y) / run : 0.0f;
        // With all ground below the eye the bound is 0, not the quotient: that is negative and
        // climbs towards 0 with distance, so it would end the march too soon.
        if (reach < tanMin + static_cast<float>(top) * dTan) break;
        const float x = eye.x + hx * run, z = eye.z + hz * run;
        const float h = world.Height(x, z);
        // A gap between tiles; there may be ground beyond it.
        if (h == -kInf) continue;
        const float row = std::floor(((h - eye.y) / run - tanMin) / dTan);
        // Hidden behind nearer ground. With tanMin = -0.5 and dTan = 0.001, a slope of 0.0505
        // falls in row 550; if top is 540, rows 540 to 550 take this sample and top becomes 551.
        if (row < static_cast<float>(top)) continue;
        // Compared as floats first, because converting a row beyond int's range is undefined.
        const int last = row >= static_cast<float>(rows) ? rows - 1 : static_cast<int>(row);
        const auto id = static_cast<std::uint32_t>(samples.size());
        samples.push_back({run, world.Normal(x, z)});
        std::fill(column + top, column + last + 1, id);
        top = last + 1;
      }
      // The rest of the column is sky. This must be written even when nothing was marched, as
      // cells keeps the values of the panorama before.
      std::fill(column + top, column + rows, kSkyCell);
    }
  }

  // Takes a direction of any length, with run its horizontal length. Clamping sends rays just
  // outside the range to the border cells. The result is valid until the next March clears the
  // samples.
  const Sample* Lookup(Vector3 d, float run) const {
    const float delta = WrapPi(FastAtan2(d.x, d.z) - az0) - azMin;
    const int col = Mathf::Clamp(static_cast<int>(delta / dAz), 0, cols - 1);
    const float rise = run > 0 ? d.y / run : (d.y > 0 ? kMaxTan : -kMaxTan);
    const float r = (rise - tanMin) / dTan;
    const int row = r <= 0 ? 0 : (r >= static_cast<float>(rows) ? rows - 1 : static_cast<int>(r));
    const std::uint32_t id = cells[static_cast<std::size_t>(col) * rows + row];
    return id == kSkyCell ? nullptr : &samples[id];
  }
};

Color Shade(const Panorama::Sample* s, Vector3 d, float run) {
  const float length = d.magnitude();
  const float sinElevation = length > 0 ? d.y / length : 0;
  // The weight reaches 1 at a sine of 0.4, about 24 degrees above the horizon.
  const Color sky = Color::Lerp(kHorizon, kZenith, sinElevation * 2.5f);
  if (!s) return sky;
  const float light = kAmbient + (1 - kAmbient) * std::max(0.0f, Vector3::Dot(s->normal, kSun));
  const Color lit(kGround.r * light, kGround.g * light, kGround.b * light);
  // Turns the horizontal distance into the one along the ray: a sample at 100 seen along a d of
  // length 5 and run 4 is 125 away.
  const float distance = run > 0 ? s->run * length / run : 0;
  return Color::Lerp(lit, kHorizon, 1 - std::exp(-distance / kHazeMetres));
}

// Draws the camera image into `image` and/or the depth and normals, for views
// that share one eye.
void Resolve(const View& view, const Panorama& pano, Texture2D* image, std::vector<float>* depth,
             std::vector<Vector3>* normals) {
  const int w = view.width, h = view.height;
  const float du = 2.0f / static_cast<float>(w), dv = 2.0f / static_cast<float>(h);
  for (int y = 0; y < h; ++y) {
    // Rays go through pixel centres, bottom row first: for h = 4, v is -0.75, -0.25, 0.25 and
    // 0.75.
    const float v = (static_cast<float>(y) + 0.5f) * dv - 1;
    const Vector3 rowStart = view.a + view.c * v;
    const std::size_t base = static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      const Vector3 d = rowStart + view.b * ((static_cast<float>(x) + 0.5f) * du - 1);
      const float run = std::sqrt(d.x * d.x + d.z * d.z);
      const Panorama::Sample* s = pano.Lookup(d, run);
      if (image) image->pixels()[base + x] = ToBytes(Shade(s, d, run));
      // Depth is measured along the camera's forward axis, not along the ray, and is infinite for
      // sky. Whoever passes depth must pass normals too, both already sized to one entry per
      // pixel.
      if (depth) {
        (*depth)[base + x] = s && run > 0 ? s->run * Vector3::Dot(d, view.forward) / run : kInf;
        (*normals)[base + x] = s ? s->normal : Vector3::zero();
      }
    }
  }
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

// Compared exactly: a tiny difference only costs a second panorama, while a false match would pair
// the depth with the wrong view.
bool SamePose(const View& a, const View& b) {
  return a.eye == b.eye && a.width == b.width && a.height == b.height &&
         a.viewProjection == b.viewProjection;
}

struct PreRender {
  Ref<Camera> camera;
  std::function<void()> handler;
};

struct State {
  Texture2D screen;
  Texture2D scratch;  // the image passes' destination
  std::vector<float> depth;
  std::vector<Vector3> normals;
  Panorama pano;
  std::vector<PreRender> preRender;
  bool requested = false;
  bool drawn = false;
  std::int64_t drawnFrame = -1;
  Engine* installed = nullptr;
};

State& S() {
  static State state;
  return state;
}

// Sets the hook once per engine. RequestFrame, ReadScreen, OnPreRender and Render all call this,
// so a new engine gets its hook at the next use.
void Install() {
  Engine* engine = Engine::Current();
  if (!engine || engine == S().installed) return;
  S().installed = engine;
  engine->renderHook = [] {
    if (!S().requested) return;
    // Cleared before drawing, so that a request made during Render counts for the next phase.
    S().requested = false;
    Renderer::Render();
  };
}

void RunPreRender(Camera* camera) {
  std::erase_if(S().preRender, [](const PreRender& p) { return !p.camera; });
  // A handler may register another; the copy keeps the walk valid.
  const std::vector<PreRender> handlers = S().preRender;
  for (const PreRender& p : handlers) {
    if (p.camera.get() == camera) p.handler();
  }
  // Hooks on the camera's object run after the registered handlers and so have the last word on
  // its pose.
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
    // A pass reads screen and writes scratch; swapping hands its result to the next pass. One that
    // returns false leaves the screen as it was. Scratch starts with old contents, so a pass that
    // returns true has to write every pixel.
    if (hook->OnRenderImage(s.screen, s.scratch)) std::swap(s.screen, s.scratch);
  }
}

}  // namespace

void Renderer::RequestFrame() {
  Install();
  S().requested = true;
}

const Texture2D& Renderer::ReadScreen() {
  Install();
  State& s = S();
  const Engine* engine = Engine::Current();
  // The frame number keeps repeated reads at the end of one frame from drawing it again. At other
  // times the last image is returned, however old.
  if (!s.drawn || (engine && engine->inEndOfFrame() && s.drawnFrame != engine->frameCount())) Render();
  return s.screen;
}

// A handler stays until its camera is destroyed; registering it twice runs it twice.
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
  const bool fits = s.depth.size() == pixels && s.normals.size() == pixels;
  std::vector<float> farDepth;
  std::vector<Vector3> zeroNormals;
  if (!fits) {
    // The same values Resolve writes for sky.
    farDepth.assign(pixels, kInf);
    zeroNormals.assign(pixels, Vector3::zero());
  }
  material->pass({source, fits ? s.depth : farDepth, fits ? s.normals : zeroNormals, *material}, destination);
}

const std::vector<float>& Renderer::depth() { return S().depth; }
const std::vector<Vector3>& Renderer::normals() { return S().normals; }

void Renderer::Render() {
  Install();
  State& s = S();
  const Engine* engine = Engine::Current();
  // Set before any drawing, so that a handler or pass calling ReadScreen gets the unfinished
  // screen instead of starting Render again.
  s.drawn = true;
  s.drawnFrame = engine ? engine->frameCount() : -1;

  const int w = Screen::width(), h = Screen::height();
  if (w <= 0 || h <= 0) {
    s.screen = Texture2D();
    s.depth.clear();
    s.normals.clear();
    return;
  }
  if (s.screen.width() != w || s.screen.height() != h) s.screen = Texture2D(w, h);
  const std::size_t pixels = static_cast<std::size_t>(w) * h;
  // Sky everywhere to begin with, so that passes find one entry per pixel even when there is no
  // camera.
  s.depth.assign(pixels, kInf);
  s.normals.assign(pixels, Vector3::zero());

  Camera* imageCamera = MarkedCamera(Markers<CameraImageSource>());
  Camera* terrainCamera = MarkedCamera(Markers<TerrainDepthSource>());
  if (!terrainCamera) terrainCamera = imageCamera;
  // Both cameras' handlers run before any View is built, as a View copies pose and projection. A
  // camera in both roles runs them once.
  if (imageCamera) RunPreRender(imageCamera);
  if (terrainCamera && terrainCamera != imageCamera) RunPreRender(terrainCamera);

  World world;
  if (imageCamera) {
    const View view(*imageCamera);
    s.pano.Fit({&view});
    s.pano.March(world, view.eye);
    // When both cameras see the same, one walk over the pixels fills colour, depth and normals.
    const bool shared = terrainCamera == imageCamera || SamePose(view, View(*terrainCamera));
    Resolve(view, s.pano, &s.screen, shared ? &s.depth : nullptr, shared ? &s.normals : nullptr);
    if (!shared) {
      const View depthView(*terrainCamera);
      // This overwrites the panorama, so the image must be resolved by now.
      s.pano.Fit({&depthView});
      s.pano.March(world, depthView.eye);
      Resolve(depthView, s.pano, nullptr, &s.depth, &s.normals);
    }
  } else {
    s.screen.Fill({0, 0, 0, 255});
    if (terrainCamera) {
      const View depthView(*terrainCamera);
      s.pano.Fit({&depthView});
      s.pano.March(world, depthView.eye);
      Resolve(depthView, s.pano, nullptr, &s.depth, &s.normals);
    }
  }

  GameObject* imageOwner = imageCamera ? imageCamera->gameObject() : nullptr;
  GameObject* terrainOwner = terrainCamera ? terrainCamera->gameObject() : nullptr;
  RunImagePasses(imageOwner, s);
  // These passes work on the result of the image camera's; an object holding both cameras runs its
  // passes once.
  if (terrainOwner != imageOwner) RunImagePasses(terrainOwner, s);

  // Last, so that the image passes leave the UI alone.
  ui::DrawCanvases(s.screen);
}

}  // namespace orolume::platform
