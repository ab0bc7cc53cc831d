// Selectable: the base of every control (button, toggle, slider, scroll bar, input field) — the
// interactable flag, the colour transition of its target graphic and the pointer state behind it.
// Button: a Selectable that invokes `onClick` when clicked.
//
// A control is interactable when its own flag is set, it is active and enabled, and every CanvasGroup
// above it allows interaction. A non-interactable control still catches the pointer (what lies beneath
// gets nothing) but does not react: no click, no value change. Its target graphic is tinted by the state
// colour: disabled, pressed (while the pointer holds it), highlighted (while the pointer is over it),
// normal. Without a targetGraphic the first graphic on the control's own object is tinted.
//
// Derived controls that override OnEnable, OnDisable or the pointer handlers call the base version.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/ui/binding.h"
#include "engine/ui/event_data.h"

namespace tw {

class Graphic;

// Colour multipliers of graphics that controls tint or hide, by the graphic's packed id.
using UiTints = std::unordered_map<std::uint64_t, glm::vec4>;
void MultiplyTint(UiTints& tints, const Graphic* graphic, glm::vec4 factor);

// What the UiSystem asks of the controls it keeps (registered while enabled).
class UiControl {
public:
    virtual ~UiControl() = default;
    // Once a frame: picks up fields written directly (value, isOn, text), clamps them and raises the
    // change events a setter would have raised.
    virtual void SyncFromFields() {}
    // Before every layout: drives the rects and labels the control owns (fill, handle, text).
    virtual void UpdateVisuals() {}
    // Adds the tints of the graphics this control colours or hides.
    virtual void CollectTints(UiTints&) {}
};

struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

template <>
struct TypeTraits<ColorBlock> {
    static TypeDesc Make() {
        return StructDesc<ColorBlock>("ColorBlock")
            .Field("normalColor", &ColorBlock::normalColor)
            .Field("highlightedColor", &ColorBlock::highlightedColor)
            .Field("pressedColor", &ColorBlock::pressedColor)
            .Field("disabledColor", &ColorBlock::disabledColor)
            .Field("colorMultiplier", &ColorBlock::colorMultiplier)
            .Done();
    }
};

class Selectable : public Component,
                   public UiControl,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };
    TW_NESTED_ENUM(Transition, "None", "ColorTint")
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    // Own flag, active and enabled, and every CanvasGroup above allowing interaction.
    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    // The graphic the transition tints (targetGraphic, else the first graphic on this object).
    Graphic* EffectiveTargetGraphic() const;
    State currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    // Makes this the selected object of the event system (the receiver of Submit).
    void Select();

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerEnter(PointerEventData&) override { pointerInside_ = true; }
    void OnPointerExit(PointerEventData&) override { pointerInside_ = false; }
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override { pointerDown_ = false; }
    void CollectTints(UiTints& tints) override;

protected:
    Selectable() = default;

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UiEvent<> onClick;

    // Clicks the button as a user would: onClick runs only when it is interactable.
    void Press();

    void OnPointerClick(PointerEventData&) override { Press(); }
    void OnSubmit() override { Press(); }
};

}  // namespace tw
