// Sample pictures of the resource panel's ship and port pages: a picture of every nation's ship
// of every class and of every nation's port (both garrison looks where a nation has two), the
// field labels of both pages and their button strips.
#include <string>

#include "base/Nations.h"
#include "graphics/ShipModel.h"
#include "platform/Surface.h"
#include "tools/sample/Canvas.h"
#include "tools/sample/ResourcePanelPalette.h"
#include "tools/sample/SampleBaggage.h"

namespace sample {
namespace {

const std::string kShipFolder = "Ship\\Info_Panel\\";
const std::string kPortFolder = "Port\\Info\\";
using namespace panelpalette;
constexpr uint16_t kDead = plat::rgb565(56, 56, 64);
constexpr uint16_t kDeadText = plat::rgb565(112, 112, 120);
constexpr uint16_t kSky = plat::rgb565(120, 168, 216);
constexpr uint16_t kSea = plat::rgb565(24, 72, 136);
constexpr uint16_t kHull = plat::rgb565(96, 64, 32);
constexpr uint16_t kCanvas = plat::rgb565(232, 224, 200);
constexpr uint16_t kLand = plat::rgb565(96, 144, 64);
constexpr uint16_t kWall = plat::rgb565(176, 160, 128);
// One flag colour a nation, to tell the pictures apart (our own choice).
constexpr uint16_t kFlags[nations::kCount] = {
    plat::rgb565(200, 32, 32),  plat::rgb565(32, 120, 48),  plat::rgb565(16, 16, 16),   plat::rgb565(64, 16, 16),
    plat::rgb565(200, 160, 32), plat::rgb565(120, 48, 160), plat::rgb565(200, 96, 32),  plat::rgb565(160, 96, 48),
    plat::rgb565(32, 160, 160), plat::rgb565(96, 96, 200),  plat::rgb565(232, 232, 232), plat::rgb565(200, 64, 120),
    plat::rgb565(32, 48, 160),  plat::rgb565(128, 128, 128)};

// The ship page's picture is cut in two above and below the statistics strip.
constexpr int kWidth = 128;
constexpr int kShipPictureHeight = 120;
constexpr int kStatisticsHeight = 80;
constexpr int kPortPictureHeight = 82;
constexpr int kPortLabelHeight = 118;
constexpr int kLastShipClass = 8;

// A ship under sail, more masts for the larger classes, with its nation's flag and file name.
Canvas ShipPicture(int32_t nation, int32_t classCode, const std::string& name) {
  Canvas c(kWidth, kShipPictureHeight, kSky);
  c.fillRect(0, 90, kWidth, kShipPictureHeight - 90, kSea);
  const int masts = classCode <= 2 ? 3 : classCode <= 6 ? 2 : 1;
  const int length = 100 - 6 * classCode;
  const int left = (kWidth - length) / 2;
  c.fillRect(left, 80, length, 14, kHull);
  c.fillRect(left + 6, 94, length - 12, 4, kHull);
  for (int m = 0; m < masts; ++m) {
    const int x = left + length * (m + 1) / (masts + 1);
    c.fillRect(x, 20, 2, 60, kHull);
    c.fillRect(x - 14, 28, 30, 20, kCanvas);
    c.fillRect(x - 12, 52, 26, 22, kCanvas);
  }
  c.fillRect(left + length - 14, 10, 16, 10, kFlags[nation]);
  c.frameRect(0, 0, kWidth, kShipPictureHeight, 1, kEdge);
  c.text(4, 4, name, 1, kText);
  return c;
}

// A harbour of the nation: its fort, with a flag up when the garrison's sum is odd.
Canvas PortPicture(int32_t nation, const std::string& name, bool flagUp) {
  Canvas c(kWidth, kPortPictureHeight, kSky);
  c.fillRect(0, 60, kWidth, kPortPictureHeight - 60, kSea);
  c.fillRect(10, 40, 108, 22, kLand);
  c.fillRect(40, 24, 48, 20, kWall);
  c.fillRect(62, 8, 2, 16, kHull);
  if (flagUp) c.fillRect(64, 8, 16, 10, kFlags[nation]);
  c.frameRect(0, 0, kWidth, kPortPictureHeight, 1, kEdge);
  c.textCentred(kWidth / 2, 68, name, 1, kText);
  return c;
}

// Field labels on the panel colour, left-aligned at the given rows.
template <size_t N>
Canvas Labels(int height, const std::pair<int, const char*> (&labels)[N]) {
  Canvas c(kWidth, height, kPanel);
  c.frameRect(0, 0, kWidth, height, 1, kEdge);
  for (const auto& [y, text] : labels) c.text(4, y, text, 1, kGold);
  return c;
}

// A strip of button frames: each a dead, a normal or a lit look of its label.
struct Frame {
  const char* label;
  int look;  // 0 dead, 1 normal, 2 lit
};
template <size_t N>
Canvas Buttons(int height, const Frame (&frames)[N]) {
  Canvas c(kWidth * static_cast<int>(N), height, kPanel);
  for (size_t i = 0; i < N; ++i) {
    const int x = kWidth * static_cast<int>(i);
    const Frame& f = frames[i];
    c.fillRect(x, 0, kWidth, height, f.look == 0 ? kDead : f.look == 2 ? kPanelLit : kPanel);
    c.frameRect(x, 0, kWidth, height, 1, kEdge);
    if (f.look != 0) c.frameRect(x + 3, 3, kWidth - 6, height - 6, 1, kGold);
    if (f.label[0] != 0) c.textCentred(x + kWidth / 2, height / 2 - 3, f.label, 1, f.look == 0 ? kDeadText : kText);
  }
  return c;
}

}  // namespace

void AddInfoPagesContent(BaggageContents& out) {
  for (int32_t nation = 0; nation < nations::kCount; ++nation) {
    for (int32_t classCode = 0; classCode <= kLastShipClass; ++classCode) {
      const std::string name = std::string(nations::kTable[static_cast<size_t>(nation)].code) +
                               CRTGFileParser::TypeCode(classCode);
      out.AddImage(kShipFolder + name + ".BMP", ShipPicture(nation, classCode, name));
    }
    const std::string port = nations::kTable[static_cast<size_t>(nation)].name;
    if (nation == 0 || nation == 6 || nation == 7 || nation == 10) {
      out.AddImage(kPortFolder + port + "0.BMP", PortPicture(nation, port, false));
      out.AddImage(kPortFolder + port + "1.BMP", PortPicture(nation, port, true));
    } else {
      out.AddImage(kPortFolder + port + ".BMP", PortPicture(nation, port, true));
    }
  }
  // The labels face the figures the pages write at their right: the ship's at 35, 47 and 59
  // below the strip's top, the port's at 5, 29, 53, 77 and 101 below the label's.
  const std::pair<int, const char*> statistics[] = {{37, "Hull"}, {49, "Sails"}, {61, "Crew"}};
  out.AddImage(kShipFolder + "HullSailCrewBit.bmp", Labels(kStatisticsHeight, statistics));
  const std::pair<int, const char*> port[] = {
      {7, "Port"}, {31, "Nation"}, {55, "Level"}, {79, "Goods"}, {103, "Garrison"}};
  out.AddImage("Port\\Port_Label.BMP", Labels(kPortLabelHeight, port));
  const Frame large[] = {{"", 0},      {"Trade", 1}, {"Trade", 2}, {"Board", 1},
                         {"Board", 2}, {"Loot", 1},  {"Loot", 2}};
  out.AddImage(kShipFolder + "FirstLargeButton.BMP", Buttons(30, large));
  const Frame small[] = {{"", 0},          {"Reel in/out", 1}, {"Reel in/out", 2}, {"Cut lines", 1},
                         {"Cut lines", 2}, {"Scuttle", 1},     {"Scuttle", 2}};
  out.AddImage(kShipFolder + "SecondSmallerButton.BMP", Buttons(29, small));
  const Frame portButtons[] = {{"Assault", 0}, {"Assault", 1}, {"Assault", 2},
                                {"Trade", 0},   {"Trade", 1},   {"Trade", 2}};
  out.AddImage(kPortFolder + "AssaultAndTrade.BMP", Buttons(44, portButtons));
}

}  // namespace sample
