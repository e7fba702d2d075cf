// The play screen's shared geometry, view anchors, and the windows' hover-tip record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/HudToolTip.h"
#include "base/Geometry.h"
#include "platform/Geometry.h"

// --- The play screen's pictures ----------------------------------------------------------------
// The frame's size, the folder of the play windows' pictures, and the key colour that marks their
// transparent pixels.
inline constexpr int32_t kScreenWidth = 640;
inline constexpr int32_t kScreenHeight = 480;
inline constexpr const char* kInterfaceFolder = "ShipInterface\\";
inline constexpr uint8_t kKeyRgb[3] = {0, 255, 0};

// --- Sea view ----------------------------------------------------------------------------------
// Everything else is derived from the sea view's rectangle. All y values are screen rows (the
// sea view's top is row 0); a "local" x is a column within the sea view (screen x - 128).

// The origin of everything drawn over the sea and the clip of its land, ship, effect and cloud
// layers; the left column (x 0..127) holds the radar and a side panel.
inline constexpr plat::Rect SeaViewRect{128, 0, 640, 480};
inline constexpr int32_t kSeaViewWidth = SeaViewRect.right - SeaViewRect.left;
inline constexpr int32_t kSeaViewHeight = SeaViewRect.bottom - SeaViewRect.top;

// The stippled dark band behind the status line, and the rectangle its text wraps in.
inline constexpr int32_t kStatusBandHeight = 80;
inline constexpr plat::Rect kStatusBandRect{SeaViewRect.left, SeaViewRect.top, SeaViewRect.left + kSeaViewWidth,
                                            SeaViewRect.top + kStatusBandHeight};
inline constexpr plat::Rect kStatusTextRect{SeaViewRect.left + 32, SeaViewRect.top + 8, SeaViewRect.right - 48,
                                            SeaViewRect.bottom - 8};

// The task bar at the bottom of the sea view.
inline constexpr int32_t kTaskBarTop = SeaViewRect.bottom - 90;          // hover and mouse-move tests start here
inline constexpr int32_t kTaskBarClickLine = kTaskBarTop + 36;           // clicks below go to the task bar
inline constexpr int32_t kCrewColumnBaseline = SeaViewRect.bottom - 12;  // columns grow up from the row above
inline constexpr int32_t kIconDamageSplit = kCrewColumnBaseline - 26;    // above: a damage indicator's hit
inline constexpr int32_t kIconRowTop = kIconDamageSplit + 2;             // top of the officer icons
inline constexpr int32_t kOfficerIconSize = 24;
inline constexpr int32_t kDamageIndicatorWidth = 24;
inline constexpr int32_t kDamageIndicatorHeight = 8;
inline constexpr int32_t kDamageLineTop = kIconRowTop - kDamageIndicatorHeight - 2;

// Left edges (local x) of the five officer icons, spread over the sea view's width.
inline constexpr std::array<int32_t, 5> kIconX = {33, kSeaViewWidth / 4 + 21, kSeaViewWidth / 2 - 1,
                                                  3 * kSeaViewWidth / 4 - 21, kSeaViewWidth - 33};
// Left edges (local x) and widths of the six crew columns, placed from the icons.
inline constexpr std::array<int32_t, 6> kCrewColumnX = {kIconX[0] - 18, kIconX[0] + 26, kIconX[1] - 18,
                                                        kIconX[2] - 18, kIconX[3] - 18, kIconX[4] - 34};
inline constexpr std::array<int32_t, 6> kCrewColumnWidth = {16, 16, 16, 16, 16, 32};

// The three REM meters stand at x 606, 616 and 626 with their bottom row just above the
// anchor's y; the network countdown is drawn at 32 columns left of it.
inline constexpr plat::Point kRemAnchor{606, 30};
inline constexpr int32_t kRemMeterSpacing = 10;
inline constexpr plat::Point kNetworkCountdownAt{kRemAnchor.x - 32, kRemAnchor.y};

// Glyphs of the task bar's digit font.
inline constexpr int32_t kDigitGlyphWidth = 6;
inline constexpr int32_t kDigitGlyphHeight = 7;

// Frame sizes of the sea view's effect strips, by what they show.
struct EffectFrameSize {
  const char* what;
  int32_t width;
  int32_t height;
};
inline constexpr EffectFrameSize kExplosionFrame{"explosion", 64, 64};
inline constexpr EffectFrameSize kBubblesFrame{"bubbles", 64, 64};
inline constexpr EffectFrameSize kSmallExplosionFrame{"small explosion", 24, 24};
inline constexpr EffectFrameSize kShipSmokeFrame{"ship smoke", 24, 24};
inline constexpr EffectFrameSize kFireFrame{"fire", 16, 16};
inline constexpr EffectFrameSize kCannonSmokeFrame{"cannon smoke", 8, 8};

// --- Radar -------------------------------------------------------------------------------------

// The radar window; its bottom also splits the left column between radar and side panel.
inline constexpr plat::Rect RadarRect{0, 0, 128, 128};
inline constexpr plat::Rect kRadarInnerRect{16, 16, 112, 112};  // the radar circle's square
inline constexpr int32_t kRadarCornerSize = 32;                 // the four corner buttons
inline constexpr plat::Point kRadarCentre{(RadarRect.left + RadarRect.right) / 2,
                                          (RadarRect.top + RadarRect.bottom) / 2};
// The circle on which the heading marker and the wind gauge ride.
inline constexpr double kGaugeRadius = (kRadarInnerRect.right - kRadarInnerRect.left) / 2.0;
// Land cells of 3 pixels per radar row and column.
inline constexpr int32_t kRadarTileSpan = (RadarRect.right - RadarRect.left) / 3;

// --- View anchors and compass ----------------------------------------------------------------

// Offsets from the followed ship to the sea view's top-left corner that place the ship on a
// 3 x 3 grid of the view, one per numeric-keypad view command. Kept quirk: the centre entry's
// y is -240 (the middle of 480), not -256 like its row neighbours.
// clang-format off
inline constexpr std::array<plat::Point, 9> ViewAnchorTable = {{
    {-128, -120}, {-256, -120}, {-384, -120},
    {-128, -256}, {-256, -240}, {-384, -256},
    {-128, -360}, {-256, -360}, {-384, -360},
}};
// clang-format on

// The compass table lives with the other geometry helpers (base/Geometry.h).

// --- Who gets the mouse, and hover tips --------------------------------------------------------

enum class PlayScreenArea { kSeaView, kRadar, kSidePanel };
// x >= 128 is the sea view; otherwise above the radar's bottom the radar, else the side panel.
PlayScreenArea PlayScreenAreaAt(plat::Point screen);

// The hover tip of one frame (HudToolTip) is the game's, which makes one per game.

// The sea view's tip opens toward the screen's centre from the mouse.
plat::Rect SeaViewTipRect(plat::Point mouse, size_t textLength);
// The radar's tip always lies below and to the right of the mouse.
plat::Rect RadarTipRect(plat::Point mouse, size_t textLength);
