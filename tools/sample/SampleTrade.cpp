// Sample pictures of the trade screens: the category tabs in their three looks, the flags, the
// Deal, Leave, ship-yard and rumour buttons, the rumour's backdrop and the ports' nationality
// pictures.
#include <algorithm>
#include <array>
#include <string>

#include "base/Nations.h"
#include "platform/Surface.h"
#include "tools/sample/Canvas.h"
#include "tools/sample/DialogPalette.h"
#include "tools/sample/SampleBaggage.h"

namespace sample {
namespace {

using namespace palette;

const std::string kTrade = "Port\\Trade\\";

// The three looks of a button: normal, lit under the pointer, pressed in.
enum class Look { kNormal, kLit, kPressed, kDisabled };

Canvas Button(int w, int h, const char* label, Look look) {
  const uint16_t field = look == Look::kLit ? kGold : look == Look::kDisabled ? kGrey : kWood;
  Canvas c(w, h, field);
  c.frameRect(0, 0, w, h, 3, look == Look::kLit ? kLit : kDarkWood);
  if (look == Look::kPressed) c.fillRect(4, 4, w - 8, h - 8, kDarkWood);
  c.textCentred(w / 2, h / 2 - 6, label, 1, look == Look::kLit ? kInk : kParchment);
  return c;
}

// Five 32 x 32 tabs side by side, one a goods category, each with its initial.
Canvas TabStrip(Look look) {
  static constexpr std::array<const char*, 5> kInitials = {"R", "A", "S", "L", "X"};
  Canvas c(5 * 32, 32, kDarkWood);
  for (int i = 0; i < 5; ++i) {
    c.fillRect(i * 32, 0, 32, 32, look == Look::kLit ? kGold : look == Look::kPressed ? kDarkWood : kWood);
    c.frameRect(i * 32, 0, 32, 32, 2, look == Look::kLit ? kLit : kInk);
    c.textCentred(i * 32 + 16, 10, kInitials[static_cast<size_t>(i)], 1, look == Look::kLit ? kInk : kParchment);
  }
  return c;
}

// Eleven 48 x 32 flags side by side, each its column's colour and number.
Canvas FlagStrip() {
  Canvas c(11 * 48, 32, kDarkWood);
  for (int i = 0; i < 11; ++i) {
    const auto shade = static_cast<uint8_t>(40 + i * 20);
    c.fillRect(i * 48 + 2, 2, 44, 28, plat::rgb565(shade, static_cast<uint8_t>(200 - i * 15), static_cast<uint8_t>(i * 23)));
    c.textCentred(i * 48 + 24, 10, std::to_string(i), 1, kParchment);
  }
  return c;
}

void AddButton(BaggageContents& contents, const std::string& base, int w, int h, const char* label) {
  contents.AddImage(base + ".bmp", Button(w, h, label, Look::kNormal));
  contents.AddImage(base + "Foc.bmp", Button(w, h, label, Look::kLit));
  contents.AddImage(base + "Dep.bmp", Button(w, h, label, Look::kPressed));
}

}  // namespace

void AddTradeContent(BaggageContents& contents) {
  contents.AddImage(kTrade + "sidetabs.BMP", TabStrip(Look::kNormal));
  contents.AddImage(kTrade + "sidetabslit.BMP", TabStrip(Look::kLit));
  contents.AddImage(kTrade + "sidetabsin.BMP", TabStrip(Look::kPressed));
  contents.AddImage(kTrade + "flagicons.bmp", FlagStrip());
  AddButton(contents, kTrade + "ButSail", 128, 64, "LEAVE");
  AddButton(contents, kTrade + "butTradeDeal", 96, 64, "DEAL");
  AddButton(contents, kTrade + "butLoot", 96, 64, "LOOT");
  contents.AddImage(kTrade + "butTradeDisabled.bmp", Button(96, 64, "DEAL", Look::kDisabled));
  AddButton(contents, kTrade + "ButShipYard", 127, 128, "SHIP YARD");
  AddButton(contents, kTrade + "ButRumour", 128, 64, "RUMOUR");
  Canvas rumour(272, 256, kParchment);
  rumour.frameRect(0, 0, 272, 256, 4, kWood);
  contents.AddImage(kTrade + "RumourBackdrop.bmp", rumour);
  // Each nation's picture of its ports; nation 0's in three variants, 6, 7 and 10's in two.
  for (int32_t nation = 0; nation < nations::kCount; ++nation) {
    const std::string name = std::string("Port\\Nationalities\\") + nations::kTable[static_cast<size_t>(nation)].name;
    const int variants = nation == 0 ? 3 : (nation == 6 || nation == 7 || nation == 10) ? 2 : 0;
    for (int v = 0; v < std::max(variants, 1); ++v) {
      Canvas c(128, 128, plat::rgb565(static_cast<uint8_t>(nation * 18), 96, static_cast<uint8_t>(200 - v * 60)));
      c.frameRect(0, 0, 128, 128, 3, kWood);
      c.textCentred(64, 56, std::to_string(nation), 2, kParchment);
      contents.AddImage(variants == 0 ? name + ".BMP" : name + "_" + std::to_string(v) + ".BMP", c);
    }
  }
}

}  // namespace sample
