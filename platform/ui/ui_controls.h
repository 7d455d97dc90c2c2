#pragma once
// Controls: buttons, text fields and scroll views, as data and events; the
// renderer draws them from their graphics.
#include <string>
#include <string_view>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_text.h"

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
  // Shows the text, with a caret at its end while the field has the focus.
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

// Drags move the content within the viewport, never past its edges; after
// a drag, the content glides on with its velocity, slowing down. Content
// sits in the viewport (its parent), unrotated.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // none: this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // the share of velocity left after one second
  Vector2 velocity;                 // of the content, pixels per second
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

  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 previousPosition_;
  Bounds previousContent_;
  Bounds previousView_;
};

}  // namespace orolume::platform
