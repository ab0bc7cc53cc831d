// House creatives: the ads the offline service fills with, drawn by the game itself from its own
// locomotive, wagon, track and tree models (a small software rasteriser renders them into pictures once
// per size) with a headline, a line of copy and a call to action.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/render/texture.h"

namespace game {

inline constexpr int kHouseCreativeCount = 3;

struct HouseCreative {
    std::string headline;
    std::string body;
    std::string callToAction;
    glm::vec4 accent;
};

// How the picture is framed: a landscape poster (interstitial, rewarded), a wide strip (top banner) or
// a portrait (the large banner).
enum class HouseFraming { Poster, Strip, Portrait };

// The picture sizes the ads display uses (pixels).
inline constexpr glm::ivec2 kPosterSize{800, 450};
inline constexpr glm::ivec2 kStripSize{384, 96};
inline constexpr glm::ivec2 kPortraitSize{240, 288};

// The texts of creative `creative` (0 .. kHouseCreativeCount - 1; others are clamped).
const HouseCreative& HouseCreativeText(int creative);
// The picture of `creative` at width x height pixels; made on first use, then shared.
tw::TextureRef HouseCreativePicture(int creative, int width, int height, HouseFraming framing);
// Starts drawing every creative at the display's sizes on a worker thread, once per process, so that no
// ad waits for its picture when it first shows.
void WarmHouseCreatives();

}  // namespace game
