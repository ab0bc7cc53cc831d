// The picture of a layout: what the grid camera sees of the station-panel grid, rendered offscreen by the
// renderer the program runs with (reached through the engine's Renderer interface, which the desktop front
// end fills in). Headless runs have no renderer; they get the grid drawn from the tiles' sprites instead.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/image.h"
#include "engine/core/game_object.h"

namespace Vantor::Trackwright {

inline constexpr int kGridColumns = 14;
inline constexpr int kGridRows = 10;
inline constexpr int kThumbnailWidth = 280;
inline constexpr int kThumbnailHeight = 200;

// The tiles' sprites composed in grid order (tile i at column i % 14, row i / 14 from the bottom), each
// `tilePixels` square.
tw::Image DrawGridPicture(tw::GameObject* gridRoot, int tilePixels = 20);
// The same for layout lines ("base(i)#part"), taking each part's sprite from "RailAndRoadImages/".
tw::Image DrawLayoutPicture(const std::vector<std::string>& lines, int tilePixels = 20);
// The grid as the camera `gridCamera` shows it, rendered offscreen; falls back to DrawGridPicture when no
// renderer draws this run.
tw::Image GridThumbnail(tw::GameObject* gridRoot, tw::GameObject* gridCamera);

}  // namespace Vantor::Trackwright
