/*
 * Runs button clicks, text entry and drag scrolling. Typed and assigned text passes through Append
 * one character at a time, so both meet the same limits, and a field refreshes its display before
 * its listeners run. A drag sets the content from where the finger first took hold; LateUpdate
 * then glides it once released, measures its speed while held and reports changes. Scrolling
 * relies on lastPosition_, the place it last put the content, to tell its own moves from those of
 * other code. Start or OnBeginDrag must set that baseline first.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/core/utf8.h"

namespace orolume::platform {
namespace {

// The one focus slot shared by all fields. Each field's focused_ mirrors it, so activation and
// deactivation change both together.
Ref<InputField>& FocusedField() {
  static Ref<InputField> field;
  return field;
}

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// ---- Selectable, Button ----------------------------------------------------------

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::EffectiveInteractable(gameObject());
}

void Button::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

// ---- InputField ------------------------------------------------------------------

bool InputField::Append(std::string& text, std::string_view character) const {
  // The limit counts characters, not bytes, and is measured against the text built so far.
  // `character` must hold at least one byte, as its front is read next.
  if (characterLimit > 0 && CharacterCount(text) >= static_cast<std::size_t>(characterLimit)) return false;
  const char c = character.front();
  // Checks characters, not the whole number: "-1.5" passes and "1-5" becomes "15", but a lone "-"
  // or "." also passes, so a reader of the text must expect input that does not parse.
  if (contentType == ContentType::DecimalNumber) {
    const bool digit = c >= '0' && c <= '9';
    const bool sign = c == '-' && text.empty();
    const bool point = c == '.' && text.find('.') == std::string::npos;
    if (character.size() != 1 || !(digit || sign || point)) return false;
  } else if (c == '\n' || c == '\r') {
    return false;  // one line only
  }
  text.append(character);
  return true;
}

std::string InputField::Accepted(std::string_view text) const {
  std::string accepted;
  // A refused character is skipped and the rest still get their turn: in a decimal field "1a2"
  // gives "12".
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharacterLength(text, i);
    Append(accepted, text.substr(i, length));
    i += length;
  }
  return accepted;
}

void InputField::SetText(std::string_view text) {
  std::string accepted = Accepted(text);
  // Compared after filtering, so input that comes down to the present text raises no event.
  if (accepted == text_) return;
  text_ = std::move(accepted);
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
  text_ = Accepted(text);
  Show();
}

void InputField::Show() {
  if (!textComponent) return;
  // The caret goes only into the shown text. text_ never holds it, so listeners and the character
  // limit do not see it.
  textComponent->text = focused_ ? text_ + kCaret : text_;
  // A long text stays in the box, and while it is edited its end, with the caret, stays in view.
  textComponent->overflow = focused_ ? Text::Overflow::ClipShowingEnd : Text::Overflow::ClipShowingStart;
}

void InputField::ActivateInputField() {
  if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
  // The other field's onEndEdit runs here, before this field takes the slot.
  if (InputField* other = focused()) other->DeactivateInputField();
  focused_ = true;
  FocusedField() = this;
  Show();
}

void InputField::DeactivateInputField() {
  // Keeps onEndEdit to one call per edit, since Submit, a focus change and OnDisable can all lead
  // here.
  if (!focused_) return;
  focused_ = false;
  if (FocusedField() == this) FocusedField() = nullptr;
  Show();
  // Comes last, so that a listener finds the focus already released and may give it to another
  // field.
  onEndEdit.Invoke(text_);
}

InputField* InputField::focused() { return FocusedField().get(); }

void InputField::Type(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharacterLength(text, i);
    // A listener may move the focus, so it is looked up for every key.
    InputField* field = focused();
    // If a listener moves the focus after the "a" of "ab", the "b" goes to the new field, under
    // that field's own limit and content type.
    if (field && field->IsInteractable() && field->Append(field->text_, text.substr(i, length))) {
      field->Show();
      field->onValueChanged.Invoke(field->text_);
    }
    i += length;
  }
}

void InputField::Submit() {
  if (InputField* field = focused()) field->DeactivateInputField();
}

void InputField::Backspace() {
  InputField* field = focused();
  if (!field || !field->IsInteractable() || field->text_.empty()) return;
  // The last character, not the last byte.
  std::size_t last = 0;
  // Walks from the start to find where the last character begins. For "aé", three bytes in UTF-8,
  // `last` ends at 1 and the erase leaves "a".
  for (std::size_t i = 0; i < field->text_.size();) {
    last = i;
    i += CharacterLength(field->text_, i);
  }
  field->text_.erase(last);
  field->Show();
  field->onValueChanged.Invoke(field->text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnEnable() { Show(); }

void InputField::OnDisable() { DeactivateInputField(); }

// ---- ScrollRect ------------------------------------------------------------------

RectTransform* ScrollRect::ViewRect() const {
  if (viewport) return viewport.get();
  // Null when this object has no RectTransform; callers check for that.
  return dynamic_cast<RectTransform*>(transform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const RectTransform* view = ViewRect();
  if (!view) return {};
  const Rect r = view->rect();
  return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  const RectTransform* view = ViewRect();
  if (!content || !view) return {};
  Bounds b{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
  // The box around all four corners in the viewport's frame, so turned or scaled content is
  // measured along the viewport's axes.
  for (const Vector3& corner : content->GetWorldCorners()) {
    const Vector2 local = view->ScreenToLocal(corner.xy());
    b.min = {std::min(b.min.x, local.x), std::min(b.min.y, local.y)};
    b.max = {std::max(b.max.x, local.x), std::max(b.max.y, local.y)};
  }
  const Bounds viewBounds = ViewBounds();
  Vector2 size = b.size();
  Vector2 center = (b.min + b.max) * 0.5f;
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = At(viewBounds.size(), axis) - At(size, axis);
    if (excess > 0) {
      // Grows the box away from the pivot. With a view of 0..100 and content at 0..40 with pivot
      // 0, excess is 60 and the centre goes from 20 to 50: the box becomes 0..100 and Offset finds
      // nothing to correct.
      At(center, axis) -= excess * (At(content->pivot, axis) - 0.5f);
      At(size, axis) = At(viewBounds.size(), axis);
    }
  }
  return {center - size * 0.5f, center + size * 0.5f};
}

Vector2 ScrollRect::Offset(Vector2 delta) const {
  // Within this much the content counts as at the edge, so rounding does
  // not keep it creeping.
  constexpr float kSlack = 0.001f;
  const Bounds view = ViewBounds();
  const Bounds moved{ContentBounds().min + delta, ContentBounds().max + delta};
  Vector2 offset;
  const bool enabled[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!enabled[axis]) continue;
    const float toMin = At(view.min, axis) - At(moved.min, axis);
    const float toMax = At(view.max, axis) - At(moved.max, axis);
    // With a view of 0..100, content moved to 10..210 leaves a gap at the low end and gets -10; at
    // -110..90 it gets +10. Both cannot apply at once, because ContentBounds is at least as large
    // as the view.
    if (toMin < -kSlack) {
      At(offset, axis) = toMin;
    } else if (toMax > kSlack) {
      At(offset, axis) = toMax;
    }
  }
  return offset;
}

float ScrollRect::NormalizedAlong(int axis) const {
  const Bounds view = ViewBounds();
  const Bounds contentBounds = ContentBounds();
  const float hidden = At(contentBounds.size(), axis) - At(view.size(), axis);
  // Nothing is hidden, so the division below would have no meaning; the answer is one end or the
  // other.
  if (hidden <= 0 || Mathf::Approximately(hidden, 0)) return At(view.min, axis) > At(contentBounds.min, axis) ? 1.0f : 0.0f;
  return (At(view.min, axis) - At(contentBounds.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedAlong(int axis, float value) {
  if (!content) return;
  const Bounds view = ViewBounds();
  const Bounds contentBounds = ContentBounds();
  const float hidden = At(contentBounds.size(), axis) - At(view.size(), axis);
  // Inverse of NormalizedAlong: with a view of 0..100 and content 300 long, 200 is hidden, and
  // 0.25 puts the content's low edge at -50. The value is not clamped here; LateUpdate closes a
  // gap on an enabled axis once no drag holds the content.
  const float wantedMin = At(view.min, axis) - value * hidden;
  Vector2 position = content->anchoredPosition;
  // A distance in viewport units is added to anchoredPosition unchanged, which relies on the
  // viewport being the content's parent.
  At(position, axis) += wantedMin - At(contentBounds.min, axis);
  content->anchoredPosition = position;
  FollowOutsideMove();
}

Vector2 ScrollRect::normalizedPosition() const { return {NormalizedAlong(0), NormalizedAlong(1)}; }
void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetNormalizedAlong(0, position.x);
  SetNormalizedAlong(1, position.y);
}
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedAlong(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float position) { SetNormalizedAlong(0, position); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedAlong(1); }
void ScrollRect::SetVerticalNormalizedPosition(float position) { SetNormalizedAlong(1, position); }

void ScrollRect::MoveContentTo(Vector2 anchoredPosition) {
  if (!horizontal) anchoredPosition.x = content->anchoredPosition.x;
  if (!vertical) anchoredPosition.y = content->anchoredPosition.y;
  content->anchoredPosition = anchoredPosition;
  // Marks the move as our own; otherwise FollowOutsideMove would take it for an outside one and
  // stop the glide.
  lastPosition_ = anchoredPosition;
}

void ScrollRect::FollowOutsideMove() {
  // A move made through the content's Transform shows in its anchors only
  // once they are brought in line.
  content->ForceUpdateRectTransforms();
  const Vector2 moved = content->anchoredPosition - lastPosition_;
  if (moved == Vector2{}) return;
  velocity = Vector2{};
  // Shifts the hold along with the content. If other code moves it from 0 to 50 during a drag, 5
  // more units of finger travel lead to 55, not back to 5. Shifting framePosition_ keeps the jump
  // out of the measured speed.
  contentStart_ += moved;
  framePosition_ += moved;
  lastPosition_ = content->anchoredPosition;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (dragging_ || !content || !ViewRect()) return;
  content->ForceUpdateRectTransforms();
  dragPointer_ = eventData.pointerId;
  pointerStart_ = ViewRect()->ScreenToLocal(eventData.position);
  // All three start equal, so an earlier position is read neither as an outside move nor as speed.
  contentStart_ = lastPosition_ = framePosition_ = content->anchoredPosition;
  velocity = Vector2{};  // the finger has caught the content
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.pointerId != dragPointer_ || !content || !ViewRect()) return;
  FollowOutsideMove();
  const Vector2 pointer = ViewRect()->ScreenToLocal(eventData.position);
  // Along an axis that is off, the hold moves with the finger, so that the
  // axis, once on again, goes on from there.
  const bool enabled[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (enabled[axis]) continue;
    At(pointerStart_, axis) = At(pointer, axis);
    At(contentStart_, axis) = At(content->anchoredPosition, axis);
  }
  // Measured from the start of the hold, not added up per event: a finger that went 30 units past
  // an end must come back 30 before the content moves again.
  Vector2 position = contentStart_ + (pointer - pointerStart_);
  position += Offset(position - content->anchoredPosition);
  MoveContentTo(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.pointerId != dragPointer_) return;
  // velocity is kept, and LateUpdate glides on from it.
  dragging_ = false;
  dragPointer_ = -1;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  dragPointer_ = -1;
  velocity = Vector2{};
}

void ScrollRect::Start() {
  if (!content) return;
  content->ForceUpdateRectTransforms();
  lastPosition_ = framePosition_ = previousPosition_ = content->anchoredPosition;
  previousContent_ = ContentBounds();
  previousView_ = ViewBounds();
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  FollowOutsideMove();
  const float dt = Time::deltaTime();
  // Offset is tested even at rest, so content left short of an edge by a resize is pulled back.
  if (!dragging_ && (Offset({}) != Vector2{} || velocity != Vector2{})) {
    // Below this speed (viewport units per second) the glide has visibly stopped.
    constexpr float kStopSpeed = 1;
    Vector2 position = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      float& v = At(velocity, axis);
      // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed of
      // 1000 falls to about 135 after one second, however many frames that took.
      v = inertia ? v * std::pow(decelerationRate, dt) : 0;
      if (std::fabs(v) < kStopSpeed) v = 0;
      At(position, axis) += v * dt;
    }
    const Vector2 clamp = Offset(position - content->anchoredPosition);
    for (int axis = 0; axis < 2; ++axis) {
      // Only the axis that reached an end loses its speed; the other glides on.
      if (At(clamp, axis) != 0) At(velocity, axis) = 0;
    }
    MoveContentTo(position + clamp);
  }
  if (dragging_ && inertia) {
    const Vector2 moved = (content->anchoredPosition - framePosition_) / dt;
    // Smooths the finger's speed over frames. At dt 0.02 the weight is 0.2, so a steady 500 gives
    // 100, then 180. A finger that rests before lifting lets the speed fade.
    velocity = Vector2::Lerp(velocity, moved, dt * 10);
  }
  // An axis that is off keeps no speed, so none is left when it comes on.
  if (!horizontal) velocity.x = 0;
  if (!vertical) velocity.y = 0;
  framePosition_ = content->anchoredPosition;
  const Bounds contentBounds = ContentBounds();
  const Bounds view = ViewBounds();
  if (content->anchoredPosition != previousPosition_ || contentBounds != previousContent_ || view != previousView_) {
    // Stored before the event, so a move made by a listener still differs next frame and is
    // reported then.
    previousPosition_ = content->anchoredPosition;
    previousContent_ = contentBounds;
    previousView_ = view;
    onValueChanged.Invoke(normalizedPosition());
  }
}

}  // namespace orolume::platform
