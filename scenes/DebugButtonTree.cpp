// The developer overlay's scene objects, over the whole interface:
//
//   DebugCanvas          the overlay's alpha group and its code
//     Content            a block at the left, sized in density units
//       Backing          a dark block behind the texts, shown with them
//       Info             a caption
//       Status           the location service's status block
//       FPS              its frame-rate line
//       AdInfo           the advert's status
//       TakePicture      screenshot without interface and outlines
//       TakePicture2     screenshot without the overlay
//       ResetAR          starts the AR session over
#include "scenes/DebugButtonTree.h"

#include <algorithm>

#include "frame/UI.h"
#include "platform/render/material.h"
#include "platform/services/screen.h"
#include "platform/ui/controls.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "startup/Advertisement.h"
#include "startup/DebugButton.h"
#include "view/control/Controller.h"
#include "view/geo/GPS.h"

namespace orolume::scenes {

using namespace platform;

namespace {

// The block's design, in density units.
constexpr float kWidth = 200;
constexpr float kMargin = 6;      // around the block and between its parts
constexpr float kLine = 16;       // one line of text
constexpr int kFontSize = 10;
constexpr int kButtonFontSize = 9;
constexpr float kButtonHeight = 34;
constexpr float kTopShare = 0.86f;  // the block's top, of the screen's height: under the header and the strip
const Color kBacking{0, 0, 0, 0.7f};
const Color kButtonColor{0.16f, 0.42f, 0.78f, 0.92f};
const Color kTextColor{1, 1, 1, 1};
const Color kFpsColor{0.55f, 1, 0.55f, 1};

const char* const kCaption = "Developer overlay: three fingers hide it";
// Until the advert reports.
const char* const kNoAdvertStatus = "Ad: no status yet";

// Scales the block by the screen's density, small enough to stay on the
// screen whichever way it is held: the overlay itself is not turned.
class DebugScale : public Component {
 public:
  float height = 0;  // density units

  void Update() override {
    const float margin = kMargin * UI::dpiScale;
    const float across = (static_cast<float>(Screen::width()) - 2 * margin) / kWidth;
    const float down = height > 0 ? (static_cast<float>(Screen::height()) * kTopShare - margin) / height : across;
    const float s = std::max(0.0f, std::min({UI::dpiScale, across, down}));
    if (s == applied_) return;
    applied_ = s;
    transform()->SetLocalScale({s, s, 1});
  }

 private:
  float applied_ = -1;
};

// The dark block shows while the text it stands behind does.
class DebugBacking : public Component {
 public:
  Ref<Image> image;
  Ref<GameObject> with;

  void Update() override {
    if (image && with) image->SetEnabled(with->activeSelf());
  }
};

// A box hanging from the block's top-left corner, `top` units down.
GameObject* At(const char* name, GameObject* content, float left, float top, float width, float height) {
  GameObject* g = Box(name, content, {0, 1}, {width, height});
  Rect(g)->anchoredPosition = {left, -top};
  return g;
}

Text* StatusText(const char* name, GameObject* content, float top, int lines, const char* initial, Color color) {
  GameObject* g = At(name, content, kMargin, top, kWidth - 2 * kMargin, kLine * static_cast<float>(lines));
  Text* t = AddText(g, initial, kFontSize, color, TextAnchor::UpperLeft);
  t->wrap = true;
  return t;
}

Button* DebugAction(const char* name, GameObject* content, int index, float top, const char* label) {
  const float width = (kWidth - 4 * kMargin) / 3;
  GameObject* g = At(name, content, kMargin + static_cast<float>(index) * (width + kMargin), top, width, kButtonHeight);
  AddFill(g, kButtonColor, true);
  Button* button = g->AddComponent<Button>();
  AddText(Panel("Label", g), label, kButtonFontSize, kTextColor);
  return button;
}

}  // namespace

DebugButton* BuildDebugButtonTree(GameObject* canvas, Controller* controller, std::shared_ptr<Material> outlineMaterial,
                               Component* arSession, GPS* gps, Advertisement* advert) {
  GameObject* root = Panel("DebugCanvas", canvas);
  auto* group = root->AddComponent<CanvasGroup>();
  DebugButton* debug = root->AddComponent<DebugButton>();

  GameObject* content = Box("Content", root, {0, kTopShare}, {kWidth, 0});
  Rect(content)->pivot = {0, 1};
  auto* scale = content->AddComponent<DebugScale>();
  GameObject* backing = Panel("Backing", content);
  auto* backingImage = AddFill(backing, kBacking);

  float top = kMargin;
  debug->info = StatusText("Info", content, top, 1, kCaption, kTextColor);
  top += kLine;
  // The location service writes six lines: position, GPS and terrain
  // altitudes, view height, AR state and the reason it does not track.
  debug->text = StatusText("Status", content, top, 6, "", kTextColor);
  top += 6 * kLine;
  debug->fps = StatusText("FPS", content, top, 1, "", kFpsColor);
  top += kLine;
  debug->adInfo = StatusText("AdInfo", content, top, 2, kNoAdvertStatus, kTextColor);
  top += 2 * kLine + kMargin;
  debug->takePictureButton = DebugAction("TakePicture", content, 0, top, "Screenshot\nno UI");
  debug->takePictureButton2 = DebugAction("TakePicture2", content, 1, top, "Screenshot\nno overlay");
  debug->resetButton = DebugAction("ResetAR", content, 2, top, "Reset AR");
  top += kButtonHeight + kMargin;
  Rect(content)->sizeDelta = {kWidth, top};
  scale->height = top;

  auto* follow = backing->AddComponent<DebugBacking>();
  follow->image = backingImage;
  follow->with = debug->info->gameObject();

  debug->controller = controller;
  debug->canvas = canvas->GetComponent<CanvasGroup>();
  debug->debugCanvas = group;
  debug->postprocessMaterial = std::move(outlineMaterial);
  debug->arSession = arSession;
  if (gps) {
    gps->text = debug->text;
    gps->fps = debug->fps;
  }
  // The banner advert writes its status into the overlay's advert line.
  if (advert) advert->info = debug->adInfo;
  return debug;
}

}  // namespace orolume::scenes
