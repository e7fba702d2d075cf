// Sample pictures of the in-game dialogs: the yes/no questions and their buttons, the goods
// icons plain and lit, and the pictures the trade, loot, ship-yard and cargo dialogs show.
#include <array>
#include <string>

#include "platform/Surface.h"
#include "tools/sample/Canvas.h"
#include "tools/sample/DialogPalette.h"
#include "tools/sample/SampleBaggage.h"

namespace sample {
namespace {

using namespace palette;

const std::string kResource = "GameMenus\\Resource\\";
const std::string kTrade = "Port\\Trade\\";
constexpr int kIcon = 32;

// The question over the top two thirds; the buttons cover the bottom third.
Canvas Question(const char* first, const char* second, bool pirate) {
  Canvas c(288, 288, pirate ? kPirate : kParchment);
  c.frameRect(0, 0, 288, 192, 4, pirate ? kBone : kWood);
  const uint16_t ink = pirate ? kBone : kInk;
  c.textCentred(144, 60, first, 3, ink);
  c.textCentred(144, 100, second, 3, ink);
  c.fillRect(0, 192, 288, 96, kDarkWood);
  return c;
}

Canvas Button(int w, int h, const char* label, bool lit) {
  Canvas c(w, h, lit ? kGold : kWood);
  c.frameRect(0, 0, w, h, 3, lit ? kLit : kDarkWood);
  c.textCentred(w / 2, h / 2 - 10, label, 3, lit ? kInk : kParchment);
  return c;
}

// A strip of 32 x 32 icons side by side, each in its category's colour with its frame number.
Canvas IconStrip(int frames, bool lit, bool mission) {
  static constexpr std::array<uint16_t, 5> kCategory = {
      plat::rgb565(160, 104, 48), plat::rgb565(96, 96, 104), plat::rgb565(64, 120, 64), plat::rgb565(136, 48, 112),
      plat::rgb565(176, 144, 32)};
  // First frame of each category in the goods strip; 20 to 22 are the other look of people.
  static constexpr std::array<int, 5> kFirst = {0, 4, 7, 10, 14};
  Canvas c(frames * kIcon, kIcon, kPirate);
  for (int f = 0; f < frames; ++f) {
    int category = 4;
    for (int k = 4; k >= 0; --k) {
      if (f >= kFirst[static_cast<size_t>(k)]) {
        category = k;
        break;
      }
    }
    const uint16_t colour = mission ? plat::rgb565(40, 96, 160) : kCategory[static_cast<size_t>(category)];
    const int x = f * kIcon;
    c.fillRect(x + 2, 2, kIcon - 4, kIcon - 4, colour);
    if (lit) c.frameRect(x, 0, kIcon, kIcon, 2, kLit);
    c.textCentred(x + kIcon / 2, 12, std::to_string(f), 1, lit ? kLit : kBone);
  }
  return c;
}

// A dialog's whole picture: its title over a bordered field.
Canvas DialogPicture(int w, int h, const char* title, uint16_t field) {
  Canvas c(w, h, field);
  c.frameRect(0, 0, w, h, 6, kWood);
  // A full-screen dialog writes its captions across the top middle; its title keeps to the top
  // right corner, clear of them.
  if (w >= 400) c.textCentred(w - 68, 24, title, 1, kParchment);
  else c.textCentred(w / 2, 24, title, 1, kParchment);
  return c;
}

// The game's pointer, which the dialogs show too: a gold arrow edged in ink, its tip (the hot
// spot) at the top left, on magenta, which the cursor leaves transparent.
Canvas CursorArrow() {
  Canvas c(kIcon, kIcon, plat::rgb565(255, 0, 255));
  constexpr int kLength = 20;
  for (int y = 0; y < kLength; ++y) {
    const int width = y < 14 ? y / 2 + 1 : 14 - y + 7;
    for (int x = 0; x <= width && x < kIcon; ++x) c.set(x, y, x == 0 || x == width || y == kLength - 1 ? kInk : kGold);
  }
  return c;
}

}  // namespace

void AddDialogContent(BaggageContents& contents) {
  contents.AddImage(kResource + "GameCursor.bmp", CursorArrow());
  contents.AddImage(kResource + "Abandonoption.BMP", Question("ABANDON", "SHIP?", false));
  const std::array<const char*, 4> pirates = {"", "2", "3", "4"};
  for (const char* suffix : pirates) {
    const std::string variant = *suffix == 0 ? "1" : suffix;
    contents.AddImage(kResource + "pirateoption" + suffix + ".BMP", Question("GO PIRATE?", variant.c_str(), true));
  }
  std::array<std::string, 5> suffixes = {"AB", "", "2", "3", "4"};
  for (const std::string& suffix : suffixes) {
    for (const bool yes : {true, false}) {
      const std::string name = kResource + (yes ? "Yes" : "No") + suffix;
      contents.AddImage(name + ".bmp", Button(144, 96, yes ? "YES" : "NO", false));
      contents.AddImage(name + "Foc.bmp", Button(144, 96, yes ? "YES" : "NO", true));
    }
  }
  contents.AddImage(kTrade + "tradeicons.BMP", IconStrip(23, false, false));
  contents.AddImage(kTrade + "tradeiconslit.BMP", IconStrip(23, true, false));
  contents.AddImage(kTrade + "MissionSpecial.bmp", IconStrip(13, false, true));
  contents.AddImage(kTrade + "MissionSpecialLit.bmp", IconStrip(13, true, true));
  contents.AddImage(kTrade + "BkgrndTrade.bmp", DialogPicture(640, 480, "TRADE WITH PORT", kSea));
  contents.AddImage(kTrade + "BkgrndTradeShipToShip.bmp", DialogPicture(640, 480, "TRADE WITH SHIP", kSea));
  contents.AddImage("Ship\\LootingShip.bmp", DialogPicture(640, 480, "LOOT", kPirate));
  contents.AddImage("Port\\Upgrade\\BkgrndShipYard.bmp", DialogPicture(640, 480, "SHIP YARD", kDarkWood));
  contents.AddImage(kTrade + "BkgrndTradeAtSea.bmp", DialogPicture(128, 352, "CARGO", kSea));
}

}  // namespace sample
