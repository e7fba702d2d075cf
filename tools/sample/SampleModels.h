// The sample 3-D models and their textures: what the generator writes under "MobileModels" and
// "MobileTextures", and the screen rectangles it fits them to.
#pragma once

#include <cstdint>

#include "scene/MobileModelRects.h"

namespace sample {

// The part of a mobile's 144 x 144 render surface that its model may cover, by nation 0..13
// and model type 0..14: the images' own table.
using ModelRectangle = plat::Rect;
constexpr ModelRectangle ModelRectangleOf(int32_t nation, int32_t modelType) {
  return modelrects::Of(nation, modelType);
}

// Every model stays inside its rectangle at every heading and sail turn, heeled up to this
// many degrees either way (the most a rudder gives), and at every depth while it sinks upright.
constexpr double kFittedHeel = 12.5;

}  // namespace sample
