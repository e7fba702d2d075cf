// What a backend provides to the system: the display, the clock, OS events and dialogs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/Geometry.h"

namespace plat {

class AudioOutput;
class Display;
class System;
class Timers;

// Message-box flags and answers, in the classic numbering.
namespace mb {
constexpr uint32_t Ok = 0x00;
constexpr uint32_t OkCancel = 0x01;
constexpr uint32_t YesNoCancel = 0x03;
constexpr uint32_t YesNo = 0x04;
constexpr uint32_t IconStop = 0x10;
constexpr uint32_t IconQuestion = 0x20;
constexpr uint32_t IconExclamation = 0x30;
constexpr uint32_t IconInformation = 0x40;
// The third button is the default (Return presses it).
constexpr uint32_t DefaultButton3 = 0x200;
constexpr int AnswerOk = 1;
constexpr int AnswerCancel = 2;
constexpr int AnswerYes = 6;
constexpr int AnswerNo = 7;
// The answer of the button that Escape presses: No, Cancel, or the lone OK.
constexpr int escapeAnswer(uint32_t flags) {
  switch (flags & 0x0F) {
    case YesNo: return AnswerNo;
    case OkCancel:
    case YesNoCancel: return AnswerCancel;
    default: return AnswerOk;
  }
}
// The widest line of a message box, in characters: a box of this many is well inside a 640
// pixel screen in the desktop's dialog font.
constexpr size_t kBoxColumns = 60;
// The text as a box lays it out: its own line breaks kept, each longer line broken at spaces,
// and a word longer than a line (a folder's path) after a path separator where it has one, else
// at the width. Counts characters, never splitting one of UTF-8.
std::string wrapText(std::string_view text, size_t columns = kBoxColumns);
}  // namespace mb

// The operating-system family the program reports. The game was tested on one family and
// notes any other at start-up; our layer is that tested platform, so the real backend says 1.
namespace osfamily {
constexpr uint32_t Tested = 1;
constexpr uint32_t Other = 2;
}  // namespace osfamily

class Backend {
 public:
  virtual ~Backend() = default;

  virtual Display& display() = 0;
  virtual Timers& timers() = 0;

  // Turns pending operating-system events into input on the system (keys, mouse, activation,
  // close requests). Never blocks.
  virtual void pumpEvents(System& system) = 0;
  // Sleeps until an operating-system event arrives, wake() is called, or timeoutMs passes
  // (-1: no limit).
  virtual void waitEvents(int32_t timeoutMs) = 0;
  // Thread-safe: ends a waitEvents early because a message was posted or the program is asked
  // to end (SIGTERM, SIGINT); also ends a message box's wait in the second case.
  virtual void wake() = 0;

  // Waits for the user's answer; when the program is asked to end meanwhile, takes the box
  // down and returns mb::escapeAnswer(flags).
  virtual int messageBox(const std::string& text, const std::string& caption, uint32_t flags) = 0;
  // The full path of the running executable, from the operating system.
  virtual std::string executablePath() const = 0;
  virtual uint32_t platformFamily() const { return osfamily::Tested; }
  virtual uint64_t totalPhysicalMemory() const = 0;
  virtual uint64_t availablePhysicalMemory() const = 0;

  // The sound device the sound manager's mixer plays on; null where there is none.
  virtual AudioOutput* audioOutput() { return nullptr; }

  // The cursor picture or its visibility changed.
  virtual void cursorChanged(uint32_t /*cursorId*/, bool /*visible*/) {}
  // A colour picture for a cursor: 0xAARRGGBB pixels, top row first, alpha 0 where the screen
  // shows through; the hot spot in the picture's pixels. A cursor without one shows the OS's.
  virtual void defineCursor(uint32_t /*cursorId*/, std::span<const uint32_t> /*argb*/, int32_t /*width*/,
                            int32_t /*height*/, Point /*hotSpot*/) {}
  // Moves the OS mouse pointer (used to keep it inside a clipping rectangle).
  virtual void warpMouse(Point /*screen*/) {}
  // Clipping of the OS mouse pointer to a screen rectangle; null releases it.
  virtual void clipMouse(const Rect* /*screen*/) {}
  // Puts a plain text on the clipboard; false when there is none to put it on.
  virtual bool setClipboardText(const std::string& /*text*/) { return false; }
};

}  // namespace plat
