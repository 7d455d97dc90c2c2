#pragma once
// Controls: buttons, text fields and scroll views, as data and events; the
// renderer draws them from their graphics.
#include <string>
#include <string_view>

#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace orolume::platform {

// Something the user can operate, unless it or a CanvasGroup above it says
// no.
class Selectable : public Component {
 public:
  bool interactable = true;

  bool IsInteractable() const;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
};

// A one-line text field. A tap on it focuses it; a press anywhere else, or
// Submit, ends the edit. Typing goes to the focused field.
class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, DecimalNumber };

  int characterLimit = 0;  // in characters; 0 for none
  ContentType contentType = ContentType::Standard;
  // Shows the text, with a caret at its end while the field has the focus,
  // clipped to its rectangle: a text too long for it shows its start, and
  // while focused its end, so that the caret stays in view.
  Ref<Text> textComponent;
  UIEvent<const std::string&> onValueChanged;  // after each change of the text
  UIEvent<const std::string&> onEndEdit;       // when the focus goes

  const std::string& text() const { return text_; }
  // Both keep to the limit and the content type.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  bool isFocused() const { return focused_; }
  // Takes the focus from any other field; does nothing unless interactable.
  void ActivateInputField();
  void DeactivateInputField();

  // The focused field, or null.
  static InputField* focused();
  // Keys typed on the device: each character goes through the limit and
  // the content type, and each one taken reports a change.
  static void Type(std::string_view text);
  // The device's enter key: ends the focused field's edit.
  static void Submit();
  // The device's backspace: removes the focused field's last character.
  static void Backspace();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;

  static constexpr const char* kCaret = "|";

 private:
  void Show();
  // `text` as this field takes it, character by character.
  std::string Accepted(std::string_view text) const;
  // Appends one character if it is allowed; returns whether it was.
  bool Append(std::string& text, std::string_view character) const;

  std::string text_;
  bool focused_ = false;
};

// Drags move the content within the viewport, never past its ends; after
// a drag, the content glides on with its velocity, slowing down, and stops
// at an end. Content no larger than the viewport along an axis stays put
// there, at the side its pivot names. The content sits in the viewport (its
// parent), and drags are measured in the viewport's own frame, so a turned
// viewport scrolls along its own axes. Put a RectMask2D on the viewport to
// hide and shield what lies outside it.
//
// One finger drives a drag at a time: the first to begin it, until it ends.
// Both axis flags may change at any moment. An axis switched off holds the
// content still along it, drops the drag's movement along it and stops the
// glide along it; switched on again, even during a drag, it scrolls on from
// where the finger is then, with no jump and no glide left over. Moving the
// content from outside (its anchoredPosition, or the normalized position)
// stops the glide; a drag in progress goes on from the new place.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // none: this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // the share of velocity left after one second
  Vector2 velocity;                 // of the content, viewport units per second
  UIEvent<Vector2> onValueChanged;  // the normalized position, whenever the content moved

  // 0 shows the content's left (bottom) edge, 1 its right (top) edge.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float position);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float position);

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void Start() override;
  void LateUpdate() override;
  // A drag whose end a disabled scroll view cannot hear is over, and so is
  // the glide.
  void OnDisable() override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  RectTransform* ViewRect() const;
  // Both in the viewport's local units; content smaller than the view
  // counts as filling it around its pivot.
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  // How far the content must move to keep the view covered, if it were
  // moved by `delta` first.
  Vector2 Offset(Vector2 delta) const;
  float NormalizedAlong(int axis) const;
  void SetNormalizedAlong(int axis, float value);
  void MoveContentTo(Vector2 anchoredPosition);
  // Takes in a move of the content that this scroll view did not make.
  void FollowOutsideMove();

  bool dragging_ = false;
  int dragPointer_ = -1;
  Vector2 pointerStart_;  // the drag's hold: the finger and the content
  Vector2 contentStart_;
  Vector2 lastPosition_;   // where this scroll view last left the content
  Vector2 framePosition_;  // the content at the end of the last frame, for the velocity
  Vector2 previousPosition_;
  Bounds previousContent_;
  Bounds previousView_;
};

}  // namespace orolume::platform
