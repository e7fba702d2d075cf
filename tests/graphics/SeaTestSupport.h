// Helpers of the sea and ripple tests: a main view following a point we move, a host that
// records the splash sounds, and the frame positions of world points.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/Dib.h"
#include "graphics/SeaRenderer.h"
#include "graphics/Viewport.h"

namespace seatest {

constexpr uint16_t kShipId = 7;
// A ship in the middle of a 4000 x 3000 world: the view is (744, 560) to (1256, 1040).
constexpr IntPoint kShipAt{1000, 800};

// What the views ask of the game, answered for one ship at a point the test moves.
class FollowedPoint final : public ViewportHost {
 public:
  bool splitting = true;
  bool hasShip = true;
  IntPoint ship = kShipAt;

  bool ViewsSplitAtWrap() const override { return splitting; }
  WorldSize ViewedWorldSize() const override { return {4000, 3000}; }
  CMobileObject* FindViewedMobile(uint16_t) const override { return nullptr; }
  bool ViewedMobilePosition(uint16_t id, IntPoint& at) const override {
    if (!hasShip || id != kShipId) return false;
    at = ship;
    return true;
  }
};

class RecordingSeaHost final : public SeaHost {
 public:
  uint16_t options = 0;
  std::vector<IntPoint> sounds;

  uint16_t SeaOptions() const override { return options; }
  int PlaySplashSound(const IntPoint& at) override {
    sounds.push_back(at);
    return 1;
  }
};

// The main view sized and following the ship, and a sea over it (not yet initialised).
struct SeaScene {
  FollowedPoint views;
  CViewport view{&views};
  RecordingSeaHost host;
  CSea sea{view, host};
  CDib frame;

  SeaScene() {
    view.SetSize(512, 480, 1);
    view.Follow(kShipId);
    view.Tick();
    EXPECT_TRUE(frame.Create(640, 480));
  }
  // Moves the ship and the view with it, as a tick does.
  void MoveShip(const IntPoint& to) {
    views.ship = to;
    view.Tick();
  }
  // The world point shown at a frame column and memory row (rows counted from the bottom).
  IntPoint WorldAt(int32_t column, int32_t row) const {
    return {column - seaframe::kSeaLeft + view.WholeRect().left, view.WholeRect().top + seaframe::kRows - row};
  }
  uint16_t& Pixel(int32_t column, int32_t row) { return frame.bits()[row * seaframe::kWidth + column]; }
  void Fill(uint16_t colour) { std::fill_n(frame.bits(), seaframe::kWidth * seaframe::kRows, colour); }
  std::vector<uint16_t> Snapshot() const {
    return std::vector<uint16_t>(frame.bits(), frame.bits() + seaframe::kWidth * seaframe::kRows);
  }
};

}  // namespace seatest
