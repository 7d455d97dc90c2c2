/*
 * Shows the selected peak's record in a panel, scales and fades that panel in and out, and copies
 * its name or coordinates. Update waits until the rows have a height, then refits the panel if the
 * screen changed, resizes the rows if their height changed and rewrites the distance. Layout
 * scales the root while the open tween scales the panel inside it, so neither overwrites the
 * other. Three separate rates, each with its own tween, drive the panel and the two row
 * highlights.
 */
#include "view/peaks/Detail.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "frame/Timeout.h"
#include "frame/UI.h"
#include "platform/core/text.h"
#include "platform/services/android.h"
#include "platform/services/clipboard.h"

namespace orolume {

using namespace platform;

namespace {

constexpr float kOpenSeconds = 0.3f;
constexpr float kCloseSeconds = 0.4f;
constexpr float kReleaseSeconds = 1;
constexpr float kPressAlpha = 1.0f / 15;  // 17/255
constexpr float kSideMargin = 10;         // density units kept free around the panel
constexpr float kIndent = 20;             // panel units before the icon's own room
constexpr float kIndentPerHeight = 1.5f;  // the icon and the gap after it, in row heights
constexpr float kClipboardDelaySeconds = 0.3f;
constexpr float kMetresPerKm = 1000;

// These indices address item, title and icon alike, so the rows in the scene must stand in this
// order.
constexpr int kAltitudeRow = 0;
constexpr int kDistanceRow = 1;
constexpr int kListRow = 2;
constexpr int kGpsRow = 3;

constexpr const char* kToastClass = "android.widget.Toast";

// The colour comes in by value, so the caller's base colour keeps its own alpha and only the image
// changes.
void SetAlpha(Image* image, Color color, float alpha) {
  if (!image) return;
  color.a = alpha;
  image->color = color;
}

void SetText(const Ref<Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

// The row list is filled by the scene and may be shorter than four, hence the bounds check; title
// has a fixed size and needs none.
void SetRowActive(const std::vector<Ref<HorizontalLayoutGroup>>& item, int row, bool active) {
  if (static_cast<std::size_t>(row) < item.size() && item[static_cast<std::size_t>(row)]) {
    item[static_cast<std::size_t>(row)]->gameObject()->SetActive(active);
  }
}

}  // namespace

void Detail::Start() {
  rect = dynamic_cast<RectTransform*>(transform());
  // The smaller count keeps the index inside the fixed title and icon arrays as well as the
  // scene's list.
  const std::size_t rows = std::min(item.size(), title.size());
  for (std::size_t i = 0; i < rows; ++i) {
    if (!item[i]) continue;
    if (Transform* t = item[i]->transform()->Find("Title")) title[i] = t->gameObject()->GetComponent<Text>();
    if (Transform* t = item[i]->transform()->Find("Icon")) icon[i] = dynamic_cast<RectTransform*>(t);
  }
  // The colour must be read before the reset, which writes it back to the image with alpha 0.
  if (peakNameImage) peakNameColor = peakNameImage->color;
  ResetNameItem();
  if (gpsImage) gpsColor = gpsImage->color;
  ResetGpsItem();
  if (panelGroup) panelGroup->alpha = 0;
}

void Detail::Update() {
  if (!title[kAltitudeRow]) return;
  // Until the layout has sized the rows, nothing here has its measures.
  const float h = title[kAltitudeRow]->rectTransform()->rect().height;
  if (!(h > 0)) return;
  Layout();
  if (h != size) RowMetrics(h);
  GetDistance();
}

void Detail::Layout() {
  if (!panel) return;
  const Rect design = panel->rect();
  // The stored values start at -1 and INT_MIN, so the first call gets past this test.
  if (UI::dpiScale == dpiScale && UI::width == screenWidth_ && design.width == panelWidth &&
      design.height == panelHeight && UI::rotation == rotation && UI::innerHeight == innerHeight &&
      UI::innerOffset == innerOffset) {
    return;
  }
  dpiScale = UI::dpiScale;
  screenWidth_ = UI::width;
  panelWidth = design.width;
  panelHeight = design.height;
  rotation = UI::rotation;
  innerHeight = UI::innerHeight;
  innerOffset = UI::innerOffset;

  // A runs along the panel's own horizontal axis once it is turned, B along its vertical one.
  const float across = UI::landscape ? innerHeight : screenWidth_;
  const float along = UI::landscape ? screenWidth_ : innerHeight;
  const float margin = kSideMargin * dpiScale;
  // With a scale of 3 the margin is 30: a panel 300 by 400 in a space 1080 by 2000 gets min(1050 /
  // 300, 1970 / 400) = 3.5, and the next line caps that at the usual panel unit.
  const float fit = std::min((across - margin) / panelWidth, (along - margin) / panelHeight);
  const float s = std::min(UI::kPanelUnit * dpiScale, fit);
  if (rect) rect->SetLocalScale({s, s, s});
  // A screen with no room for the panel leaves nothing to divide by.
  if (!(s > 0)) return;
  // The divider keeps its design height in screen pixels at any scale.
  if (line) line->SetLocalScale({1, 1 / s, 1});
  panel->SetLocalEulerAngles({0, 0, static_cast<float>(rotation)});
  // Dividing by s cancels the root's scale: at s = 2 an offset of 50 pixels is 25 panel units.
  panel->anchoredPosition = {0, innerOffset / s};
}

// Runs when the row height differs from the one last applied. Only the first run finds size at 0,
// so later changes of height leave the panel's visibility alone.
void Detail::RowMetrics(float h) {
  // The first complete layout is the closed panel's last work at load.
  if (size == 0) gameObject()->SetActive(false);
  size = h;
  for (const Ref<RectTransform>& square : icon) {
    if (square) square->sizeDelta = {h, h};
  }
  // A row height of 25 gives 20 + 37.5 = 57.5, floored to 57.
  const int indent = Mathf::FloatToInt(kIndent + kIndentPerHeight * h);
  for (const Ref<HorizontalLayoutGroup>& row : item) {
    if (row) row->padding.left = indent;
  }
}

void Detail::Open() {
  if (open) return;
  gameObject()->SetActive(true);
  ResetNameItem();
  ResetGpsItem();
  // Ending a closing tween first keeps it from writing the rate against the new one and from
  // hiding the panel when it completes. The new tween starts at the current rate, so a half-closed
  // panel grows from where it is.
  tween.Kill();
  tween = Tween::To(this, [this] { return rate; }, [this](float v) { rate = v; }, 1, kOpenSeconds)
              .SetEase(Ease::OutQuart)
              .OnUpdate([this] { UpdateTween(); });
  open = true;
}

void Detail::Close() {
  if (!open) return;
  tween.Kill();
  tween = Tween::To(this, [this] { return rate; }, [this](float v) { rate = v; }, 0, kCloseSeconds)
              .SetEase(Ease::OutQuart)
              .OnUpdate([this] { UpdateTween(); })
              .OnComplete([this] { gameObject()->SetActive(false); });
  // The flag drops at once, while the object stays active until the fade completes, so Open works
  // during the fade.
  open = false;
  UI::WindowBeginClose();
}

void Detail::UpdateTween() {
  if (panel) panel->SetLocalScale({rate, rate, rate});
  if (panelGroup) panelGroup->alpha = rate;
}

void Detail::Set(const Peak::PeakData& data) {
  SetText(peakName, data.name);
  // Halves go to the even metre: 2500.5 reads 2500 and 2501.5 reads 2502.
  SetText(title[kAltitudeRow], "海拔 " + FloatText(Mathf::RoundToEven(data.ele)) + "m");
  SetRowActive(item, kAltitudeRow, data.ele > 0);
  // The hundred number wins when a peak has both; with neither, the row is hidden below.
  SetText(title[kListRow], data.hundred > 0 ? "百岳 No." + IntText(data.hundred)
                                            : "小百岳 No." + IntText(data.smallHundred));
  SetRowActive(item, kListRow, data.hundred > 0 || data.smallHundred > 0);
  SetText(title[kGpsRow], DoubleText(data.lat) + "°N\n" + DoubleText(data.lon) + "°E");
  location = data.location;
  // Needs the new location, so it follows the assignment above.
  GetDistance();
  gps = DoubleText(data.lat) + "," + DoubleText(data.lon);
}

// Height is left out: offsets of 3000 m in x and 4000 m in z give 5 km whatever the climb.
void Detail::GetDistance() {
  if (!viewCamera) return;
  const Vector3 eye = viewCamera->transform()->position();
  const float dx = location.x - eye.x;
  const float dz = location.z - eye.z;
  const float d = std::sqrt(dx * dx + dz * dz) / kMetresPerKm;
  SetText(title[kDistanceRow], "距離 " + TextF3(d) + "km");
}

void Detail::Press() {
  // A fade still running from an earlier release would overwrite the pressed alpha.
  clickTween.Kill();
  clickRate = 1;
  SetAlpha(peakNameImage.get(), peakNameColor, kPressAlpha);
}

void Detail::PressGps() {
  clickGpsTween.Kill();
  clickGpsRate = 1;
  SetAlpha(gpsImage.get(), gpsColor, kPressAlpha);
}

// Fades from the current rate, so a release without a press starts at 0 and shows nothing.
void Detail::Release() {
  clickTween.Kill();
  clickTween = Tween::To(this, [this] { return clickRate; }, [this](float v) { clickRate = v; }, 0, kReleaseSeconds)
                   .SetEase(Ease::OutQuart)
                   .OnUpdate([this] { SetAlpha(peakNameImage.get(), peakNameColor, clickRate * kPressAlpha); });
}

void Detail::ReleaseGps() {
  clickGpsTween.Kill();
  clickGpsTween =
      Tween::To(this, [this] { return clickGpsRate; }, [this](float v) { clickGpsRate = v; }, 0, kReleaseSeconds)
          .SetEase(Ease::OutQuart)
          .OnUpdate([this] { SetAlpha(gpsImage.get(), gpsColor, clickGpsRate * kPressAlpha); });
}

// Open calls this too, so a fade cut short by closing does not reappear.
void Detail::ResetNameItem() {
  clickTween.Kill();
  clickRate = 0;
  SetAlpha(peakNameImage.get(), peakNameColor, 0);
}

void Detail::ResetGpsItem() {
  clickGpsTween.Kill();
  clickGpsRate = 0;
  SetAlpha(gpsImage.get(), gpsColor, 0);
}

void Detail::Copy() {
  const std::string name = peakName ? peakName->text : std::string();
  Copy(name, "已將「" + name + "」複製到剪貼簿");
}

// Copies the one-line pair built by Set, not the two-line text of the row.
void Detail::CopyGps() { Copy(gps, "已將座標複製到剪貼簿"); }

void Detail::Copy(const std::string& content, const std::string& message) {
  // The toast, on the Android UI thread. The body holds the handles it
  // uses, so they are released once it has run, or at once if it never posts.
  try {
    auto activity = std::make_shared<AndroidJavaObject>();
    {
      AndroidJavaClass player(AndroidBridge::kPlayerClass);
      *activity = player.GetStatic("currentActivity");
    }
    auto toastClass = std::make_shared<AndroidJavaClass>(kToastClass);
    activity->Call("runOnUiThread", {AndroidJavaRunnable{[activity, toastClass, message] {
                     // The body may run after the outer try block has been left, so it has to
                     // catch its own exceptions.
                     try {
                       const AndroidJavaObject* context = activity.get();
                       AndroidJavaObject toast = toastClass->CallStatic(
                           "makeText", {context, message, toastClass->GetStaticInt("LENGTH_LONG")});
                       toast.Call("show");
                     } catch (const AndroidJavaException&) {
                     } catch (const std::exception&) {
                     }
                   }}});
  } catch (const AndroidJavaException&) {
  } catch (const std::exception&) {
  }
  // The clipboard, whether or not the toast went through.
  Timeout::Set([content] { Clipboard::SetText(content); }, kClipboardDelaySeconds);
}

}  // namespace orolume
