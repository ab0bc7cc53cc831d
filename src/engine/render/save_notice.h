// The notice a player sees while progress cannot be saved: a small banner at the top of the screen,
// "Progress cannot be saved: <reason>", drawn over everything while the preference store keeps changes
// it could not write. Part of every frame the render system builds, so offscreen captures show it too.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/render_frame.h"

namespace tw {

// The banner's text for the store's current problem; empty when everything is saved.
std::string SaveNoticeText();
// Appends the banner (when there is one) for a screen of `screen` pixels.
void AppendSaveNotice(std::vector<UiCommand>& out, glm::vec2 screen);

}  // namespace tw
