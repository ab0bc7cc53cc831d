/*
 * Edits a UTF-8 string at its end only: typed characters are filtered, limited and appended, and
 * Backspace removes the last one. Edits meet in Changed, which compares text with notifiedText_,
 * refreshes the label and tells the listeners once per difference. SyncFromFields brings direct
 * writes to the public text field onto the same path. Focus is held by UiSystem, so the field asks
 * it for the current state and requests changes from it.
 */
#include "engine/ui/input_field.h"

#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace tw {
namespace {

// Byte length of the first `count` code points of `s`.
std::size_t PrefixBytes(std::string_view s, std::size_t count) {
    std::size_t i = 0, seen = 0;
    for (; i < s.size(); ++i) {
        // Skipping continuation bytes means a cut falls before the start of a character, never
        // inside one. For "éa" and a count of 1 the result is 2 bytes.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (seen == count) return i;
        ++seen;
    }
    // With fewer than `count` code points the whole length is returned, so the callers' resize
    // never lengthens the text.
    return s.size();
}

// Splits UTF-8 into code points with their bytes; malformed bytes pass through one at a time.
template <class Fn>
void ForEachCodePoint(std::string_view s, Fn&& fn) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the input is taken as a single byte, which keeps the
        // reads below within the string.
        if (i + n > s.size()) n = 1;
        // The mask strips the length bits of the lead byte. For the bytes C3 A9, n is 2, the lead
        // leaves 3, and (3 << 6) | 0x29 gives E9.
        std::uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        fn(cp, s.substr(i, n));
        i += n;
    }
}

}  // namespace

std::size_t Utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

bool InputField::isFocused() const {
    UiSystem* ui = UiSystem::Of(world());
    return ui && ui->focusedInputField() == this;
}

void InputField::Changed() {
    if (text == notifiedText_) return;
    // Recorded before the listeners run, so a listener that sets the same text again returns at
    // the check above and does not recurse.
    notifiedText_ = text;
    UpdateVisuals();
    onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(std::string value) {
    if (characterLimit > 0) value.resize(PrefixBytes(value, std::size_t(characterLimit)));
    text = std::move(value);
    // Marks the value as already reported; otherwise the next SyncFromFields would send the
    // notification this method avoids.
    notifiedText_ = text;
    UpdateVisuals();
}

void InputField::SetText(std::string value) {
    if (characterLimit > 0) value.resize(PrefixBytes(value, std::size_t(characterLimit)));
    text = std::move(value);
    Changed();
}

void InputField::ActivateInputField() {
    if (UiSystem* ui = UiSystem::Of(world())) ui->Focus(this);
}

void InputField::DeactivateInputField() {
    // Without this check, deactivating one field would take the focus away from another.
    if (isFocused())
        if (UiSystem* ui = UiSystem::Of(world())) ui->Focus(nullptr);
}

// Judges a typed character against the current text. SetText does not come through here, so code
// can store text that the content type would refuse from the keyboard.
bool InputField::Accepts(std::uint32_t cp) const {
    if (cp < 0x20 || cp == 0x7F) return false;
    const bool digit = cp >= '0' && cp <= '9';
    const bool letter = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    switch (contentType) {
        case ContentType::Standard:
            return true;
        case ContentType::IntegerNumber:
            // Characters are appended at the end, so an empty text is what makes the minus sign
            // the first character.
            return digit || (cp == '-' && text.empty());
        case ContentType::DecimalNumber:
            return digit || (cp == '-' && text.empty()) || (cp == '.' && text.find('.') == std::string::npos);
        case ContentType::Alphanumeric:
            return digit || letter;
    }
    return false;
}

bool InputField::Type(std::string_view utf8) {
    if (!IsInteractable() || readOnly) return false;
    bool changed = false;
    ForEachCodePoint(utf8, [&](std::uint32_t cp, std::string_view bytes) {
        // Checked for every character, because a line break or a listener can end the focus
        // midway: "ab\ncd" enters "ab" and drops the rest.
        if (!isFocused()) return;
        if (cp == '\b') {
            Backspace();
            changed = true;
            return;
        }
        if (cp == '\n' || cp == '\r') {
            DeactivateInputField();
            return;
        }
        if (selectAll_) {
            // Typing over the selection made on focus replaces it in one change.
            const std::string before = text;
            // Cleared before the test because Accepts looks at the text: with "12" selected in a
            // number field, "-" is accepted only once the text is empty. A refused character puts
            // the text back and keeps the selection.
            text.clear();
            if (!Accepts(cp)) {
                text = before;
                return;
            }
            selectAll_ = false;
        } else if (!Accepts(cp)) {
            return;
        }
        // The limit counts code points, not bytes, and zero or less means no limit.
        if (characterLimit > 0 && Utf8Length(text) >= std::size_t(characterLimit)) return;
        text.append(bytes);
        Changed();
        changed = true;
    });
    return changed;
}

void InputField::Backspace() {
    if (!IsInteractable() || readOnly) return;
    if (selectAll_) {
        selectAll_ = false;
        text.clear();
    } else if (!text.empty()) {
        // Steps back over continuation bytes to the lead byte, so a whole character goes: for
        // "aé", n moves from 2 to 1 and "a" remains.
        std::size_t n = text.size() - 1;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        text.resize(n);
    }
    Changed();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    // The starting text counts as reported, so enabling the field refreshes the label without
    // calling onValueChanged.
    notifiedText_ = text;
    UpdateVisuals();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable() && !isFocused()) ActivateInputField();
}

void InputField::OnSubmit() {
    if (isFocused())
        DeactivateInputField();
    else if (IsInteractable())
        ActivateInputField();
}

void InputField::SyncFromFields() {
    if (text == notifiedText_) return;
    // Shortening may restore the reported text: with a limit of 3, "abcd" written over "abc" is
    // cut back and Changed then sends nothing.
    if (characterLimit > 0) text.resize(PrefixBytes(text, std::size_t(characterLimit)));
    Changed();
}

void InputField::UpdateVisuals() {
    if (Text* t = textComponent.get(); t && t->text != text) t->text = text;
}

void InputField::CollectTints(UiTints& tints) {
    Selectable::CollectTints(tints);
    // Hides the placeholder through a zero alpha tint while there is text, leaving its own colour
    // untouched for when the field is empty again.
    if (!text.empty()) MultiplyTint(tints, placeholder.get(), glm::vec4(1, 1, 1, 0));
}

TW_COMPONENT(InputField, tw::Selectable) {
    r.Field("text", &InputField::text);
    r.Field("characterLimit", &InputField::characterLimit);
    r.Field("contentType", &InputField::contentType);
    r.Field("readOnly", &InputField::readOnly);
    r.Field("textComponent", &InputField::textComponent);
    r.Field("placeholder", &InputField::placeholder);
    r.Field("onValueChanged", &InputField::onValueChanged);
    r.Field("onEndEdit", &InputField::onEndEdit);
    r.Method("SetText", &InputField::SetText);
    r.Method("SetTextWithoutNotify", &InputField::SetTextWithoutNotify);
    r.Method("ActivateInputField", &InputField::ActivateInputField);
    r.Method("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace tw
