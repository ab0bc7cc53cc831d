/*
 * Lines up the children of an object in a row, a column or a grid. Arrange writes anchors,
 * position and size into each child's RectTransform, while PreferredSize only measures; both take
 * their children from Placed, so they count the same ones. Positions are worked out from the
 * upper-left corner with y growing downwards, and Place turns them into anchored positions.
 * Arrange must run before the children's own frames are computed, or they would use the previous
 * values.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace tw {
namespace {

// Keeps the order of the Transform's children, which is therefore the layout order. Inactive
// children and those without a RectTransform take up no room.
std::vector<RectTransform*> Placed(const GameObject& g) {
    std::vector<RectTransform*> out;
    for (Transform* c : g.transform()->children())
        if (c->gameObject()->activeSelf())
            if (RectTransform* rt = c->gameObject()->GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}

// Once Place has joined the anchors the span is zero and this returns sizeDelta, so repeated
// layouts do not change a child's size.
glm::vec2 CurrentSize(const RectTransform& rt, glm::vec2 parentSize) {
    return (rt.anchorMax - rt.anchorMin) * parentSize + rt.sizeDelta;
}

// Puts a child's upper-left corner at `topLeft` (x from the left edge, y down from the top edge) with
// size `size`, anchored to the parent's upper-left corner.
void Place(RectTransform& rt, glm::vec2 topLeft, glm::vec2 size) {
    rt.anchorMin = rt.anchorMax = glm::vec2(0.0f, 1.0f);
    rt.sizeDelta = size;
    // Anchored y grows upwards, hence the minus sign. A 100x40 child with pivot 0.5 and its corner
    // at (10, 20) gets (60, -40).
    rt.anchoredPosition =
        glm::vec2(topLeft.x + rt.pivot.x * size.x, -(topLeft.y + (1.0f - rt.pivot.y) * size.y));
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::Arrange(glm::vec2 size) {
    std::vector<RectTransform*> kids = Placed(*gameObject());
    // Also guards the share below, which divides by the number of children and subtracts one from
    // an unsigned count.
    if (kids.empty()) return;
    // Indexes into the vectors, 0 for x and 1 for y, so one body serves both rows and columns.
    const int along = vertical_ ? 1 : 0, across = 1 - along;
    const glm::vec2 avail(size.x - padding.x - padding.y, size.y - padding.z - padding.w);
    const bool control[2] = {childControlWidth, childControlHeight};
    // Gaps come off first: 320 units with three children and a spacing of 10 leave (320 - 20) / 3
    // = 100 each.
    const float share = (avail[along] - spacing * float(kids.size() - 1)) / float(kids.size());
    std::vector<glm::vec2> sizes;
    float total = 0;
    for (RectTransform* rt : kids) {
        glm::vec2 s = CurrentSize(*rt, size);
        if (control[across]) s[across] = avail[across];
        if (control[along]) s[along] = share;
        sizes.push_back(s);
        total += s[along];
    }
    total += spacing * float(kids.size() - 1);
    const glm::vec2 shares = AnchorShares(childAlignment);
    // The space left over goes before the line in proportion to the share: 100 spare units at
    // share 0.5 start it 50 units in. When the children are too long the remainder is negative and
    // the line starts before the padding by the same proportion.
    float cursor = (vertical_ ? padding.z : padding.x) + (avail[along] - total) * shares[along];
    for (std::size_t i = 0; i < kids.size(); ++i) {
        glm::vec2 topLeft;
        topLeft[along] = cursor;
        topLeft[across] =
            (vertical_ ? padding.x : padding.z) + (avail[across] - sizes[i][across]) * shares[across];
        Place(*kids[i], topLeft, sizes[i]);
        cursor += sizes[i][along] + spacing;
    }
}

// Lengths add up along the line and the largest counts across it. Three 40 high children in a
// column with spacing 5 need 130 plus padding; no children need the padding alone.
glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize(glm::vec2 size) {
    std::vector<RectTransform*> kids = Placed(*gameObject());
    const int along = vertical_ ? 1 : 0, across = 1 - along;
    glm::vec2 out(0.0f);
    for (RectTransform* rt : kids) {
        const glm::vec2 s = CurrentSize(*rt, size);
        out[along] += s[along];
        out[across] = std::max(out[across], s[across]);
    }
    if (!kids.empty()) out[along] += spacing * float(kids.size() - 1);
    return out + glm::vec2(padding.x + padding.y, padding.z + padding.w);
}

glm::ivec2 GridLayoutGroup::Grid(glm::vec2 size, int count) const {
    const int n = std::max(count, 1);
    int cols = 1;
    switch (constraint) {
        case Constraint::Flexible: {
            const float avail = size.x - padding.x - padding.y;
            const float step = cellSize.x + spacing.x;
            // The last column has no gap after it, so one spacing is added before dividing: (320 +
            // 10) / 110 gives 3 columns of 100. The small extra keeps an exact fit from rounding
            // down to 2.
            cols = step > 0 ? int(std::floor((avail + spacing.x + 0.001f) / step)) : n;
            break;
        }
        case Constraint::FixedColumnCount:
            cols = constraintCount;
            break;
        case Constraint::FixedRowCount: {
            const int rows = std::max(constraintCount, 1);
            // Rounds up, so 7 children in 3 rows need 3 columns.
            cols = (n + rows - 1) / rows;
            break;
        }
    }
    // At least one column keeps the row division valid. Columns beyond the number of children are
    // dropped, so alignment works on the cells in use.
    cols = std::clamp(cols, 1, n);
    return {cols, (n + cols - 1) / cols};
}

void GridLayoutGroup::Arrange(glm::vec2 size) {
    std::vector<RectTransform*> kids = Placed(*gameObject());
    if (kids.empty()) return;
    const glm::ivec2 grid = Grid(size, int(kids.size()));
    const glm::vec2 block = glm::vec2(grid) * cellSize + glm::vec2(grid - 1) * spacing;
    const glm::vec2 avail(size.x - padding.x - padding.y, size.y - padding.z - padding.w);
    const glm::vec2 start = glm::vec2(padding.x, padding.z) + (avail - block) * AnchorShares(childAlignment);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        // Cells fill row by row: in three columns, the child with index 4 lands in column 1 of row
        // 1, both counted from zero.
        const glm::vec2 cell(float(int(i) % grid.x), float(int(i) / grid.x));
        Place(*kids[i], start + cell * (cellSize + spacing), cellSize);
    }
}

glm::vec2 GridLayoutGroup::PreferredSize(glm::vec2 size) {
    const int n = int(Placed(*gameObject()).size());
    const glm::vec2 pad(padding.x + padding.y, padding.z + padding.w);
    if (n == 0) return pad;
    // A flexible grid takes its column count from the current width, so the height returned fits
    // the rows at that width.
    const glm::ivec2 grid = Grid(size, n);
    return glm::vec2(grid) * cellSize + glm::vec2(grid - 1) * spacing + pad;
}

TW_COMPONENT(LayoutGroup, tw::Component) {
    r.Field("padding", &LayoutGroup::padding);
    r.Field("childAlignment", &LayoutGroup::childAlignment);
}
// The direction is not a registered field; the constructors of the two derived classes fix it.
TW_COMPONENT(HorizontalOrVerticalLayoutGroup, tw::LayoutGroup) {
    r.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    r.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    r.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
}
TW_COMPONENT(VerticalLayoutGroup, tw::HorizontalOrVerticalLayoutGroup) {}
TW_COMPONENT(HorizontalLayoutGroup, tw::HorizontalOrVerticalLayoutGroup) {}
TW_COMPONENT(GridLayoutGroup, tw::LayoutGroup) {
    r.Field("cellSize", &GridLayoutGroup::cellSize);
    r.Field("spacing", &GridLayoutGroup::spacing);
    r.Field("constraint", &GridLayoutGroup::constraint);
    r.Field("constraintCount", &GridLayoutGroup::constraintCount);
}
TW_COMPONENT(ContentSizeFitter, tw::Component) {
    r.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    r.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace tw
