// Resource numbers and the string table: the program's titles, messages, cursors and commands.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace res {

// String table.
constexpr uint32_t kStringOleInitFailed = 100;
constexpr uint32_t kStringTitle = 57344;
// What each supply grid holds, by the grid's mode 0..7 (its cells' tips, and an empty cell's).
inline constexpr std::array<uint32_t, 8> kStringSupplyGridModes = {1018, 1019, 1021, 1020, 1022, 1023, 1024, 1025};

// Icons, menus and cursors.
constexpr uint32_t kMainFrame = 128;  // the frame's icon, menu and accelerators
constexpr uint32_t kGameCursor = 156;
// Icon 128 (kMainFrame): kIconSize x kIconSize RGB565 pixels, the top row first.
constexpr size_t kIconSize = 32;
const std::array<uint16_t, kIconSize * kIconSize>& ProgramIcon();

// Commands of the application and the frame.
constexpr uint32_t kCommandFileNew = 57600;
constexpr uint32_t kCommandFileOpen = 57601;
constexpr uint32_t kCommandPrintSetup = 57606;
constexpr uint32_t kCommandAppAbout = 57664;
constexpr uint32_t kCommandGameTimer = 32771;  // Pause, F11 and the "&Game Timer" item
constexpr uint32_t kCommandAbandonShip = 32839;  // Escape
constexpr uint32_t kCommandEnter = 33060;
// The four "Go Pirate!" items: Anglish 1st, Anglish 2nd, Darn 1st, Darn 2nd (the yes/no dialog's
// modes 1..4), and the cargo dialog's command, which no key or item sends.
inline constexpr std::array<uint32_t, 4> kCommandGoPirate = {32990, 33055, 33056, 33057};
constexpr uint32_t kCommandCargo = 32971;
// Of the game object.
constexpr uint32_t kCommandCutGrapplingLine = 32964;
constexpr uint32_t kCommandChartView = 33000;  // F9
constexpr uint32_t kCommandSpectate = 33046;   // Tab
constexpr uint32_t kCommandDebugInfo = 32956;  // F12
// Of the mobile container; the frame takes those that read or drive the ship control panel.
constexpr uint32_t kCommandReloadAllGuns = 32969;  // R, with the Instant Reload cheat on
constexpr uint32_t kCommandFirePort = 32775;
constexpr uint32_t kCommandFireStarboard = 32776;
constexpr uint32_t kCommandFireFore = 32777;
constexpr uint32_t kCommandFireAft = 32778;
constexpr uint32_t kCommandFireAll = 32779;
constexpr uint32_t kCommandShowShotType = 32780;
constexpr uint32_t kCommandBallShot = 32785;  // the shot menu's three items
constexpr uint32_t kCommandChainShot = 32786;
constexpr uint32_t kCommandGrapeShot = 32787;
constexpr uint32_t kCommandWheel = 32995;
constexpr uint32_t kCommandRudderLeft = 32997;
constexpr uint32_t kCommandRudderRight = 58112;
constexpr uint32_t kCommandSailsUp = 32998;
constexpr uint32_t kCommandSailsDown = 32999;
constexpr uint32_t kCommandSailsNone = 33022;
constexpr uint32_t kCommandSailsFull = 33023;
constexpr uint32_t kCommandShotCycleBack = 33050;
constexpr uint32_t kCommandShotCycleOn = 33051;
// Of the chart, or the sea view.
constexpr uint32_t kCommandChartZoomOut = 33058;
constexpr uint32_t kCommandChartZoomIn = 33059;
constexpr uint32_t kCommandChartCentre = 33061;
// The numeric keypad's keys 1..9, index = key - 1. The ids run 32825..32833 in another order.
inline constexpr std::array<uint32_t, 9> kCommandKeypad = {32827, 32831, 32828, 32832, 32829,
                                                           32833, 32825, 32830, 32826};
// The keypad key of a place on its 3 x 3 grid, row 0 the top (keys 7, 8, 9), column 0 the left.
constexpr uint32_t KeypadKeyAt(uint32_t row, uint32_t column) { return (2 - row) * 3 + column + 1; }

// One entry of the frame's accelerator table: a virtual key, or a typed character, and the
// command it sends.
struct Accelerator {
  uint32_t key;
  bool character;
  uint32_t command;
};

// Accelerator table 128, in its order; the first entry that matches a key wins.
inline constexpr Accelerator kFrameAccelerators[] = {
    {'-', true, kCommandShotCycleBack},
    {'=', true, kCommandShotCycleOn},
    {'K', false, kCommandCutGrapplingLine},
    {'R', false, kCommandReloadAllGuns},
    {'S', false, kCommandShowShotType},
    {'W', false, kCommandWheel},
    {'X', false, kCommandRudderRight},
    {'Z', false, kCommandRudderLeft},
    {0x6B, false, kCommandChartZoomIn},   // numeric keypad +
    {0x6D, false, kCommandChartZoomOut},  // numeric keypad -
    {0x61, false, kCommandKeypad[0]},     // numeric keypad 1..9
    {0x62, false, kCommandKeypad[1]},
    {0x63, false, kCommandKeypad[2]},
    {0x64, false, kCommandKeypad[3]},
    {0x65, false, kCommandKeypad[4]},
    {0x66, false, kCommandKeypad[5]},
    {0x67, false, kCommandKeypad[6]},
    {0x68, false, kCommandKeypad[7]},
    {0x69, false, kCommandKeypad[8]},
    {0x09, false, kCommandSpectate},       // Tab
    {0x20, false, kCommandFireAll},        // Space
    {0x0D, false, kCommandEnter},          // Enter
    {0x1B, false, kCommandAbandonShip},    // Escape
    {0x13, false, kCommandGameTimer},      // Pause
    {0x25, false, kCommandFirePort},       // Left
    {0x27, false, kCommandFireStarboard},  // Right
    {0x26, false, kCommandFireFore},       // Up
    {0x28, false, kCommandFireAft},        // Down
    {0x24, false, kCommandSailsNone},      // Home
    {0x23, false, kCommandSailsFull},      // End
    {0x21, false, kCommandSailsUp},        // Page Up
    {0x22, false, kCommandSailsDown},      // Page Down
    {0x78, false, kCommandChartView},      // F9
    {0x79, false, kCommandChartCentre},    // F10
    {0x7A, false, kCommandGameTimer},      // F11
    {0x7B, false, kCommandDebugInfo},      // F12
};

// The mobile container's developer commands of the "&Instrument" menu, which the frame does not
// show: the spawns (the three ghost ships, first, second and the last, normal one; the whales,
// icebergs and cashcow merchants by the player's ship), the add-mobile dialog and the toggle of
// damage from land and ship collisions.
inline constexpr std::array<uint32_t, 3> kCommandSpawnGhostShip = {0x80E0, 0x80E1, 0x80E2};
constexpr uint32_t kCommandSpawnLargeWhale = 0x80EF;
constexpr uint32_t kCommandSpawnSmallWhale = 0x80EB;
constexpr uint32_t kCommandSpawnLargeIceberg = 0x80EE;
constexpr uint32_t kCommandSpawnSmallIceberg = 0x80ED;
constexpr uint32_t kCommandSpawnLargeMerchant = 0x811D;
constexpr uint32_t kCommandSpawnSmallMerchant = 0x811E;
constexpr uint32_t kCommandAddMobile = 0x80BD;
constexpr uint32_t kCommandLandCollisionDamage = 0x8126;

// Ours: with no menu to hold the developer commands, these keys send them, and only while the
// Debug Info cheat is on in a single-player game (the frame's table above comes first; none of
// these keys is in it).
inline constexpr Accelerator kDeveloperKeys[] = {
    {0x70, false, kCommandAddMobile},            // F1
    {0x71, false, kCommandSpawnGhostShip[0]},    // F2
    {0x72, false, kCommandSpawnGhostShip[1]},    // F3
    {0x73, false, kCommandSpawnGhostShip[2]},    // F4
    {0x74, false, kCommandSpawnLargeWhale},      // F5
    {0x75, false, kCommandSpawnSmallWhale},      // F6
    {0x76, false, kCommandSpawnLargeIceberg},    // F7
    {0x77, false, kCommandSpawnSmallIceberg},    // F8
    {0x2D, false, kCommandSpawnLargeMerchant},   // Insert
    {0x2E, false, kCommandSpawnSmallMerchant},   // Delete
    {'L', false, kCommandLandCollisionDamage},
};

// Dialog templates.
constexpr uint32_t kDialogAbout = 100;
// The in-game dialogs': the trade family's (port, ship, loot), the ship-yard's, the cargo
// dialog's and its tabs', and the yes/no dialog's.
constexpr uint32_t kDialogTrade = 140;
constexpr uint32_t kDialogShipYard = 142;
constexpr uint32_t kDialogCargo = 147;
constexpr uint32_t kDialogCargoTabs = 149;
constexpr uint32_t kDialogYesNo = 158;
// The developer's modal "Adding A Mobile".
constexpr uint32_t kDialogAddMobile = 146;
// An in-game dialog template's size in pixels at the dialogs' font (427 x 296 dialog units of
// "MS Sans Serif" 8 make 640 x 481); none for another template.
std::optional<std::array<int32_t, 2>> DialogTemplateSize(uint32_t templateId);
// Controls of the in-game dialogs.
constexpr uint32_t kControlYes = 1186;
constexpr uint32_t kControlNo = 1187;
// The add-mobile dialog's: OK and Cancel, the first button of each radio group (the others
// follow it), the furling slider and the six percentage edits (men aboard, port guns, starboard
// guns, sailors, repair, marines).
constexpr uint32_t kControlOk = 1;
constexpr uint32_t kControlCancel = 2;
constexpr uint32_t kControlNationFirst = 1094;
constexpr uint32_t kControlMobileTypeFirst = 1106;
constexpr uint32_t kControlHeadingFirst = 1125;
constexpr uint32_t kControlFurling = 1133;
inline constexpr std::array<uint32_t, 6> kControlCrewPercent = {1138, 1140, 1142, 1145, 1148, 1151};

// The text of a string-table entry; empty when the table has none.
std::string LoadString(uint32_t id);

}  // namespace res
