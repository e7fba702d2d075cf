// The chart window: the sea chart with land, ports and nearby ships, its marker, zoom, filters
// and scrolling; its painter also draws the radar's picture. The briefing, loading and result
// screens it shows in their states come with their own members.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/HudToolTip.h"
#include "base/Geometry.h"
#include "base/Nations.h"
#include "graphics/Dib.h"
#include "graphics/ImagelistDib.h"
#include "graphics/Viewport.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "platform/Window.h"
#include "windows/MissionText.h"

class CGame;
class CMobileObject;
class CRadarWnd;

// The eight pieces of the day frame: where each stands, its size, and whether a game that is no
// campaign mission uses its "M" variant.
struct RadarFramePiece {
  int32_t x, y, w, h;
  bool variant;
};
inline constexpr std::array<RadarFramePiece, 8> kRadarFramePieces = {{
    {0, 0, 32, 32, true}, {32, 0, 64, 20, true}, {96, 0, 32, 32, false}, {0, 32, 20, 64, true},
    {108, 32, 20, 64, true}, {0, 96, 32, 32, false}, {32, 108, 64, 20, true}, {96, 96, 32, 32, true}}};

class CWorldWnd : public plat::Window {
 public:
  static constexpr int32_t kZoomLevels = 4;
  // World units per chart pixel by zoom level; a lower level shows less of the world, larger.
  static constexpr std::array<uint32_t, kZoomLevels> kZoomScales = {10, 35, 70, 140};
  static constexpr int32_t kFirstZoomLevel = 2;
  static constexpr int32_t kNations = nations::kCount;
  static constexpr int32_t kIconPairs = 20;
  // The chart picture is this many pixels wide for the world's whole width.
  static constexpr int32_t kChartPictureWidth = 1600;
  // Ships farther than this from the player's ship are not shown unless all ships are.
  static constexpr uint32_t kShownDistance = 1250;
  // A keypad scroll moves the chart this many screen pixels.
  static constexpr int32_t kScrollPixels = 240;
  static constexpr int32_t kZoomButtonSize = 32;
  static constexpr int32_t kTipRange = 12;  // pixels from an icon that show its tip

  // How a ship is drawn, by its class.
  enum class IconKind { kOrdinary, kLarge, kMerchant, kWhale, kIceberg };

  // Without a game (a test of the window alone) the chart shows nothing of its own. The chart
  // view answers to the game's view host; the nation names come from the layer above.
  CWorldWnd(const ViewportHost* views, CGame* game, std::function<std::string(int32_t)> nationName);
  ~CWorldWnd() override;

  // A hidden child of the parent (or a top-level window without one) over the whole screen.
  bool Create(plat::Window* parent);
  // The chart picture, the zoom buttons, the icons, the markers, the compass letters and the
  // briefing art; true (a missing picture stays empty and draws nothing).
  bool LoadImages(const std::string& dataFolder);
  // The radar frame of a mission: the night frame, or the day pieces (their variants outside
  // campaign missions).
  void LoadRadarFrame(const std::string& dataFolder, bool night, bool campaign);
  // The radar window whose land map the painter draws in radar mode; borrowed.
  void SetRadar(CRadarWnd* radar) { radar_ = radar; }

  // --- Per frame and per tick ---------------------------------------------------------------
  // The chart state's drawing over the area (the sea view's rectangle).
  bool DrawChart(CDib& frame, const plat::Rect& area, const plat::Point* mouse, HudToolTip* tip);
  // The painter; with the radar's rectangle it paints the radar square. Always true.
  bool DrawChartArea(CDib& frame, const plat::Rect& area, const CViewport& viewport, const plat::Point* mouse,
                     HudToolTip* tip);
  bool DrawChartMarker(CDib& frame, const plat::Rect& area, const CViewport& viewport);
  bool DrawChartObjects(CDib& frame, const plat::Rect& area, const CViewport& viewport, const plat::Point* mouse,
                        HudToolTip* tip);
  bool DrawShipIcon(CDib& frame, const plat::Rect& clip, const plat::Point& s, IconKind kind, bool large,
                    int32_t code);
  bool DrawPortIcon(CDib& frame, const plat::Rect& clip, const plat::Point& s, uint32_t relation, bool large);
  // --- The loading, briefing and result screens (states 8 and 9) --------------------------
  // What the result pages show: 1 the briefing, 2 a won mission, 4 a lost one, 6 the scores of
  // a game that is no campaign mission.
  static constexpr int32_t kScreenBriefing = 1;
  static constexpr int32_t kScreenWon = 2;
  static constexpr int32_t kScreenLost = 4;
  static constexpr int32_t kScreenScores = 6;
  // The briefing and result screens' one button.
  static constexpr plat::Rect kButtonRect{514, 440, 620, 462};
  // Once the mission is loaded: the radar frame, and a campaign mission's entry and briefing
  // picture (whether it loaded); a game that is no campaign mission skips its briefing, going
  // to sea at once and telling the peers it is ready (true).
  bool SetUpMission();
  // At the mission's end: the result page and its picture for the outcome. True.
  bool LoadDebriefingArt(bool won);
  // State 8: the loading screen (redrawn only when a new text came) or the briefing. True.
  bool DrawBriefing(CDib& frame, const plat::Rect& area);
  // State 9: the result picture and the page of the screen code. True.
  bool DrawDebriefing(CDib& frame, const plat::Rect& area);
  bool DrawWonPage(CDib& frame, const plat::Rect& area);
  bool DrawFailedPage(CDib& frame, const plat::Rect& area);
  bool DrawScorePage(CDib& frame, const plat::Rect& area);
  // A new loading text: the next loading screen is drawn again.
  void MarkLoadingScreenDirty() { loadingScreenDirty = 1; }
  // The mission's title, pages, won and failed texts and objective lines.
  const missiontext::MissionEntry& BriefingTexts() const { return briefing_; }
  int32_t ScreenCode() const { return screenCode_; }
  uint8_t PageShown() const { return pageShown_; }
  uint8_t BriefingReady() const { return briefingReady_; }
  bool HasBriefingPicture() const { return briefingPicture_ != nullptr; }
  void OnTickUpdate() {}
  void OnTickEnd() {}
  // Keeps the chart on the player's ship while follow player is set.
  void TrackPlayerShip();

  // --- Commands -----------------------------------------------------------------------------
  // Steps the zoom level, wrapping: down from 0 gives 3, up from 3 gives 0.
  void CycleZoom(int32_t step);
  // Queues a scroll of 240 screen pixels toward a compass vector.
  void ScrollInDirection(const C2dVector& direction);
  void CentreOnPlayerShip();
  void PutMarkerOnPlayerShip();
  void EnterChartMode();
  void RestoreCursor();
  // Ends a right-button drag: the capture and the cursor clip are let go. Harmless without one.
  void EndDrag();

  // --- Coordinates between world and screen (no window state) ---------------------------------
  static bool WorldToScreen(plat::Point& point, const plat::Rect& area, const CViewport& viewport);
  static bool ScreenToWorld(plat::Point& point, const plat::Rect& area, const CViewport& viewport);
  // "%i%c" of a world point's longitude and latitude; empty for a world without a size.
  static std::string Longitude(int32_t x, int32_t worldWidth);
  static std::string Latitude(int32_t y, int32_t worldHeight);
  // The chart's tip opens toward the screen's centre from the mouse.
  static plat::Rect ChartTipRect(plat::Point mouse, size_t textLength);
  // The relation code of a mobile on the chart (255 own ship, -1 enemy, 0 neutral, 1 friendly,
  // 2 and 3 the last network slots or a ghost).
  int32_t RelationCode(const CMobileObject& mobile) const;

  CViewport& ChartViewport() { return chartView_; }
  const CViewport& ChartViewport() const { return chartView_; }
  missiontext::CMissionText& MissionText() { return missionText_; }
  int32_t ZoomLevel() const { return zoomLevel_; }
  // The marker's world point (set by the first draw, a click or drag, and the put-on-ship).
  const IntPoint& Marker() const { return marker_; }
  uint32_t SavedCursor() const { return savedCursor_; }
  // A right-button drag of the chart is held.
  bool Dragging() const { return dragging_ != 0; }

  // --- Switches, set by the chart's menu page -------------------------------------------------
  uint8_t loadingMode = 1;
  uint8_t showFriendlyShips = 1;
  uint8_t showEnemyShips = 1;
  uint8_t showNeutralShips = 1;
  uint8_t showPortNames = 0;
  uint8_t showShipNames = 0;
  std::array<uint8_t, kNations> portFilter = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  uint8_t showMarker = 1;
  uint8_t followPlayer = 0;
  // The loading screen must be drawn again (a new loading text).
  uint8_t loadingScreenDirty = 1;

  // Set when the player's ship has moved far enough for the chart to let the land discover the
  // ports near it; cleared by the next painting.
  uint8_t discoveryRequest = 0;

 protected:
  const plat::MessageMap* messageMap() const override;

 private:
  intptr_t OnLButtonDown(uint32_t flags, uint32_t point);
  intptr_t OnLButtonUp(uint32_t flags, uint32_t point);
  intptr_t OnRButtonDown(uint32_t flags, uint32_t point);
  intptr_t OnRButtonUp(uint32_t flags, uint32_t point);
  intptr_t OnMouseMove(uint32_t flags, uint32_t point);
  intptr_t OnCaptureChanged(uint32_t w, uint32_t l);
  intptr_t OnKillFocus(uint32_t w, uint32_t l);
  intptr_t OnShowWindow(uint32_t shown, uint32_t l);
  // Whether a drag may go on: the right button still held and the game not paused.
  bool DragMayContinue() const;
  void ApplyPendingInput(const plat::Rect& area);
  bool DrawRadarSquare(CDib& frame, const plat::Rect& area, const CViewport& viewport);
  void DrawChartPicture(CDib& frame, const plat::Rect& area, const CViewport& viewport);
  void DrawMarkerCoordinates(CDib& frame, const plat::Point& s, const plat::Rect& image, int32_t height);
  // A label under an icon, drawn twice (black moved by the shadow offset, then white), only
  // when it lies inside the area by the margins given.
  void DrawLabel(CDib& frame, const plat::Rect& area, const plat::Point& s, const std::string& text,
                 plat::Point shadow, int32_t rightMargin);

  CGame* game_;
  // The marker, and a left click or drag on the chart waiting for the next draw.
  uint8_t markerSet_ = 0;
  uint8_t clickPending_ = 0;
  uint8_t markerHeld_ = 0;  // the left button went down on the chart and is held
  IntPoint marker_;
  plat::Point clickPoint_;
  // A keypad scroll or a right-button drag waiting for the next draw: the chart moves from the
  // followed point at its start by the pixels from dragStart_ to dragPoint_.
  uint8_t scrollPending_ = 0;
  uint8_t dragging_ = 0;
  IntPoint dragOrigin_;
  plat::Point dragStart_;
  plat::Point dragPoint_;
  std::function<std::string(int32_t)> nationName_;
  CRadarWnd* radar_ = nullptr;
  // Per pair: [0] the 8 x 8 icon, [1] the 16 x 16 one.
  std::array<std::array<CDib, 2>, kIconPairs> icons_;
  std::array<CDib, 4> compassLetters_;  // north, south, east, west
  CDib objectiveBullet_;
  CDib smallBox_;
  CDib largeBox_;
  std::unique_ptr<CDib> nightFrame_;
  std::unique_ptr<std::array<CDib, 8>> dayFrame_;
  std::array<CDib, kZoomLevels> markers_;
  CViewport chartView_;
  plat::Font labelFonts_[2];  // 8 and 7 points
  CDib chartPicture_;
  CImagelistDib zoomButtons_;
  missiontext::CMissionText missionText_;
  uint32_t savedCursor_ = 0;
  int32_t zoomLevel_ = kFirstZoomLevel;

  // --- The loading, briefing and result screens ---------------------------------------------
  // The loading picture, the bullet and the boxes; the first loading text.
  void LoadScreenArt(const std::string& dataFolder);
  void StartLoadingTexts();
  // The screens' font, made on first use.
  const plat::Font& ScreenFont();
  bool DrawLoadingScreen(CDib& frame);
  // The button of the briefing and result screens: a click inside its rectangle.
  intptr_t OnScreenButtonDown(plat::Point p);
  void PressScreenButton();
  void DrawButton(CDib& frame, const char* label);

  std::unique_ptr<plat::Font> screenFont_;
  CDib loadingPicture_;
  std::unique_ptr<CDib> briefingPicture_;
  std::unique_ptr<CDib> resultPicture_;
  std::unique_ptr<CImagelistDib> scoreStrips_;
  missiontext::MissionEntry briefing_;
  int32_t screenCode_ = kScreenBriefing;
  uint8_t pageShown_ = 0;
  uint8_t briefingReady_ = 0;
};
