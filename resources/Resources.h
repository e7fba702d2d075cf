// Resource numbers and the string table: the program's titles, messages, cursors and commands.
#pragma once

#include <cstdint>
#include <string>

namespace res {

// String table.
constexpr uint32_t kStringOleInitFailed = 100;
constexpr uint32_t kStringTitle = 57344;

// Icons, menus and cursors.
constexpr uint32_t kMainFrame = 128;  // the frame's icon, menu and accelerators
constexpr uint32_t kGameCursor = 156;

// Commands of the application and the frame.
constexpr uint32_t kCommandFileNew = 57600;
constexpr uint32_t kCommandFileOpen = 57601;
constexpr uint32_t kCommandPrintSetup = 57606;
constexpr uint32_t kCommandAppAbout = 57664;
constexpr uint32_t kCommandGameTimer = 32771;

// Dialog templates.
constexpr uint32_t kDialogAbout = 100;

// The text of a string-table entry; empty when the table has none.
std::string LoadString(uint32_t id);

}  // namespace res
