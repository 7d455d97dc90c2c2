#include "startup/TrackingInfo.h"

#include <string_view>
#include <vector>

#include "frame/Timeout.h"
#include "frame/UI.h"
#include "platform/core/utf8.h"
#include "platform/services/ar.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_text.h"
#include "startup/Tracking.h"
#include "view/control/InfoPanel.h"
#include "view/geo/GPS.h"

namespace orolume {

using namespace platform;

namespace {

constexpr float kResetDelaySeconds = 0.4f;
constexpr float kPressedAlpha = 0.75f;

bool IsTrackingWarning(int warningType) {
  return warningType >= Tracking::kExcessiveMotion && warningType <= Tracking::kTrackingLost;
}

constexpr std::string_view kOpenTag = "<size=";
constexpr std::string_view kCloseTag = "</size>";
// Marks that may not begin a line.
constexpr std::u32string_view kClosingMarks = U"，。、；：！？）」』";

bool IsWordByte(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// One character or Latin word of a text, with the size tags around it.
struct Atom {
  std::size_t begin;
  std::size_t end;
  bool breakBefore;  // a line may begin with it
};

std::vector<Atom> Atoms(std::string_view s) {
  std::vector<Atom> atoms;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t begin = i;
    while (s.substr(i).starts_with(kOpenTag)) {
      const std::size_t close = s.find('>', i);
      if (close == std::string_view::npos) break;
      i = close + 1;
    }
    if (i >= s.size()) {
      atoms.push_back({begin, i, false});
      break;
    }
    char32_t first = 0;
    if (IsWordByte(s[i])) {
      first = static_cast<char32_t>(s[i]);
      while (i < s.size() && IsWordByte(s[i])) ++i;
    } else {
      first = NextCodepoint(s, i);
    }
    while (s.substr(i).starts_with(kCloseTag)) i += kCloseTag.size();
    const bool breakBefore = first != U' ' && kClosingMarks.find(first) == std::u32string_view::npos;
    atoms.push_back({begin, i, breakBefore});
  }
  return atoms;
}

}  // namespace

std::string TrackingInfo::BreakLines(std::string_view richText, Font& font, int fontSize, float lineSpacing,
                                     float width) {
  const std::vector<Atom> atoms = Atoms(richText);
  std::string out;
  std::size_t lineStart = 0;
  for (std::size_t j = 1; j < atoms.size(); ++j) {
    const std::string_view line = richText.substr(atoms[lineStart].begin, atoms[j].end - atoms[lineStart].begin);
    if (MeasureText(font, line, fontSize, lineSpacing).width <= width) continue;
    std::size_t k = j;
    while (k > lineStart && !atoms[k].breakBefore) --k;
    // A line with no place to break stays too long.
    if (k == lineStart) continue;
    out.append(richText.substr(atoms[lineStart].begin, atoms[k].begin - atoms[lineStart].begin));
    out.push_back('\n');
    lineStart = k;
  }
  if (!atoms.empty()) out.append(richText.substr(atoms[lineStart].begin));
  return out;
}

const char* TrackingInfo::HelpText(int warningType) {
  switch (warningType) {
    case Tracking::kPoorAccuracy:
      return "目<size=1> </size>前<size=1> </size> <size=1> </size>GPS<size=1> </size> <size=1> </size>座<size=1> "
             "</size>標<size=1> </size>的<size=1> </size>精<size=1> </size>準<size=1> </size>度<size=1> </size>過<size=1> "
             "</size>低<size=1> </size>，<size=1> </size>請<size=1> </size>確<size=1> </size>認<size=1> </size>是<size=1> "
             "</size>否<size=1> </size>於<size=1> </size>室<size=1> </size>外<size=1> </size>無<size=1> </size>遮<size=1> "
             "</size>蔽<size=1> </size>物<size=1> </size>下<size=1> </size>使<size=1> </size>用<size=1> </size>。";
    case Tracking::kExcessiveMotion:
      return "當景物變化過快時，無法判定手機轉動角度，請放慢手機移動速度，並且不要在行進的車輛中使用。";
    case Tracking::kInsufficientLight:
      return "在光線過暗的情況下無法判定手機轉動角度，請在光線充足的地方使用，並檢察鏡頭是否被遮住。";
    case Tracking::kInsufficientFeatures:
      return "鏡頭畫面沒有足夠的紋理可以判定手機轉動角度，請嘗試將鏡頭轉向其他方向，避開純色的牆面或視線不佳的濃霧。";
    case Tracking::kTrackingLost:
      return "本程式採用圖像辨識來判定手機轉動角度，請嘗試將鏡頭朝向其他方位，並緩慢移動手機，盡可能讓畫面呈現清楚的影像。";
    case Tracking::kLocationOff:
      return "請<size=1> </size>開<size=1> </size>啟<size=1> </size>手<size=1> </size>機<size=1> </size>的<size=1> "
             "</size> <size=1> </size>GPS<size=1> </size> <size=1> </size>定<size=1> </size>位<size=1> </size>服<size=1> "
             "</size>務<size=1> </size>，<size=1> </size>才<size=1> </size>能<size=1> </size>取<size=1> </size>得<size=1> "
             "</size>目<size=1> </size>前<size=1> </size>的<size=1> </size>位<size=1> </size>置<size=1> </size>。";
  }
  return "";
}

// ---- creation ----------------------------------------------------------------

void TrackingInfo::Start() {
  if (button) button->parent = this;
  if (maskButton) maskButton->parent = this;
  Window::Start();
}

// ---- operations -----------------------------------------------------------------

void TrackingInfo::Open() {
  if (open) return;
  openType = Tracking::type;
  // Set only here: the panel keeps explaining the warning it opened for.
  const char* help = HelpText(openType);
  if (text && *help) {
    help_ = help;
    text->text = help_;
    broken_.clear();
  }
  Window::Open();
}

void TrackingInfo::Layout() {
  Window::Layout();
  BreakHelp();
}

void TrackingInfo::BreakHelp() {
  if (!text || help_.empty()) return;
  // The text's width, as the panel's layout gave it in the last layout pass.
  const float width = text->rectTransform()->rect().width;
  if (!(width > 0) || (width == brokenWidth_ && text->text == broken_)) return;
  std::shared_ptr<Font> font = text->font ? text->font : Font::Default();
  broken_ = BreakLines(help_, *font, text->fontSize, text->lineSpacing, width);
  brokenWidth_ = width;
  text->text = broken_;
}

void TrackingInfo::CloseBar() { CloseBar(Tracking::type); }

void TrackingInfo::CloseBar(int warningType) {
  // The banner is left to the next watch, which finds the warning disarmed.
  if (warningType == Tracking::kPoorAccuracy) {
    if (InfoPanel::outOfAccuracy) Tracking::canCheckGPS = false;
  } else if (warningType == Tracking::kLocationOff) {
    if (!GPS::IsEnabledByUser(false)) Tracking::canCheckGPSEnabled = false;
  } else if (IsTrackingWarning(warningType)) {
    if (ARSession::state() == kArSessionTracking) return;
    Tracking::canCheckTracking = false;
    Timeout::Set([] { ARSession::Reset(); }, kResetDelaySeconds);
  }
}

void TrackingInfo::Confirm(bool closeBar) {
  if (closeBar) {
    // The panel's own warning, not the banner's current one: the type may have changed while it was open.
    CloseBar(openType);
    Close(false);
    return;
  }
  Close(Tracking::type != Tracking::kPoorAccuracy && Tracking::type != Tracking::kLocationOff &&
        ARSession::state() != kArSessionTracking);
}

void TrackingInfo::Close(bool resetAR) {
  if (!open) return;
  Window::Close();
  // The window's closing tween ends by deactivating the panel; the reset
  // comes first, once the panel has faded out.
  if (resetAR) {
    tween.OnComplete([this] {
      ARSession::Reset();
      gameObject()->SetActive(false);
    });
  }
}

// ---- buttons ------------------------------------------------------------------

void RestartButton::Start() {
  // The dim mask gives up its tap when the finger wanders.
  if (!group) canDrag = false;
}

void RestartButton::OnPress() {
  if (group) group->alpha = kPressedAlpha;
}

void RestartButton::OnRelease() {
  if (group) group->alpha = 1;
}

void RestartButton::OnClick() {
  if (!parent) return;
  if (group) {
    parent->Confirm(true);
    return;
  }
  Ref<TrackingInfo> window = parent;
  UI::IsClick([window] {
    if (window) window->Confirm(false);
  });
}

}  // namespace orolume
