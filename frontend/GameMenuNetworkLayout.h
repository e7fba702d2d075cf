// Where the network screens' buttons lie, the pictures that light them, and their texts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "frontend/GameMenuLayout.h"

namespace menu {

// --- Game list -----------------------------------------------------------------------------
namespace hot {
constexpr int32_t kHostAddressBox = 0xFB;
constexpr int32_t kPlayerNameBox = 0xFC;
constexpr int32_t kFindGame = 0xFD;
constexpr int32_t kCreateGame = 0xFE;
constexpr int32_t kJoinGame = 0xFF;
}  // namespace hot

inline constexpr Button kGameListButtons[] = {
    {0xF0, {20, 440, 160, 460}, "multi1_main_lit.BMP", {43, 437}},
    {hot::kPlayerNameBox, {128, 80, 320, 100}, {}, {}},
    {hot::kFindGame, {250, 160, 390, 180}, {}, {}},
    {hot::kCreateGame, {250, 440, 390, 460}, "multi1_create_lit.BMP", {238, 437}},
    {hot::kJoinGame, {480, 440, 620, 460}, "multi1_join_lit.BMP", {499, 437}},
    // Our own: a host's address typed here is asked too when games are looked for.
    {hot::kHostAddressBox, {416, 80, 608, 100}, {}, {}},
};
inline constexpr plat::Rect kPlayerNameLabel{36, 80, 122, 100};
inline constexpr plat::Rect kPlayerNameBox{128, 80, 320, 100};
inline constexpr plat::Rect kHostAddressLabel{326, 80, 410, 100};
inline constexpr plat::Rect kHostAddressBox{416, 80, 608, 100};
inline constexpr plat::Rect kFindGameButton{250, 160, 390, 180};
inline constexpr plat::Rect kGameListStatus{0, 128, 640, 152};
// The list of games: eight rows of 15 pixels (its height div 8); a point on its last two pixel
// rows gives a ninth row, which chooses nothing.
inline constexpr plat::Rect kSessionList{100, 190, 400, 312};
inline constexpr int32_t kSessionRows = 8;
inline constexpr int32_t kSessionRowPitch = (312 - 190) / 8;
inline constexpr int32_t kFirstSessionRowHot = 1;
// A row's name, and its counts, in the row's band.
inline constexpr int32_t kSessionNameLeft = 100, kSessionNameRight = 400;
inline constexpr int32_t kSessionCountsLeft = 420, kSessionCountsRight = 580;

// --- Ship choice -----------------------------------------------------------------------------
// A button of a row of pictures: strictly inside its bounds; its lit picture at (left, top).
struct PictureButton {
  int32_t left, right;  // exclusive both
  int32_t top, bottom;  // exclusive both
  std::string_view lit;
};
inline constexpr int32_t kFirstChoiceHot = 0x100;
inline constexpr Button kShipBack{0xF0, {20, 440, 160, 460}, "multi2_back_lit.BMP", {39, 439}};
// Ship classes 0 to 6.
inline constexpr std::array<PictureButton, 7> kShipButtons{{
    {198, 310, 146, 270, "multi2_120gun_lit.BMP"},
    {322, 434, 146, 270, "multi2_100gun_lit.BMP"},
    {449, 593, 146, 270, "multi2_74gun_lit.BMP"},
    {200, 298, 319, 423, "multi2_38gun_lit.BMP"},
    {302, 400, 319, 423, "multi2_18gun_lit.BMP"},
    {402, 476, 319, 423, "multi2_12gun_lit.BMP"},
    {489, 591, 319, 423, "multi2_10gun_lit.BMP"},
}};
// The short class names of the lobby, by ship class.
inline constexpr std::array<std::string_view, 7> kShipClassNames{"120", "100", "74", "38", "18", "12", "10"};

// --- Nation choice ---------------------------------------------------------------------------
inline constexpr Button kNationBack{0xF0, {20, 440, 160, 460}, "multi3_back_lit.BMP", {42, 440}};
struct NationButton {
  PictureButton button;
  uint8_t nation;
};
inline constexpr std::array<NationButton, 6> kNationButtons{{
    {{244, 344, 120, 220, "multi3_ang_lit.BMP"}, 0},      // Anglish
    {{390, 490, 120, 220, "multi3_np_lit.BMP"}, 2},       // North Pirate
    {{533, 633, 120, 220, "multi3_satch_lit.BMP"}, 10},   // Satch
    {{245, 345, 312, 412, "multi3_darn_lit.BMP"}, 1},     // Darn
    {{388, 488, 312, 412, "multi3_sp_lit.BMP"}, 3},       // South Pirate
    {{533, 633, 312, 412, "multi3_bossian_lit.BMP"}, 9},  // Bossian
}};

// --- Host settings and lobby -----------------------------------------------------------------
namespace hot {
constexpr int32_t kPreviousMap = 0x10;
constexpr int32_t kNextMap = 0x11;
constexpr int32_t kRulesLeft = 0x20;
constexpr int32_t kRulesRight = 0x21;
constexpr int32_t kShipsLeft = 0x30;
constexpr int32_t kShipsRight = 0x31;
constexpr int32_t kTimeLeft = 0x40;
constexpr int32_t kTimeRight = 0x41;
}  // namespace hot
inline constexpr plat::Rect kSettingsBack{40, 438, 94, 464};
inline constexpr plat::Rect kHostButton{477, 437, 625, 467};
inline constexpr plat::Rect kLaunchButton{515, 438, 585, 462};
inline constexpr std::string_view kSettingsBackLit = "multi4_back_lit.BMP";
inline constexpr plat::Point kSettingsBackLitAt{40, 438};
inline constexpr std::string_view kLaunchLit = "multi4_launch_lit.BMP";
inline constexpr std::string_view kHostPicture = "multi4_done.BMP";
inline constexpr std::string_view kHostLitPicture = "multi4_done_lit.BMP";
inline constexpr plat::Point kHostAt{477, 437};
// The map row and the three value rows, strictly inside their bounds; the arrows at their ends.
inline constexpr int32_t kMapRowTop = 272, kMapRowBottom = 295, kMapRowLeft = 287, kMapRowRight = 616;
inline constexpr int32_t kMapPreviousBefore = 303, kMapNextAfter = 600;
inline constexpr int32_t kValueLeft = 132, kValueRight = 264, kValueLeftArrowBefore = 148, kValueRightArrowAfter = 248;
struct ValueRow {
  int32_t top, bottom;  // exclusive both
  int32_t leftHot, rightHot;
  std::string_view label;
};
inline constexpr std::array<ValueRow, 3> kValueRows{{
    {366, 382, hot::kRulesLeft, hot::kRulesRight, "Rules"},
    {386, 402, hot::kShipsLeft, hot::kShipsRight, "Number Ships"},
    {406, 422, hot::kTimeLeft, hot::kTimeRight, "Time Limit"},
}};
inline constexpr plat::Point kMapLeftArrowAt{287, 272};
inline constexpr plat::Point kMapRightArrowAt{600, 272};
inline constexpr int32_t kArrowSize = 16;

inline constexpr plat::Rect kPlayerPanel{27, 70, 621, 230};
inline constexpr plat::Rect kSettingsStatus{282, 32, 616, 70};
inline constexpr int32_t kPlayerRowTop = 100, kPlayerRowPitch = 22, kPlayerRowHeight = 20;
inline constexpr int32_t kPlayerColumn1Left = 32, kPlayerColumn1Right = 220;
inline constexpr int32_t kPlayerColumn2Left = 282, kPlayerColumn2Right = 426;
inline constexpr int32_t kPlayerColumn3Left = 428, kPlayerColumn3Right = 616;
inline constexpr plat::Rect kPlayersHeader{32, 72, 220, 95};
inline constexpr plat::Rect kShipHeader{282, 72, 426, 95};
inline constexpr plat::Rect kLaunchHeader{428, 72, 616, 95};
inline constexpr plat::Rect kGameSettingsTitle{26, 342, 271, 365};
inline constexpr plat::Rect kPlayerSettingsTitle{26, 242, 266, 261};
inline constexpr plat::Rect kPlayerSettingsFrame{21, 240, 271, 331};
inline constexpr plat::Rect kGameSettingsFrame{21, 340, 271, 430};
inline constexpr plat::Rect kMapFrame{282, 240, 621, 430};
inline constexpr std::array<plat::Rect, 3> kPlayerSettingLabels{{{26, 265, 121, 284}, {26, 285, 121, 304}, {26, 305, 121, 324}}};
inline constexpr std::array<plat::Rect, 3> kPlayerSettingValues{{{131, 265, 266, 284}, {131, 285, 266, 304}, {131, 305, 266, 324}}};
inline constexpr std::array<plat::Rect, 3> kGameSettingLabels{{{26, 366, 121, 382}, {26, 386, 121, 402}, {26, 406, 121, 422}}};
inline constexpr std::array<plat::Rect, 3> kGameSettingValues{{{132, 366, 264, 382}, {132, 386, 264, 402}, {132, 406, 264, 422}}};
inline constexpr plat::Rect kMapName{287, 272, 616, 295};
// The previews: the current map's whole, its neighbours' inner 76 pixels on the settings.
inline constexpr plat::Point kPreviousPreviewAt{284, 293};
inline constexpr plat::Point kPreviewAt{387, 293};
inline constexpr plat::Point kNextPreviewAt{543, 293};
inline constexpr int32_t kPreviewSize = 128;
inline constexpr int32_t kPreviewSliver = 76;
inline constexpr int32_t kMaps = 6;

inline constexpr std::array<std::string_view, 6> kMapNames{"Meat Grinder", "Fantasy Island",   "Lucifer's Lair",
                                                           "Heart of Darkness", "Siren's Song", "Rite of Passage"};
inline constexpr std::array<std::string_view, 2> kRulesNames{"Deathmatch", "Elimination"};
inline constexpr std::array<std::string_view, 4> kTimeLimitNames{"Off", "Short", "Medium", "Long"};
inline constexpr int32_t kFewestShips = 2;
inline constexpr int32_t kMostShips = 6;

inline constexpr std::string_view kMapPreviewFormat = "GameMenus\\Front\\Maps\\dmatch%02d_map.bmp";
inline constexpr std::string_view kArrowStrip = "GameMenus\\Front\\Arrow.bmp";
enum ArrowFrame : uint32_t { kArrowLeft = 0, kArrowRight = 1, kArrowLeftLit = 2, kArrowRightLit = 3 };

}  // namespace menu
