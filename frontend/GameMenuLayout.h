// Where the front end's buttons lie, and the pictures that light them, screen by screen.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/DeviceContext.h"
#include "platform/Geometry.h"

namespace menu {

// The text and highlight colour, and the brushes of the boxes: highlight, plain box, panel frame.
inline constexpr plat::ColorRef kYellow = plat::rgb(255, 255, 0);
inline constexpr plat::Brush kHighlight = plat::Brush::solid(kYellow);
inline constexpr plat::Brush kPlainBox = plat::Brush::solid(plat::rgb(128, 128, 0));
inline constexpr plat::Brush kPanelFrame = plat::Brush::solid(plat::rgb(192, 192, 0));

// Every picture of the front end lies in this folder of the data folder.
inline constexpr std::string_view kFolder = "GameMenus\\Front\\";

// A button: its hot id, the rectangle that is hot (right and bottom excluded), and the picture
// that lights it with where it goes (none for a button drawn otherwise).
struct Button {
  int32_t hot;
  plat::Rect rect;
  std::string_view lit;
  plat::Point litAt;
};

// The first button of a table under the point, first match wins; 0 when none.
inline int32_t HitButtons(std::span<const Button> buttons, plat::Point p) {
  for (const Button& b : buttons)
    if (b.rect.contains(p)) return b.hot;
  return 0;
}

// The lit picture of the hot button, when the hot id is one of the table's.
inline std::string_view LitPictureOf(std::span<const Button> buttons, int32_t hot, plat::Point& at) {
  for (const Button& b : buttons)
    if (b.hot == hot && !b.lit.empty()) {
      at = b.litAt;
      return b.lit;
    }
  return {};
}

// The background frames of the strip, one per screen but for the lobby, which shares the host
// settings' frame. The main screen's frame is the second picture when the multiplayer entry
// is shown.
inline constexpr std::string_view kBackgrounds[] = {
    "mainbackground.BMP",    "exitbackground.BMP",   "single1background.BMP",
    "single2background.BMP", "optionsbackground.BMP", "multi1background.BMP",
    "multi2background.BMP",  "multi3background.BMP",  "multi4background.BMP",
};
inline constexpr std::string_view kMainBackgroundWithMultiplayer = "mainbackground2.BMP";
inline constexpr int32_t kLobbyFrame = 8;

// --- Main and exit screens ---------------------------------------------------------------------
namespace hot {
constexpr int32_t kSinglePlayer = 1;
constexpr int32_t kMultiplayer = 2;
constexpr int32_t kOptions = 3;
constexpr int32_t kExit = 4;
constexpr int32_t kYes = 1;
constexpr int32_t kNo = 2;
}  // namespace hot

inline constexpr Button kMainButtons[] = {
    {hot::kSinglePlayer, {256, 256, 384, 320}, "main_single_lit.bmp", {256, 256}},
    {hot::kOptions, {248, 328, 388, 378}, "main_options_lit.bmp", {248, 328}},
    {hot::kExit, {262, 393, 376, 437}, "main_exit_lit.bmp", {262, 393}},
};
inline constexpr Button kMainButtonsWithMultiplayer[] = {
    {hot::kSinglePlayer, {64, 263, 298, 313}, "main_single_lit2.bmp", {64, 263}},
    {hot::kMultiplayer, {344, 263, 578, 313}, "main_multi_lit.bmp", {344, 263}},
    {hot::kOptions, {248, 328, 388, 378}, "main_options_lit.bmp", {248, 328}},
    {hot::kExit, {262, 393, 376, 437}, "main_exit_lit.bmp", {262, 393}},
};
inline constexpr Button kExitButtons[] = {
    {hot::kYes, {269, 411, 303, 431}, "exit_yes_lit.bmp", {269, 411}},
    {hot::kNo, {336, 411, 370, 431}, "exit_no_lit.bmp", {336, 411}},
};

// --- Captain roster --------------------------------------------------------------------------
namespace hot {
constexpr int32_t kDeleteCaptain = 0x13;
constexpr int32_t kNameBox = 0x21;
constexpr int32_t kCreate = 0x2F;
constexpr int32_t kCaptainRow = 0x1100;  // + the row
}  // namespace hot

inline constexpr Button kRosterButtons[] = {
    {0xF0, {40, 439, 148, 461}, "single1_main_lit.BMP", {40, 439}},
    {0xFF, {480, 440, 620, 460}, "single1_select_lit.BMP", {539, 436}},
    {hot::kDeleteCaptain, {484, 133, 618, 163}, "single1_delete_lit.BMP", {484, 133}},
    {hot::kCreate, {482, 387, 618, 413}, {}, {}},
    {hot::kNameBox, {25, 395, 480, 415}, {}, {}},
};
inline constexpr plat::Rect kRosterList{38, 143, 467, 373};
// Mended: the tenth row lies below the list's frame, where the pointer found no row, so the
// tenth captain could be neither picked nor deleted; the rows are found down to its bottom.
inline constexpr plat::Rect kRosterRows{38, 143, 467, 393};
inline constexpr plat::Rect kRosterPanel{20, 125, 620, 420};
inline constexpr plat::Rect kNameBox{25, 395, 480, 415};
inline constexpr int32_t kRosterRowTop = 148;
inline constexpr int32_t kRosterRowPitch = 25;
inline constexpr int32_t kRosterRowsShown = 10;
// The name of row r lies in (43, 148 + 25 r, 462, 168 + 25 r).
inline constexpr plat::Rect RosterRow(int32_t r) {
  return {43, kRosterRowTop + kRosterRowPitch * r, 462, kRosterRowTop + 20 + kRosterRowPitch * r};
}
// The create button while nobody types, the add button while a name is typed.
inline constexpr plat::Point kCreateAt{482, 387};
inline constexpr plat::Point kAddAt{488, 387};
inline constexpr std::string_view kCreatePicture = "single1_create.BMP";
inline constexpr std::string_view kCreateLitPicture = "single1_create_lit.BMP";
inline constexpr std::string_view kAddPicture = "single1_add.BMP";
inline constexpr std::string_view kAddLitPicture = "single1_add_lit.BMP";

// --- Campaign choice -------------------------------------------------------------------------
inline constexpr Button kCampaignButtons[] = {
    {0xF0, {20, 440, 160, 460}, "single2_back_lit.BMP", {40, 436}},
    {0xFF, {480, 440, 620, 460}, "single2_select_lit.BMP", {539, 439}},
};
// One panel per campaign, Anglish, Darn, North Pirate, South Pirate: the rectangle, the hot id
// of its first mission, how many mission rows it holds, and the labels' prefix.
// The mission cells are drawn from the panel's corner moved by the cell offsets.
struct CampaignPanel {
  plat::Rect rect;
  int32_t firstHot;
  int32_t rows;
  int32_t length;  // missions of the campaign
  std::string_view label;
  std::string_view openPicture;  // drawn over the panel while the campaign is open
  plat::Point openAt;
  plat::Point cellOffset;
};
inline constexpr CampaignPanel kCampaignPanels[] = {
    {{22, 126, 316, 299}, 0x1100, 6, 24, "A", {}, {}, {10, 25}},
    {{327, 126, 621, 299}, 0x1200, 6, 24, "D", {}, {}, {10, 25}},
    {{22, 319, 316, 419}, 0x1300, 3, 12, "NP", "single2_np.BMP", {25, 322}, {10, 26}},
    {{327, 319, 621, 419}, 0x1400, 3, 12, "SP", "single2_sp.BMP", {331, 322}, {11, 26}},
};
inline constexpr int32_t kCampaigns = 4;
inline constexpr int32_t kFirstMissionHot = 0x1100;
inline constexpr int32_t kEndMissionHot = 0x1500;
inline constexpr int32_t kMissionColumns = 4;
inline constexpr int32_t kMissionCellWidth = 70;
inline constexpr int32_t kMissionCellPitch = 25;
// A cell's label box, and its button picture one pixel right of the box.
inline constexpr int32_t kMissionLabelWidth = 65;
inline constexpr int32_t kMissionLabelHeight = 20;
inline constexpr std::string_view kMissionButton = "single2_button.BMP";
inline constexpr std::string_view kMissionButtonLit = "single2_button_lit.BMP";

// --- Options -------------------------------------------------------------------------------
namespace hot {
constexpr int32_t kFullScreen = 0x11;
constexpr int32_t kAlphaBlending = 0x12;
constexpr int32_t kAlphaTextures = 0x13;
constexpr int32_t kSoundEffects = 0x15;
constexpr int32_t kCdMusic = 0x16;
constexpr int32_t kVolumeDown = 0x21;  // + the mixer line
constexpr int32_t kVolumeUp = 0x31;    // + the mixer line
constexpr int32_t kIntroMovie = 0x41;
constexpr int32_t kCreditsMovie = 0x42;
}  // namespace hot

// Each value is drawn centred in its row's rectangle; the labels are the background's. A volume
// row is its down button left of its middle and its up button from there. Mended: the spare
// option bit's row (0x14, the rectangle 368, 206, 488, 220) is left out: the bit has no setting
// and nothing reads it, so its Yes / No was a switch that did nothing.
inline constexpr Button kOptionsButtons[] = {
    {hot::kFullScreen, {368, 146, 488, 160}, {}, {}},
    {hot::kAlphaBlending, {368, 166, 488, 180}, {}, {}},
    {hot::kAlphaTextures, {368, 186, 488, 200}, {}, {}},
    {hot::kVolumeDown + 0, {368, 298, 488, 312}, {}, {}},
    {hot::kVolumeDown + 1, {368, 338, 488, 352}, {}, {}},
    {hot::kVolumeDown + 2, {368, 378, 488, 392}, {}, {}},
    {hot::kSoundEffects, {368, 318, 488, 332}, {}, {}},
    {hot::kCdMusic, {368, 358, 488, 372}, {}, {}},
    {0xF0, {20, 440, 160, 460}, "options_main_lit.BMP", {40, 435}},
    {hot::kIntroMovie, {214, 442, 362, 462}, "Play_Intro_lit.bmp", {214, 442}},
    {hot::kCreditsMovie, {428, 442, 594, 462}, "Play_Credits_lit.bmp", {428, 442}},
};
inline constexpr int32_t kVolumeLines = 3;
inline constexpr plat::Rect kOptionsStatusRect{21, 64, 390, 88};

// The network screens' are in GameMenuNetworkLayout.h.

}  // namespace menu
