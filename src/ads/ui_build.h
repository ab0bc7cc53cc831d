// Small helpers that build user-interface objects in code, for the ads display and the consent dialog.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/ui/ui.h"

namespace game::ui {

struct Place {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

// A whole-parent stretch.
inline Place Fill(glm::vec2 inset = glm::vec2(0.0f)) {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, -2.0f * inset};
}

// A root canvas object (RectTransform + Canvas) at `order`.
tw::GameObject* MakeCanvas(tw::GameObject* parent, std::string name, int order);
// A child with a RectTransform placed at `place`.
tw::GameObject* Node(tw::GameObject* parent, std::string name, const Place& place);
tw::UiImage* Image(tw::GameObject* object, glm::vec4 colour, tw::SpriteRef sprite = nullptr);
tw::RawImage* Picture(tw::GameObject* object, tw::TextureRef texture);
tw::Text* Label(tw::GameObject* object, std::string text, int fontSize, tw::TextAnchor alignment,
                glm::vec4 colour = glm::vec4(1.0f));
// A button that calls `method` on `target` when clicked.
tw::Button* ClickTo(tw::GameObject* object, tw::GameObject* target, std::string method);
// A rounded-looking button: a darker rim, a face and a centred label.
tw::GameObject* LabelledButton(tw::GameObject* parent, std::string name, const Place& place, glm::vec4 face,
                               std::string text, int fontSize, tw::GameObject* target, std::string method);

}  // namespace game::ui
