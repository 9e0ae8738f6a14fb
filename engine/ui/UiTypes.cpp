// The interface types as content sees them: field names are the member names.
#include "engine/core/Reflect.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiCodecs.h"

namespace engine {

namespace {
// Adds the members inherited from Graphic to a derived type's own list. The pointers are to
// members of Graphic, so T must derive from it.
template <class T>
void graphicFields(TypeBuilder<T>& t) {
  t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}
}  // namespace

// sortOrder is the key canvasesInDrawOrder sorts by: a canvas at 5 draws over one at 0 and wins
// the press where they overlap.
void Canvas::reflect(TypeBuilder<Canvas>& t) {
  t.field("referenceResolution", &Canvas::referenceResolution).field("sortOrder", &Canvas::sortOrder);
}

void RectTransform::reflect(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

void Text::reflect(TypeBuilder<Text>& t) {
  graphicFields(t);
  t.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("wrap", &Text::wrap)
      .field("bold", &Text::bold);
}

// fillAmount is a property, so a loaded value passes through setFillAmount, while the plain fields
// are written straight to their members.
void Image::reflect(TypeBuilder<Image>& t) {
  graphicFields(t);
  t.field("sprite", &Image::sprite)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise)
      .property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
}

// The click operation lets another binding press this button by name, with "type": "Button" and
// "op": "click". The hover and release flags that UiSystem sets are run-time state and are not
// listed.
void Button::reflect(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("hoverColor", &Button::hoverColor)
      .field("disabledColor", &Button::disabledColor)
      .field("onClick", &Button::onClick)
      .op("click", &Button::click);
}

void PedalButton::reflect(TypeBuilder<PedalButton>& t) { t.field("pressing", &PedalButton::pressing); }

// value goes through setValue, so whatever that does to a value also applies to one read from
// content.
void Slider::reflect(TypeBuilder<Slider>& t) {
  t.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("interactable", &Slider::interactable)
      .field("trackColor", &Slider::trackColor)
      .field("fillColor", &Slider::fillColor)
      .field("handleColor", &Slider::handleColor)
      .property("value", &Slider::value, &Slider::setValue);
}

// text is a plain field, so loading sets it without setText, which typing and backspace go
// through. The pending composition is not content and is left out.
void InputField::reflect(TypeBuilder<InputField>& t) {
  t.field("text", &InputField::text)
      .field("characterLimit", &InputField::characterLimit)
      .field("interactable", &InputField::interactable)
      .field("textComponent", &InputField::textComponent)
      .field("placeholder", &InputField::placeholder)
      .field("fontSize", &InputField::fontSize)
      .field("textColor", &InputField::textColor);
}

// Content and bindings find types by these strings, so changing one breaks the content that uses
// it. Graphic is registered before Text and Image, which name it as their base.
void registerUiTypes() {
  registerType<Canvas>("Canvas");
  registerType<RectTransform>("RectTransform");
  registerType<Graphic>("Graphic");
  registerType<Text, Graphic>("Text");
  registerType<Image, Graphic>("Image");
  registerType<Button>("Button");
  registerType<PedalButton>("PedalButton");
  registerType<Slider>("Slider");
  registerType<InputField>("InputField");
}

}  // namespace engine
