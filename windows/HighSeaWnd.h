// The sea view: the play screen's right part, where the player watches the followed ship and
// gives orders with the mouse, with its status line, effects, clouds, meters and task bar.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "base/Geometry.h"
#include "graphics/Dib.h"
#include "graphics/ImagelistDib.h"
#include "graphics/Particle.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "platform/Window.h"

class CGame;
class CMobileObject;
class CPort;
class CRadarWnd;
class CShipControlWnd;
class CResourceWnd;
class CViewport;
struct HudToolTip;

// The sprite kinds of the effect list, by the strip each is drawn from.
namespace seasprite {
constexpr uint32_t kExplosion = 0;
constexpr uint32_t kSmallExplosion = 1;
constexpr uint32_t kCannonSmokeFirst = 2;  // four strips, kinds 2..5
constexpr uint32_t kCannonSmokeLast = 5;
constexpr uint32_t kShipSmoke = 6;
constexpr uint32_t kFire = 7;  // drawn by the ships' painter, never kept in the list
constexpr uint32_t kBubbles = 8;
constexpr uint32_t kKinds = 9;
}  // namespace seasprite

// A block of a picture on its way into the frame: its offset in the picture, its size and where
// it lands. Wide integers, so that a sprite of any world position cuts without overflow.
struct SpriteBlock {
  int64_t sx = 0;
  int64_t sy = 0;
  int64_t w = 0;
  int64_t h = 0;
  int64_t dx = 0;
  int64_t dy = 0;
};
// Cuts the block's parts that lie outside the clip, left and right, then top and bottom; false
// when nothing is left to draw.
bool ClipBlock(SpriteBlock& block, const plat::Rect& clip);
// The sea view's clip: SeaViewRect, and never past the frame's own edges.
plat::Rect SeaViewClipOf(const CDib& frame);
// A double position's pixel: the nearest integer, halves away from zero; far or undefined
// values land far outside every picture.
int64_t PixelOf(double v);

class CHighSeaWnd : public plat::Window {
 public:
  // One live sprite: its kind, the ticks per animation frame and its moving point, held in the
  // world's units shifted by the sea view's left edge.
  class CEffectObject {
   public:
    CEffectObject(uint32_t spriteKind, uint32_t ticksPerFrame) : frameStep(ticksPerFrame), kind(spriteKind) {}

    uint32_t frameStep;
    uint32_t kind;
    CParticle particle;
  };
  // The live sprites, in the order they were added; owns them.
  using CEffectList = std::list<std::unique_ptr<CEffectObject>>;

  // One of the five drifting clouds.
  struct Cloud {
    uint8_t picture = 0;
    CParticle particle;
  };

  // The nations' names come from the front end's table, above this layer.
  using NationNameOf = std::string (*)(int32_t nation);

  static constexpr int kClouds = 5;
  static constexpr int kCloudPictures = 18;
  static constexpr int kColumns = 6;  // crew columns, one per job
  static constexpr int kOfficers = 5;
  static constexpr int kDamageFrames = 12;
  static constexpr uint32_t kGrabCursor = 139;
  // Grab states.
  static constexpr uint32_t kNotGrabbed = 0;
  static constexpr uint32_t kGrabbed = 2;
  static constexpr uint32_t kGrabReleased = 3;

  // Borrows the game, which outlives its windows.
  CHighSeaWnd(CGame& game, NationNameOf nationName);
  ~CHighSeaWnd() override;

  // --- Life -----------------------------------------------------------------------------------
  // The child of the frame at SeaViewRect, hidden until the game state shows it.
  bool Create(plat::Window* frame);
  // Lets go of the mouse and the cursor first.
  bool destroyWindow() override;
  // Every picture, the cull rectangle and the grab cursor; true when any of the task bar's
  // pictures or the clouds loaded (the effect strips do not count).
  bool LoadImages();
  // The task bar for the player's ship type, and the clouds dimmed on a night mission; the
  // task bar's ready flag.
  bool SetUpForMission(int32_t shipType);
  // The player's grappling line as the view shows it: 0 none, 1 holding, 2 reeling in. Sent on
  // as the game message while a mission runs and the view follows the player's ship.
  void SetReelState(uint32_t state);
  // A numeric-keypad view command: the followed ship at once at anchor 0..8 of the view.
  bool PlaceFollowedShip(uint32_t anchor);
  // The radar, which turns the ship toward a clicked point of the sea, and the ship control
  // panel, whose selection the right button fires; borrowed, null for none.
  void SetRadar(CRadarWnd* radar) { radar_ = radar; }
  void SetShipControl(CShipControlWnd* panel) { shipControl_ = panel; }
  // The resource panel that opens the ship and port pages; borrowed, may be null.
  void SetResourcePanel(CResourceWnd* panel) { resource_ = panel; }

  // --- The frame ------------------------------------------------------------------------------
  // Paints the land, ships, shots, effects, clouds and heads-up items into the frame for the
  // main viewport, then the tip of the mouse point (play-screen coordinates; null when the
  // mouse is over another window).
  bool Draw(CDib& frame, const CViewport& view, const plat::Point* mouse, HudToolTip& tip);
  // Claims the tip for the item under a play-screen point; false when there is none.
  bool FillHoverTip(plat::Point screen, const IntPoint& origin, HudToolTip& tip);
  // The last active mobile, slot 47 down, whose outline box holds a sea-view point.
  CMobileObject* FindShipAt(plat::Point local, const IntPoint& origin) const;
  // The port tip's text; the garrison's share of its full strength.
  std::string DescribePort(const CPort& port, const CMobileObject& player) const;
  std::string DescribeShip(const CMobileObject& ship) const;

  // --- The status line ------------------------------------------------------------------------
  // Shows a text for (length / 40) x 32 + base drawn frames, replacing any text shown; an empty
  // text or a base of 0 is refused.
  bool SetMessage(const std::string& text, uint16_t baseFrames);
  // No text shown, or its time is up.
  bool IsIdle() const { return messageText.empty() || messageTicksLeft == 0; }
  // Draws the line once and counts one frame off.
  void DrawStatusLine(CDib& frame);

  // --- Effects, clouds and meters -------------------------------------------------------------
  // A sprite at a world point drifting by a velocity per tick; false, nothing added, for a
  // point outside the cull rectangle or a kind without a strip.
  bool AddEffect(uint32_t kind, const IntPoint& point, const C2dVector& velocity);
  // Four puffs along a gun's firing direction from its muzzle, drifting with the wind.
  bool AddCannonSmoke(const DoublePoint& gun, C2dVector drift, const C2dVector& direction);
  // Smoke of a damaged hull (level 0 the worst), on some of the ship's ticks only.
  bool AddDamageSmoke(uint32_t level, const IntPoint& point, uint16_t shipTicks);
  // One frame of a sprite of kind 0..7, centred on a shifted world point, cut to the sea view.
  bool DrawEffectSprite(CDib& frame, uint32_t kind, const DoublePoint& point, const IntPoint& origin,
                        uint32_t counter);
  void DrawEffects(CDib& frame, const IntPoint& origin);
  // Once a tick: the pass counter, the sprites' and the clouds' steps.
  void TickEffects();
  // A cloud enters at the cull rectangle's up-wind edge.
  void RespawnCloud(Cloud& cloud, const IntPoint& origin);
  void DrawClouds(CDib& frame, const IntPoint& origin);
  // The readiness, efficiency and morale of the player's crew; false without them.
  bool DrawRemBars(CDib& frame);
  // A timed network game's time left.
  void DrawCountdown(CDib& frame);
  const plat::Rect& CullRect() const { return cullRect_; }

  // --- The task bar ---------------------------------------------------------------------------
  // The columns' scales and heights for a ship type 0..9, while the main view follows a mobile.
  bool SetTaskBarShipType(int32_t type);
  void SetCrewSlider(uint32_t column, uint32_t value);
  // 1..5 the officer icons, 6..11 the crew columns, 12..14 the damage indicators, 0 none.
  uint32_t HitTestTaskBar(plat::Point local) const;
  // The tip of a hit code 1..14; empty for another.
  static std::string TaskBarTip(uint32_t code);
  // The hit code under a play-screen point within the task bar's band, else 0.
  uint32_t TaskBarCodeUnder(plat::Point screen) const;
  // A tip's rectangle moved up, when it must, to stand above every count over the columns.
  plat::Rect ClearOfCrewCounts(const plat::Rect& tip) const;
  void DrawTaskBar(CDib& frame);
  // True when the task bar takes a left click.
  bool HandleTaskBarClick(plat::Point local);
  // The indicator's one-item menu over its centre, until the next click.
  void ShowDamagePopup(uint32_t code);

  // --- Mouse ----------------------------------------------------------------------------------
  // A click on a ship: its information page and text, or (grab) the grab of the followed ship.
  bool HandleShipClick(plat::Point local, bool grab);

  // --- The status line's state, read and written by the game's subsystems --------------------
  std::string messageText;        // empty while idle
  uint16_t messageTicksLeft = 0;  // drawn frames left; 0 while idle
  // The mobile the view's own displays follow, rewritten when that mobile leaves.
  uint16_t followedId = 0xFFFF;
  // The grappling line's reel state; the marines' icon animates while it is 1.
  uint32_t reelState = 0;
  uint16_t passCounter = 0;  // ticks, wrapping
  uint32_t grabState = kNotGrabbed;

  // --- The task bar's state -------------------------------------------------------------------
  uint8_t taskBarReady = 0;
  double countAccumulator = 0.0;
  // The set value of each column in pixels above the baseline (the crew sliders), heights and
  // the men a full column stands for.
  std::array<uint32_t, kColumns> crewSliders{};
  std::array<int32_t, kColumns> columnHeight{};
  std::array<double, kColumns> columnScale{};
  uint32_t selectedIcon = 0;  // the officer whose page is open, 0 none
  uint32_t hoveredIcon = 0;
  std::array<uint8_t, kOfficers> iconFlash{};  // frames of the opening flash still to show
  int32_t draggedColumn = -1;
  // The damage indicator's menu while it is up: its text and the point it is centred on.
  std::string damagePopup;
  plat::Point damagePopupAt;

  // --- Effects and clouds ---------------------------------------------------------------------
  CEffectList effects;
  std::array<Cloud, kClouds> clouds;
  uint8_t cloudPictureCounter = kClouds;

  // The view's origin: the world point under the sea view's top-left corner, as drawn.
  IntPoint ViewOrigin() const;

 protected:
  const plat::MessageMap* messageMap() const override;

 private:
  intptr_t OnLButtonDown(uint32_t flags, uint32_t point);
  intptr_t OnLButtonUp(uint32_t flags, uint32_t point);
  intptr_t OnMouseMove(uint32_t flags, uint32_t point);
  intptr_t OnRButtonDown(uint32_t flags, uint32_t point);
  intptr_t OnEraseBackground(uint32_t, uint32_t) { return 1; }

  // A world x at its copy nearest the view, which may cross the seam; a sprite's x (held as world
  // x + 128) likewise.
  int64_t ViewX(int64_t x, const IntPoint& origin) const;
  int64_t SpriteX(double x, const IntPoint& origin) const;
  // The world point under a point of the sea view (from its top-left corner), inside the world.
  IntPoint WorldPointAt(plat::Point local, const IntPoint& origin) const;
  // The mobile the main view follows, and whether it is the player's own.
  CMobileObject* Followed() const;
  bool FollowsPlayersShip() const;
  // The grab ends: the cursor and the mouse let go.
  void ReleaseGrab();
  // A click that closes the damage menu, or ends a grab (leaving the grab state given); false
  // when there was neither.
  bool TakeClickOfMenuOrGrab(uint32_t grabStateAfter);
  void StartDrag(int32_t column, plat::Point local);
  void EndDrag(plat::Point local);
  uint32_t SliderValueAt(int32_t column, int32_t y) const;

  void DrawCrewColumn(CDib& frame, int32_t column, double fraction);
  void DrawCrewCount(CDib& frame, int32_t column, double fraction, uint32_t men);
  // A count in the digit font with its bottom row at y, centred over a column of a width.
  void DrawDigits(CDib& frame, uint32_t count, int32_t x, int32_t bottom, int32_t width, uint32_t glyphRow);
  // One glyph of the digit font, keyed, at a top-left corner.
  void DrawGlyph(CDib& frame, uint32_t glyph, uint32_t glyphRow, int32_t x, int32_t y);
  void DrawIconsAndDamage(CDib& frame, const CMobileObject& followed);
  void DrawDamagePopup(CDib& frame);
  void DrawDebugOverlay(CDib& frame);
  void DrawBubbles(CDib& frame, uint32_t picture, const DoublePoint& point, const IntPoint& origin);
  // One of the effect strips by kind (2..5 share the cannon-smoke strips); null for others.
  const CImagelistDib* StripOf(uint32_t kind) const;
  // The frame of a kind at a counter: negative while a puff waits unseen.
  int64_t FrameOf(uint32_t kind, uint32_t counter) const;

  CGame& game_;
  NationNameOf nationName_;
  CRadarWnd* radar_ = nullptr;
  CShipControlWnd* shipControl_ = nullptr;
  CResourceWnd* resource_ = nullptr;
  plat::Font font_;
  uint32_t savedCursor_ = 0;
  uint32_t grabCursor_ = 0;
  plat::Rect cullRect_;

  CDib colourBand_;
  CDib largeColourBand_;
  CDib digitFont_;
  CDib remMeter_;
  std::array<CImagelistDib, kOfficers> iconStrips_;
  CImagelistDib damageStrip_;

  std::array<CDib, kCloudPictures> cloudPictures_;
  std::array<CDib, kCloudPictures> blendedCloudPictures_;

  CImagelistDib explosionStrip_;
  CImagelistDib smallExplosionStrip_;
  std::array<CImagelistDib, 4> cannonSmokeStrips_;
  CImagelistDib shipSmokeStrip_;
  CImagelistDib fireStrip_;
  // Kept as one picture: its frames are read pixel by pixel for the blue tint.
  CDib bubbles_;
};
