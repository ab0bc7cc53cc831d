// Layout groups place the children of an object automatically; ContentSizeFitter sizes an object to
// what its layout group needs (a scroll list's content growing with its items).
//
// A group places each active child that has a RectTransform: it pins the child's anchors to the
// group's upper-left corner and writes its anchoredPosition and sizeDelta, every layout, so hand-made
// positions of those children do not last. Sizes are in the group's own units; `padding` is
// (left, right, top, bottom). Children keep their own size unless the group controls it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/text_anchor.h"

namespace tw {

class LayoutGroup : public Component {
public:
    glm::vec4 padding{0.0f};
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children inside a rect of `size` (the group's own size).
    virtual void Arrange(glm::vec2 size) = 0;
    // The size the children need, padding included, given the group's current size.
    virtual glm::vec2 PreferredSize(glm::vec2 size) = 0;

protected:
    LayoutGroup() = default;
};

// Children in a column (vertical) or a row (horizontal), `spacing` apart. With childControlWidth or
// childControlHeight the group sets that size: the full width (height) across the line, or equal shares
// of the length along it.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;

    void Arrange(glm::vec2 size) override;
    glm::vec2 PreferredSize(glm::vec2 size) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// Children in cells of `cellSize`, row by row from the upper left. Flexible fits as many columns as the
// width allows; the fixed constraints set the number of columns or rows.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    TW_NESTED_ENUM(Constraint, "Flexible", "FixedColumnCount", "FixedRowCount")

    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Arrange(glm::vec2 size) override;
    glm::vec2 PreferredSize(glm::vec2 size) override;

private:
    glm::ivec2 Grid(glm::vec2 size, int count) const;
};

// Sets the object's size along each fitted axis to its layout group's preferred size.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    TW_NESTED_ENUM(FitMode, "Unconstrained", "PreferredSize")

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace tw
