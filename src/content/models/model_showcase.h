// A gallery scene of every railway model: a loop of track tiles with a station, points, a level
// crossing, scenery and two trains, under a sun with fog. Used to review the models by eye, by the
// renderer's tests and by the frame benchmark; it is render data only (no game objects).
#pragma once

#include <glm/glm.hpp>

#include "engine/render/render_frame.h"

namespace game {

struct ShowcaseOptions {
    // Loop size in tiles (corners included); 12 x 10 gives 40 track tiles.
    int tilesX = 12;
    int tilesZ = 10;
    // Grass tiles beyond the loop on every side.
    int groundMargin = 3;
    bool fog = true;
};

struct ShowcaseScene {
    // World position of the first train's locomotive (on the loop's -X side, heading +Z).
    glm::vec3 locomotivePosition{0.0f};
    glm::vec4 locomotiveColour{0.0f};
    // Ground height and colour, for checks of a picture.
    glm::vec4 grassColour{0.0f};
    int trackTiles = 0;
};

// Appends the gallery's items and lights to `frame` and sets its environment; adds no camera.
ShowcaseScene BuildShowcaseScene(tw::RenderFrame& frame, const ShowcaseOptions& options = {});

}  // namespace game
