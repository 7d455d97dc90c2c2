// The frozen view's scene objects: the header's freeze button with its two
// icons, and the square over the view where the freeze and resume hints grow.
#include "scenes/LockingTree.h"

#include <utility>

#include "frame/UI.h"
#include "platform/ui/icon.h"
#include "scenes/Builder.h"
#include "view/control/Compass.h"
#include "view/control/Locking.h"
#include "view/control/LockingButton.h"
#include "view/control/LockingHint.h"

namespace orolume::scenes {

using namespace platform;

namespace {

const Color kBarColor{0.05f, 0.07f, 0.1f, 0.55f};
const Color kHintBack{0, 0, 0, 0.45f};
// Of the button, the share that the glyph leaves free.
constexpr float kGlyphInset = 0.22f;

// Pause while live, on the bar's dark disc; play while frozen, on the theme colour.
GameObject* ButtonIcon(const char* name, GameObject* pivot, Color disc, IconName sign) {
  GameObject* icon = Panel(name, pivot);
  auto* back = icon->AddComponent<Image>();
  back->sprite = RoundSprite(std::string(name) + "Disc", 128, 128, Color::white());
  back->color = disc;
  back->raycastTarget = false;
  GameObject* glyphNode = Panel("Glyph", icon);
  Rect(glyphNode)->anchorMin = {kGlyphInset, kGlyphInset};
  Rect(glyphNode)->anchorMax = {1 - kGlyphInset, 1 - kGlyphInset};
  auto* glyph = glyphNode->AddComponent<Icon>();
  glyph->name = sign;
  glyph->raycastTarget = false;
  return icon;
}

GameObject* HintTemplate(const char* name, GameObject* square, Color disc, IconName sign) {
  GameObject* hint = Inactive(Panel(name, square));
  Rect(hint)->pivot = {0.5f, 0.5f};
  auto* group = hint->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  auto* back = hint->AddComponent<Image>();
  back->sprite = RoundSprite(std::string(name) + "Disc", 128, 128, Color::white());
  back->color = disc;
  back->raycastTarget = false;
  GameObject* glyphNode = Panel("Glyph", hint);
  Rect(glyphNode)->anchorMin = {kGlyphInset, kGlyphInset};
  Rect(glyphNode)->anchorMax = {1 - kGlyphInset, 1 - kGlyphInset};
  auto* glyph = glyphNode->AddComponent<Icon>();
  glyph->name = sign;
  glyph->raycastTarget = false;
  auto* life = hint->AddComponent<LockingHint>();
  life->rect = Rect(hint);
  life->group = group;
  return hint;
}

}  // namespace

Locking* BuildLockingTree(RectTransform* button, CanvasGroup* canvas, Component* postprocessed,
                      ARSessionComponent* arSession, Transform* arCamera, Compass* compass,
                      std::shared_ptr<Material> postprocessMaterial) {
  GameObject* buttonObject = button->gameObject();
  // Clear but hit: the whole square takes the tap.
  buttonObject->AddComponent<Image>()->color = Color(0, 0, 0, 0);
  GameObject* pivot = Panel("Pivot", buttonObject);
  Rect(pivot)->pivot = {0.5f, 0.5f};
  GameObject* pause = ButtonIcon("Pause", pivot, kBarColor, IconName::Pause);
  GameObject* play = Inactive(ButtonIcon("Play", pivot, UI::themeColor, IconName::Play));
  auto* click = buttonObject->AddComponent<LockingButton>();
  click->pivot = pivot->transform();

  // The square's size follows the screen; the hints fill it.
  GameObject* square = Box("LockingHints", canvas->gameObject(), {0.5f, 0.5f}, {0, 0});
  Rect(square)->pivot = {0.5f, 0.5f};
  Locking* locking = square->AddComponent<Locking>();
  locking->postprocessMaterial = std::move(postprocessMaterial);
  locking->arSession = arSession;
  locking->canvas = canvas;
  locking->postprocessed = postprocessed;
  locking->arCamera = arCamera;
  locking->compass = compass;
  locking->locking = buttonObject;
  locking->play = play;
  locking->pause = pause;
  locking->pauseHint = HintTemplate("PauseHint", square, kHintBack, IconName::Pause);
  locking->playHint = HintTemplate("PlayHint", square, UI::themeColor, IconName::Play);
  click->locking = locking;
  return locking;
}

}  // namespace orolume::scenes
