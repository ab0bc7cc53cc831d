// InputField: an editable single line of text. A press on it takes the keyboard focus (the UiSystem
// holds at most one focused field); typed text arrives through UiSystem::InjectText (the desktop front
// end's text input, the console's `type`) and the platform keys "Backspace" and "Return"/"Enter".
// Every change raises onValueChanged(text); losing the focus (Return, a press elsewhere, Submit) raises
// onEndEdit(text). On taking the focus the whole text is selected, so the first typed character replaces
// it. The field shows its text in `textComponent`, and `placeholder` only while the text is empty.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/selectable.h"

namespace tw {

class Text;

class InputField : public Selectable, public ISubmitHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };
    TW_NESTED_ENUM(ContentType, "Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric")

    std::string text;
    int characterLimit = 0;  // code points; 0 for no limit
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    // Sets the text as code would (cut to characterLimit); raises onValueChanged when it changes.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool isFocused() const;
    // Takes or gives up the keyboard focus (giving it up raises onEndEdit).
    void ActivateInputField();
    void DeactivateInputField();

    // Typing into the focused field: appends what the content type accepts within the limit (a selection
    // made on focus is replaced); returns whether the text changed. '\b' deletes, '\n' or '\r' submits.
    bool Type(std::string_view utf8);
    void Backspace();

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnSubmit() override;
    void SyncFromFields() override;
    void UpdateVisuals() override;
    void CollectTints(UiTints& tints) override;

private:
    friend class UiSystem;
    bool Accepts(std::uint32_t codePoint) const;
    void Changed();

    std::string notifiedText_;
    bool selectAll_ = false;
};

// Number of code points of a UTF-8 string.
std::size_t Utf8Length(std::string_view s);

}  // namespace tw
