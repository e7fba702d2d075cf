// The radar: the small chart of the ship's surroundings in the top-left corner, its heading
// marker and wind gauge, and its buttons.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/HudToolTip.h"
#include "base/Geometry.h"
#include "graphics/Dib.h"
#include "graphics/ImagelistDib.h"
#include "graphics/Viewport.h"
#include "platform/Geometry.h"
#include "platform/Window.h"
#include "sim/Land.h"

class CGame;
class CMobileObject;
class CWorldWnd;

// Drawn every frame by the game's render (no paint handler); the chart window paints its
// picture and ships and calls back DrawLandMap for the land. A click turns the player's ship
// toward the clicked bearing; the four corner triangles are buttons.
class CRadarWnd : public plat::Window {
 public:
  // The parts of the square a click or the mouse can be over.
  enum Region : int32_t { kCrowsNest = 0, kChartCorner = 1, kOptionsCorner = 2, kQuitCorner = 3, kPauseCorner = 4 };

  static constexpr uint32_t kViewZoom = 21;  // world units per radar pixel
  static constexpr int32_t kGaugeSize = 13;
  static constexpr uint32_t kGaugeFrames = 5;
  static constexpr uint32_t kTileFrames = 22;
  static constexpr int32_t kCellSize = 3;
  // Frames a gauge move takes: one sector's width of half-degree steps.
  static constexpr uint32_t kGaugeMoveFrames = 45;
  // The desktop's default drag rectangle is 4 x 4, so heading changes of 4 degrees or less are
  // not sent.
  static constexpr uint32_t kDefaultClickThreshold = 4;

  // Without a game (a test of the window alone) every click does nothing.
  CRadarWnd(const ViewportHost* views, CGame* game);
  ~CRadarWnd() override;

  // A hidden child of the parent (or a top-level window without one) over the radar's square.
  bool Create(plat::Window* parent);
  // The marker, the gauge, the cells and the tiles under the data folder, and the view's size;
  // true when the marker and every cell picture loaded.
  bool LoadImages(const std::string& dataFolder);
  // The chart window whose painter draws the radar's picture; borrowed, null to draw the land
  // alone.
  void SetChart(CWorldWnd* chart) { chart_ = chart; }

  bool Draw(CDib& frame, const plat::Point* mouse, HudToolTip* tip);
  // The land and sea cells of the view, in the frame's radar square.
  bool DrawLandMap(CDib& frame);
  bool DrawHeadingAndWind(CDib& frame, double heading, int32_t windForce, int32_t windSector);
  // x, y in play-screen coordinates (the radar's and the chart window's agree).
  bool HandleClick(uint32_t flags, int32_t x, int32_t y);
  // Sends the mobile's crew a new heading toward the world point; false, sending nothing, for
  // no mobile or a change within the click threshold.
  bool OrderHeadingTo(CMobileObject* mobile, const IntPoint& target);

  static Region ClickRegion(int32_t x, int32_t y);
  // The Beaufort name of a wind force; "No Wind" outside 0..12.
  static const char* WindName(int32_t force);
  // The frame of the gauge strip for a wind force.
  static uint32_t GaugeFrame(int32_t force);

  // The radar's own view, which follows a mobile like the sea view's.
  CViewport view;

  // --- State, read by the tests ---------------------------------------------------------------
  uint32_t clickThreshold = kDefaultClickThreshold;
  int32_t gaugeTurn = 1;
  int32_t gaugeAngle = 0;  // half-degrees 0..719
  uint32_t gaugeFramesLeft = 0;
  int32_t shownWindSector = 0;
  plat::Point gaugeAt;  // top-left of the gauge on the play screen
  uint32_t frameCounter = 0;

 protected:
  const plat::MessageMap* messageMap() const override;

 private:
  intptr_t OnLButtonDown(uint32_t flags, uint32_t point);
  intptr_t OnEraseBackground(uint32_t w, uint32_t l);
  // The tip of the point: the gauge's wind, else the region's; false when none is given.
  bool FillTip(const plat::Point& mouse, HudToolTip& tip) const;
  void DrawCell(CDib& frame, TileCode code, uint32_t x, uint32_t y) const;

  CGame* game_;
  CWorldWnd* chart_ = nullptr;
  plat::Point markerSize_;
  CDib seaCell_;
  CDib landCell_;
  CDib marker_;
  CImagelistDib tiles_;
  CImagelistDib gauge_;
};
