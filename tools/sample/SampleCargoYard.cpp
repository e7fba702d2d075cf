// Sample pictures of the cargo dialog and the ship-yard: the cargo dialog's buttons, the
// category tabs plain, lit and pressed, and the ship-yard's buttons and grid cells.
#include <array>
#include <string>

#include "platform/Surface.h"
#include "tools/sample/Canvas.h"
#include "tools/sample/SampleBaggage.h"

namespace sample {
namespace {

constexpr uint16_t kInk = plat::rgb565(40, 24, 8);
constexpr uint16_t kWood = plat::rgb565(96, 56, 24);
constexpr uint16_t kDarkWood = plat::rgb565(56, 32, 16);
constexpr uint16_t kGold = plat::rgb565(224, 184, 64);
constexpr uint16_t kLit = plat::rgb565(248, 240, 160);
constexpr uint16_t kBone = plat::rgb565(240, 236, 220);

const std::string kTrade = "Port\\Trade\\";

// A plain button picture in one of its three looks: 0 normal, 1 hover, 2 pressed; the dialog
// writes its caption over it.
Canvas Plain(int w, int h, int look, const char* label) {
  Canvas c(w, h, look == 1 ? kGold : kWood);
  c.frameRect(0, 0, w, h, 3, look == 1 ? kLit : kDarkWood);
  if (look == 2) c.fillRect(4, 4, w - 8, h - 8, kDarkWood);
  if (*label != 0) c.textCentred(w / 2, h / 2 - 4, label, 1, look == 1 ? kInk : kBone);
  return c;
}

}  // namespace

void AddCargoAndYardContent(BaggageContents& contents) {
  const std::array<const char*, 3> looks = {"", "Foc", "Dep"};
  for (int look = 0; look < 3; ++look)
    contents.AddImage(kTrade + "ButExit" + looks[static_cast<size_t>(look)] + ".bmp", Plain(128, 32, look, ""));
  // The category tabs' strips are the trade screens' (they share them).

  const std::string yard = "Port\\Upgrade\\";
  struct Button {
    const char* name;
    int w, h;
    const char* label;
  };
  for (const Button& b : {Button{"butUpgrade", 130, 24, "UPGRADE"}, Button{"butTrade", 127, 128, "TRADE"},
                          Button{"butDeal", 96, 64, "DEAL"}}) {
    for (int look = 0; look < 3; ++look)
      contents.AddImage(yard + b.name + looks[static_cast<size_t>(look)] + ".bmp", Plain(b.w, b.h, look, b.label));
  }
  // The grid's cells: current, can go down, can go up; each plain and hovered.
  static constexpr std::array<uint16_t, 3> kCellColour = {plat::rgb565(224, 184, 64), plat::rgb565(160, 64, 48),
                                                          plat::rgb565(64, 144, 72)};
  const std::array<const char*, 3> cells = {"GridCurrent", "GridDowngradeable", "GridUpgradeable"};
  for (size_t i = 0; i < cells.size(); ++i) {
    for (const bool hover : {false, true}) {
      Canvas c(24, 24, kDarkWood);
      c.fillRect(2, 2, 20, 20, kCellColour[i]);
      if (hover) c.frameRect(0, 0, 24, 24, 2, kLit);
      contents.AddImage(yard + cells[i] + (hover ? "Foc" : "") + ".bmp", c);
    }
  }
}

}  // namespace sample
