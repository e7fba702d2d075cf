// Sample content of the start-up and menus: the splash, the pause and waiting pictures, Multiplayer.dat.
#include "platform/Surface.h"
#include "tools/sample/Canvas.h"
#include "tools/sample/SampleBaggage.h"

namespace sample {
namespace {

constexpr uint16_t kNavy = plat::rgb565(10, 28, 60);
constexpr uint16_t kSea = plat::rgb565(24, 72, 120);
constexpr uint16_t kParchment = plat::rgb565(232, 216, 168);
constexpr uint16_t kInk = plat::rgb565(40, 24, 8);
constexpr uint16_t kGold = plat::rgb565(224, 184, 64);

Canvas Splash() {
  Canvas c(640, 480, kNavy);
  c.fillRect(0, 300, 640, 180, kSea);
  // A plain ship: hull and two sails.
  c.fillRect(250, 270, 140, 24, kInk);
  c.fillRect(272, 170, 40, 90, kParchment);
  c.fillRect(328, 150, 44, 110, kParchment);
  c.fillRect(290, 160, 4, 110, kInk);
  c.fillRect(348, 140, 4, 130, kInk);
  c.frameRect(20, 20, 600, 440, 4, kGold);
  c.textCentred(320, 60, "SALTREACH", 8, kGold);
  c.textCentred(320, 360, "SAMPLE DATA", 3, kParchment);
  c.textCentred(320, 400, "PLACEHOLDER PICTURES, NOT THE GAME'S ART", 2, kParchment);
  return c;
}

Canvas Paused() {
  Canvas c(240, 80, kParchment);
  c.frameRect(0, 0, 240, 80, 4, kInk);
  c.textCentred(120, 26, "PAUSED", 4, kInk);
  return c;
}

// Shown over the sea view of a network game until the host's ticks begin.
Canvas Waiting() {
  Canvas c(320, 80, kParchment);
  c.frameRect(0, 0, 320, 80, 4, kInk);
  c.textCentred(160, 26, "WAITING", 4, kInk);
  return c;
}

}  // namespace

void AddFrontEndContent(BaggageContents& contents) {
  contents.AddImage("GameMenus\\splash_legal.bmp", Splash());
  contents.AddImage("GameMenus\\PAUSED.bmp", Paused());
  contents.AddImage("GameMenus\\WAITING.bmp", Waiting());
  // The second line's first character says whether the game starts into multiplayer.
  contents.AddFile("Editor Files\\Multiplayer.dat", "Multiplayer start (1 = yes)\r\n0\r\n");
}

}  // namespace sample
