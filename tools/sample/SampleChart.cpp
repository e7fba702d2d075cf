// Sample pictures of the radar and the chart: cells, tiles, marker, wind gauge, frames, the
// chart itself, its icons, markers and zoom buttons, in the sizes the windows draw them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Surface.h"
#include "tools/sample/Canvas.h"
#include "sim/LandTables.h"
#include "tools/sample/SampleBaggage.h"
#include "tools/sample/SampleLand.h"
#include "windows/WorldWnd.h"

namespace sample {
namespace {

constexpr uint16_t kKey = 0x07E0;
constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kSea = plat::rgb565(24, 72, 136);
constexpr uint16_t kDeepSea = plat::rgb565(16, 48, 104);
constexpr uint16_t kLand = plat::rgb565(168, 144, 88);
constexpr uint16_t kShore = plat::rgb565(216, 200, 136);
constexpr uint16_t kGrid = plat::rgb565(64, 112, 176);
constexpr uint16_t kWood = plat::rgb565(112, 72, 40);
constexpr uint16_t kBrass = plat::rgb565(224, 184, 64);
constexpr uint16_t kRed = plat::rgb565(224, 40, 32);
constexpr uint16_t kGreen = plat::rgb565(40, 200, 72);
constexpr uint16_t kGrey = plat::rgb565(176, 176, 176);
constexpr uint16_t kGold = plat::rgb565(248, 216, 48);
constexpr uint16_t kPink = plat::rgb565(248, 136, 200);
constexpr uint16_t kIce = plat::rgb565(208, 240, 255);
constexpr uint16_t kWhale = plat::rgb565(80, 80, 104);

constexpr int kRadarSide = 128;
// The chart picture spans the world's width in this many pixels; the campaign world is 4 : 3.
constexpr int kChartWidth = 1600;
constexpr int kChartHeight = 1200;

// A filled diamond of half-width r about the centre.
void Diamond(Canvas& c, int cx, int cy, int r, uint16_t colour) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (std::abs(x) + std::abs(y) <= r) c.set(cx + x, cy + y, colour);
}

// A 3 x 3 coast tile: land in the corner or along the edge its frame number picks.
Canvas CoastTile(int frame) {
  Canvas c(3, 3, kSea);
  const int corner = frame % 4;
  c.set(corner % 2 * 2, corner / 2 * 2, kShore);
  if (frame % 2 == 1) c.fillRect(0, corner / 2 * 2, 3, 1, kShore);
  return c;
}

Canvas HeadingMarker() {
  Canvas c(9, 9, kKey);
  Diamond(c, 4, 4, 4, kBlack);
  Diamond(c, 4, 4, 3, kBrass);
  return c;
}

// Five 13 x 13 frames, calm to storm: a pennant that grows with the wind.
Canvas WindGauge() {
  Canvas c(13 * 5, 13, kKey);
  for (int f = 0; f < 5; ++f) {
    Diamond(c, 13 * f + 6, 6, 6, kBlack);
    Diamond(c, 13 * f + 6, 6, 5, kWhite);
    Diamond(c, 13 * f + 6, 6, f, f >= 3 ? kRed : kGrid);
  }
  return c;
}

// A letter of the compass on the key.
Canvas Letter(char letter) {
  Canvas c(8, 8, kKey);
  c.text(1, 0, std::string(1, letter), 1, kWhite);
  return c;
}

// The radar frame: wood round a circle of the key, which shows the map through it.
Canvas RadarFrame(int inner) {
  Canvas c(kRadarSide, kRadarSide, kWood);
  const int centre = kRadarSide / 2;
  for (int y = 0; y < kRadarSide; ++y)
    for (int x = 0; x < kRadarSide; ++x) {
      const int dx = x - centre, dy = y - centre;
      const int d = dx * dx + dy * dy;
      if (d < inner * inner) c.set(x, y, kKey);
      else if (d < (inner + 2) * (inner + 2)) c.set(x, y, kBrass);
    }
  return c;
}

// A piece of a frame cut at its place.
Canvas Piece(const Canvas& frame, int x, int y, int w, int h, bool variant) {
  Canvas c(w, h, kKey);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const uint16_t p = frame.pixel(x + i, y + j);
      c.set(i, j, variant && p == kWood ? kGrey : p);
    }
  return c;
}

// The world chart: the campaign land's tiles over a sea with a grid of ten-degree lines; the
// picture is as many tiles high, for the width, as the world.
Canvas ChartPicture() {
  const SampleLand land = MakeCampaignLand();
  Canvas c(kChartWidth, kChartHeight, kSea);
  for (int y = 0; y < kChartHeight; ++y) {
    const auto row = static_cast<uint32_t>(static_cast<int64_t>(y) * land.tilesAcross / kChartWidth);
    for (int x = 0; x < kChartWidth; ++x) {
      const auto column = static_cast<uint32_t>(static_cast<int64_t>(x) * land.tilesAcross / kChartWidth);
      const uint16_t code = row < land.tilesDown ? land.At(column, row) : landcode::OpenSea();
      const uint32_t cls = (code >> 12) & 7u;
      if (code == landcode::OpenSea()) {
        if ((x / 8 + y / 8) % 2 == 1) c.set(x, y, kDeepSea);
      } else {
        c.set(x, y, cls == landtable::kCoast || cls == landtable::kSettlement ? kShore : kLand);
      }
    }
  }
  for (int x = 0; x < kChartWidth; x += kChartWidth / 36) c.fillRect(x, 0, 1, kChartHeight, kGrid);
  for (int y = 0; y < kChartHeight; y += kChartHeight / 18) c.fillRect(0, y, kChartWidth, 1, kGrid);
  return c;
}

// A chart icon: a hull shape (or a port's tower) in the relation's colour.
Canvas Icon(int size, uint16_t colour, int shape) {
  Canvas c(size, size, kKey);
  const int h = size / 2;
  switch (shape) {
    case 0:  // a ship
      Diamond(c, h, h, h - 1, kBlack);
      Diamond(c, h, h, h - 2, colour);
      break;
    case 1:  // a large ship
      c.fillRect(0, h - h / 2, size, h, kBlack);
      c.fillRect(1, h - h / 2 + 1, size - 2, h - 2, colour);
      break;
    case 2:  // a merchant
      c.fillRect(h / 2, 0, h, size, kBlack);
      c.fillRect(h / 2 + 1, 1, h - 2, size - 2, colour);
      break;
    default:  // a port
      c.fillRect(0, 0, size, size, kBlack);
      c.fillRect(1, 1, size - 2, size - 2, colour);
      c.fillRect(h - 1, 0, 2, size, kBlack);
      break;
  }
  return c;
}

Canvas XMarker(int size) {
  Canvas c(size, size, kKey);
  for (int i = 0; i < size; ++i)
    for (int t = 0; t < 2; ++t) {
      c.set(i, std::min(size - 1, i + t), kRed);
      c.set(size - 1 - i, std::min(size - 1, i + t), kRed);
    }
  return c;
}

// Four 32 x 32 frames: a lens with the zoom level's number.
Canvas MagnifyButtons() {
  Canvas c(32 * 4, 32, kKey);
  for (int f = 0; f < 4; ++f) {
    Diamond(c, 32 * f + 16, 16, 15, kBrass);
    Diamond(c, 32 * f + 16, 16, 12, kWhite);
    c.textCentred(32 * f + 16, 12, std::to_string(f), 1, kBlack);
  }
  return c;
}

struct IconSpec {
  const char* small;
  const char* large;
  uint16_t colour;
  int shape;
};
constexpr std::array<IconSpec, 20> kIcons = {{
    {"chart_ship8_icon.bmp", "chart_ship16_icon.bmp", kGold, 0},
    {"chart_shiplarge8_icon.bmp", "chart_shiplarge16_icon.bmp", kGold, 1},
    {"chart_shipmerch8_icon.bmp", "chart_shipmerch16_icon.bmp", kGold, 2},
    {"chart_friendlyship8_icon.BMP", "chart_friendlyship16_icon.BMP", kGreen, 0},
    {"chart_friendlyshiplarge8_icon.BMP", "chart_friendlyshiplarge16_icon.BMP", kGreen, 1},
    {"chart_friendlyshipmerch8_icon.BMP", "chart_friendlyshipmerch16_icon.BMP", kGreen, 2},
    {"chart_neutralship8_icon.BMP", "chart_neutralship16_icon.BMP", kGrey, 0},
    {"chart_neutralshiplarge8_icon.BMP", "chart_neutralshiplarge16_icon.BMP", kGrey, 1},
    {"chart_neutralshipmerch8_icon.BMP", "chart_neutralshipmerch16_icon.BMP", kGrey, 2},
    {"chart_enemyship8_icon.BMP", "chart_enemyship16_icon.BMP", kRed, 0},
    {"chart_enemyshiplarge8_icon.BMP", "chart_enemyshiplarge16_icon.BMP", kRed, 1},
    {"chart_enemyshipmerch8_icon.BMP", "chart_enemyshipmerch16_icon.BMP", kRed, 2},
    {"MultiWHTsmll.BMP", "MultiWHTlrg.BMP", kWhite, 0},
    {"LrgShipGHOST8.BMP", "LrgShipGHOST16.BMP", kIce, 1},
    {"MultiPINKsmll.BMP", "MultiPINKlrg.BMP", kPink, 0},
    {"chart_friendlyport8_icon.bmp", "chart_friendlyport16_icon.bmp", kGreen, 3},
    {"chart_neutralport8_icon.bmp", "chart_neutralport16_icon.bmp", kGrey, 3},
    {"chart_enemyport8_icon.bmp", "chart_enemyport16_icon.bmp", kRed, 3},
    {"chart_iceberg8_icon.bmp", "chart_iceberg16_icon.bmp", kIce, 0},
    {"chart_whale8_icon.bmp", "chart_whale16_icon.bmp", kWhale, 0},
}};

// The coast tiles' files, frame order.
constexpr std::array<int, 22> kTileNumbers = {102, 114, 103, 115, 104, 116, 105, 106, 118, 107, 119,
                                              108, 109, 121, 110, 122, 111, 123, 112, 124, 113, 125};

}  // namespace

void AddChartContent(BaggageContents& contents) {
  const std::string ui = "ShipInterface\\";
  const std::string radar = ui + "Radar\\";
  contents.AddImage(ui + "Heading.bmp", HeadingMarker());
  contents.AddImage(ui + "HeadingWind.bmp", WindGauge());
  contents.AddImage(radar + "Sea.bmp", Canvas(8, 8, kSea));
  contents.AddImage(radar + "ralv101.BMP", Canvas(8, 8, kLand));
  for (size_t i = 0; i < kTileNumbers.size(); ++i)
    contents.AddImage(radar + "ralv" + std::to_string(kTileNumbers[i]) + ".bmp", CoastTile(static_cast<int>(i)));
  const char letters[] = {'N', 'S', 'E', 'W'};
  const char* letterFiles[] = {"north", "south", "east", "west"};
  for (int i = 0; i < 4; ++i) contents.AddImage(radar + letterFiles[i] + ".bmp", Letter(letters[i]));
  contents.AddImage(radar + "framenight.BMP", RadarFrame(36));
  const Canvas day = RadarFrame(46);
  for (size_t i = 0; i < kRadarFramePieces.size(); ++i) {
    const RadarFramePiece& p = kRadarFramePieces[i];
    const std::string name = radar + "frame" + std::to_string(i + 1);
    contents.AddImage(name + ".bmp", Piece(day, p.x, p.y, p.w, p.h, false));
    if (p.variant) contents.AddImage(name + "M.bmp", Piece(day, p.x, p.y, p.w, p.h, true));
  }

  static const Canvas chart = ChartPicture();  // drawn once: every sample archive holds it
  contents.AddImage("land\\chartbig.bmp", chart);
  contents.AddImage(ui + "MagnifyButtons.bmp", MagnifyButtons());
  for (const IconSpec& icon : kIcons) {
    contents.AddImage(ui + icon.small, Icon(8, icon.colour, icon.shape));
    contents.AddImage(ui + icon.large, Icon(16, icon.colour, icon.shape));
  }
  contents.AddImage(ui + "chart_XMarksTheSpot1.bmp", XMarker(24));
  contents.AddImage(ui + "chart_XMarksTheSpot2.bmp", XMarker(16));
  contents.AddImage(ui + "chart_XMarksTheSpot3.bmp", XMarker(12));
}

}  // namespace sample
