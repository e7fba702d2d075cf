// Window message numbers and the message record that the queue carries.
#pragma once

#include <cstdint>

namespace plat {

using WindowHandle = uint32_t;  // 0 names no window
constexpr WindowHandle kNoWindow = 0;

// One queued message: the target window, a number and two 32-bit words.
struct Message {
  WindowHandle window = kNoWindow;
  uint32_t id = 0;
  uint32_t w = 0;
  uint32_t l = 0;
};

// The window system's own message numbers. The values follow the classic desktop numbering
// so that the game's tables (idle-starting messages, the application range) read as they did.
namespace msg {
constexpr uint32_t Null = 0x0000;
constexpr uint32_t Create = 0x0001;
constexpr uint32_t Destroy = 0x0002;
constexpr uint32_t Size = 0x0005;
constexpr uint32_t Activate = 0x0006;
constexpr uint32_t SetFocus = 0x0007;
constexpr uint32_t KillFocus = 0x0008;
constexpr uint32_t Paint = 0x000F;
constexpr uint32_t Close = 0x0010;
constexpr uint32_t Quit = 0x0012;
constexpr uint32_t EraseBackground = 0x0014;
constexpr uint32_t ShowWindow = 0x0018;
constexpr uint32_t ContextMenu = 0x007B;
constexpr uint32_t NcMouseMove = 0x00A0;
constexpr uint32_t NcRButtonDown = 0x00A4;
constexpr uint32_t KeyDown = 0x0100;
constexpr uint32_t KeyUp = 0x0101;
constexpr uint32_t Char = 0x0102;
constexpr uint32_t Command = 0x0111;
constexpr uint32_t Timer = 0x0113;
constexpr uint32_t SysTimer = 0x0118;
constexpr uint32_t MouseMove = 0x0200;
constexpr uint32_t LButtonDown = 0x0201;
constexpr uint32_t LButtonUp = 0x0202;
constexpr uint32_t RButtonDown = 0x0204;
constexpr uint32_t RButtonUp = 0x0205;
constexpr uint32_t MButtonDown = 0x0207;
constexpr uint32_t MButtonUp = 0x0208;
constexpr uint32_t CaptureChanged = 0x0215;
constexpr uint32_t KickIdle = 0x036A;  // the framework's "run idle processing" nudge
constexpr uint32_t App = 0x8000;       // first number of the application range
}  // namespace msg

// Activation states in the low half of an Activate message's first word.
namespace activate {
constexpr uint32_t Inactive = 0;
constexpr uint32_t Active = 1;
constexpr uint32_t ClickActive = 2;
}  // namespace activate

// Mouse-message key flags (first word of mouse messages).
namespace mk {
constexpr uint32_t LButton = 0x0001;
constexpr uint32_t RButton = 0x0002;
constexpr uint32_t Shift = 0x0004;
constexpr uint32_t Control = 0x0008;
constexpr uint32_t MButton = 0x0010;
}  // namespace mk

// Hit-test codes of non-client mouse messages.
namespace hit {
constexpr uint32_t Client = 1;
constexpr uint32_t Caption = 2;
}  // namespace hit

}  // namespace plat
