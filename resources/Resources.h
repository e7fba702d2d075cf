// Resource numbers and the string table: the program's titles, messages, cursors and commands.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace res {

// String table.
constexpr uint32_t kStringOleInitFailed = 100;
constexpr uint32_t kStringTitle = 57344;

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
constexpr uint32_t kCommandGameTimer = 32771;
// Of the game object.
constexpr uint32_t kCommandCutGrapplingLine = 32964;

// One entry of the frame's accelerator table: a virtual key, or a typed character, and the
// command it sends.
struct Accelerator {
  uint32_t key;
  bool character;
  uint32_t command;
};

// Accelerator table 128, in its order; the first entry that matches a key wins.
inline constexpr Accelerator kFrameAccelerators[] = {
    {'-', true, 33050},   {'=', true, 33051},   {'K', false, 32964},  {'R', false, 32969},
    {'S', false, 32780},  {'W', false, 32995},  {'X', false, 58112},  {'Z', false, 32997},
    {0x6B, false, 33059}, {0x6D, false, 33058},  // numeric keypad + and -
    {0x61, false, 32827}, {0x62, false, 32831}, {0x63, false, 32828}, {0x64, false, 32832},
    {0x65, false, 32829}, {0x66, false, 32833}, {0x67, false, 32825}, {0x68, false, 32830},
    {0x69, false, 32826},  // numeric keypad 1..9
    {0x09, false, 33046}, {0x20, false, 32779}, {0x0D, false, 33060}, {0x1B, false, 32839},
    {0x13, false, 32771},  // Tab, Space, Enter, Escape, Pause
    {0x25, false, 32775}, {0x27, false, 32776}, {0x26, false, 32777}, {0x28, false, 32778},  // Left, Right, Up, Down
    {0x24, false, 33022}, {0x23, false, 33023}, {0x21, false, 32998}, {0x22, false, 32999},  // Home, End, Page Up, Page Down
    {0x78, false, 33000}, {0x79, false, 33061}, {0x7A, false, 32771}, {0x7B, false, 32956},  // F9..F12
};

// Dialog templates.
constexpr uint32_t kDialogAbout = 100;

// The text of a string-table entry; empty when the table has none.
std::string LoadString(uint32_t id);

}  // namespace res
