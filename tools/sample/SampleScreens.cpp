// Sample pictures of the loading screen, the mission briefings, the won and failed pages, the
// score table with its row strips, and the button, value box and bullet drawn over them. The
// pictures leave the places of the texts the game writes over them dark, so its light yellow
// reads.
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Surface.h"
#include "tools/sample/Canvas.h"
#include "tools/sample/SampleBaggage.h"

namespace sample {
namespace {

constexpr uint16_t kKey = 0x07E0;
constexpr uint16_t kNight = plat::rgb565(8, 16, 36);
constexpr uint16_t kNavy = plat::rgb565(10, 28, 60);
constexpr uint16_t kPanel = plat::rgb565(14, 22, 40);
constexpr uint16_t kSea = plat::rgb565(24, 72, 120);
constexpr uint16_t kDeepSea = plat::rgb565(16, 48, 88);
constexpr uint16_t kSky = plat::rgb565(64, 96, 144);
constexpr uint16_t kParchment = plat::rgb565(232, 216, 168);
constexpr uint16_t kInk = plat::rgb565(40, 24, 8);
constexpr uint16_t kGold = plat::rgb565(224, 184, 64);
constexpr uint16_t kWood = plat::rgb565(96, 56, 24);
constexpr uint16_t kDarkWood = plat::rgb565(56, 32, 16);
constexpr uint16_t kEmber = plat::rgb565(200, 64, 24);
constexpr uint16_t kFlame = plat::rgb565(248, 176, 48);
constexpr uint16_t kSmoke = plat::rgb565(96, 96, 104);
constexpr uint16_t kIron = plat::rgb565(40, 40, 48);
constexpr uint16_t kLand = plat::rgb565(72, 120, 56);
constexpr uint16_t kSand = plat::rgb565(200, 176, 112);
constexpr uint16_t kMoon = plat::rgb565(224, 224, 200);
constexpr uint16_t kSun = plat::rgb565(248, 200, 56);
constexpr uint16_t kBlood = plat::rgb565(136, 24, 24);
constexpr uint16_t kDim = plat::rgb565(120, 120, 128);

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// --- Pieces of the scenes --------------------------------------------------------------------

void Disc(Canvas& c, int cx, int cy, int r, uint16_t colour) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r) c.set(cx + x, cy + y, colour);
}

// A plain ship seen from the side: hull, masts and sails, its waterline at y.
void Ship(Canvas& c, int x, int y, int scale, uint16_t sail, uint16_t hull = kInk) {
  c.fillRect(x, y - 6 * scale, 40 * scale, 6 * scale, hull);
  c.fillRect(x + 4 * scale, y - 2 * scale, 32 * scale, 2 * scale, hull);
  for (int mast = 0; mast < 3; ++mast) {
    const int mx = x + (8 + 12 * mast) * scale;
    const int high = (mast == 1 ? 30 : 24) * scale;
    c.fillRect(mx, y - 6 * scale - high, scale, high, hull);
    c.fillRect(mx - 5 * scale, y - 4 * scale - high, 11 * scale, high / 2 - scale, sail);
    c.fillRect(mx - 4 * scale, y - 4 * scale - high / 2 + scale, 9 * scale, high / 2 - 3 * scale, sail);
  }
}

// A burst of fire: rings of flame about a bright heart.
void Burst(Canvas& c, int cx, int cy, int r) {
  Disc(c, cx, cy, r, kEmber);
  Disc(c, cx, cy, r * 2 / 3, kFlame);
  Disc(c, cx, cy, r / 3, kParchment);
  for (int i = 0; i < 8; ++i) {
    const std::array<int, 8> dx = {1, 1, 0, -1, -1, -1, 0, 1}, dy = {0, 1, 1, 1, 0, -1, -1, -1};
    Disc(c, cx + dx[i] * (r + r / 3), cy + dy[i] * (r + r / 3), r / 5, kEmber);
  }
}

// A gun on its carriage, muzzle to the right.
void Gun(Canvas& c, int x, int y, int scale) {
  c.fillRect(x, y, 30 * scale, 6 * scale, kIron);
  c.fillRect(x + 28 * scale, y - scale, 4 * scale, 8 * scale, kIron);
  c.fillRect(x + 2 * scale, y + 6 * scale, 18 * scale, 4 * scale, kWood);
  Disc(c, x + 5 * scale, y + 11 * scale, 2 * scale, kDarkWood);
  Disc(c, x + 17 * scale, y + 11 * scale, 2 * scale, kDarkWood);
}

void SeaBands(Canvas& c, int top, int bottom, uint16_t a = kSea, uint16_t b = kDeepSea) {
  for (int y = top, band = 0; y < bottom; y += 24, ++band) c.fillRect(0, y, kWidth, 24, band % 2 == 0 ? a : b);
}

// --- The briefing pictures --------------------------------------------------------------------

struct BriefingPicture {
  const char* file;
  const char* caption;
};
// By mission index / 2, as the briefing chooses them.
constexpr std::array<BriefingPicture, 12> kBriefings = {{
    {"blockade.bmp", "BLOCKADE"},
    {"explosion.bmp", "EXPLOSION"},
    {"gundeck.bmp", "GUN DECK"},
    {"gunroom.bmp", "GUN ROOM"},
    {"line_of_battle.bmp", "LINE OF BATTLE"},
    {"night.bmp", "NIGHT"},
    {"night1.bmp", "NIGHT WATCH"},
    {"night2.bmp", "MOONRISE"},
    {"sail.bmp", "UNDER SAIL"},
    {"shore.bmp", "THE SHORE"},
    {"surrender.bmp", "SURRENDER"},
    {"water.bmp", "OPEN WATER"},
}};

// The scene on the right of a briefing, in the box (412, 60)-(628, 420).
void BriefingScene(Canvas& c, size_t picture) {
  const int x = 412, y = 60, w = 216, h = 360;
  const bool night = picture >= 5 && picture <= 7;
  c.fillRect(x, y, w, h, night ? kNight : kSky);
  for (int row = y + 220, band = 0; row < y + h; row += 20, ++band)
    c.fillRect(x, row, w, 20, band % 2 == 0 ? (night ? kDeepSea : kSea) : (night ? kNight : kDeepSea));
  const int water = y + 220;
  switch (picture) {
    case 0:  // ships in a line across a harbour's mouth
      c.fillRect(x, water - 30, 40, 30, kLand);
      c.fillRect(x + w - 40, water - 30, 40, 30, kLand);
      for (int i = 0; i < 3; ++i) Ship(c, x + 44 + i * 44, water + 4, 1, kParchment);
      break;
    case 1:
      Ship(c, x + 40, water + 10, 3, kParchment);
      Burst(c, x + 120, water - 60, 40);
      break;
    case 2:
      c.fillRect(x, y, w, h, kDarkWood);
      for (int i = 0; i < 3; ++i) Gun(c, x + 20 + i * 20, y + 80 + i * 90, 4);
      break;
    case 3:
      c.fillRect(x, y, w, h, kWood);
      c.fillRect(x + 20, y + 40, w - 40, 10, kDarkWood);
      Gun(c, x + 30, y + 200, 5);
      Disc(c, x + 40, y + 320, 10, kIron);
      Disc(c, x + 64, y + 320, 10, kIron);
      break;
    case 4:
      for (int i = 0; i < 4; ++i) Ship(c, x + 6 + i * 52, water + 4 - i * 8, 1, kParchment);
      break;
    case 5:
    case 6:
    case 7:
      Disc(c, x + 60 + 40 * static_cast<int>(picture - 5), y + 60, 20, kMoon);
      Ship(c, x + 50, water + 8, 3, kDim, kNight);
      break;
    case 8:
      Ship(c, x + 30, water + 10, 4, kParchment);
      break;
    case 9:
      c.fillRect(x, water - 60, w, 60, kLand);
      c.fillRect(x, water - 10, w, 14, kSand);
      Ship(c, x + 70, water + 60, 2, kParchment);
      break;
    case 10:
      Ship(c, x + 40, water + 10, 3, kParchment);
      c.fillRect(x + 170, y + 40, 3, 120, kInk);
      c.fillRect(x + 173, y + 40, 36, 24, kParchment);  // the white flag
      break;
    default:
      Disc(c, x + 160, y + 70, 24, kSun);
      Ship(c, x + 20, water + 4, 1, kParchment);
      break;
  }
  c.frameRect(x, y, w, h, 3, kGold);
  c.textCentred(x + w / 2, y + h - 24, kBriefings[picture].caption, 2, kParchment);
}

Canvas Briefing(size_t picture) {
  Canvas c(kWidth, kHeight, kNavy);
  c.frameRect(4, 4, kWidth - 8, kHeight - 8, 2, kGold);
  // The text's page on the left: a dark board behind the briefing and the objective lines.
  c.fillRect(12, 52, 396, 374, kPanel);
  c.frameRect(12, 52, 396, 374, 2, kDarkWood);
  BriefingScene(c, picture);
  return c;
}

// --- The result pages -------------------------------------------------------------------------

// The won and failed pages: a strip of sky and sea along the top with the page's emblem on
// the right and its scene on the left (the title stands between), the text's board on the
// left, the statistics' board on the right (empty on a finished campaign, whose text runs
// across it), and a plain band for the instruction and the button.
constexpr int kHorizon = 44;
constexpr int kWaterline = 56;

Canvas ResultPage(uint16_t sky, uint16_t sea) {
  Canvas c(kWidth, kHeight, kNavy);
  c.fillRect(0, 0, kWidth, kHorizon, sky);
  c.fillRect(0, kHorizon, kWidth, 64 - kHorizon, sea);
  c.fillRect(4, 84, 320, 322, kPanel);
  c.frameRect(4, 84, 320, 322, 2, kDarkWood);
  c.fillRect(392, 88, 240, 306, kPanel);
  c.frameRect(392, 88, 240, 306, 2, kDarkWood);
  c.frameRect(2, 2, kWidth - 4, kHeight - 4, 2, kGold);
  return c;
}

Canvas AnglandSun() {
  Canvas c = ResultPage(kSky, kSea);
  Disc(c, 580, 26, 18, kSun);
  Ship(c, 24, kWaterline, 1, kParchment);
  return c;
}

Canvas DarnOneSail() {
  Canvas c = ResultPage(kSky, kSea);
  c.fillRect(586, 6, 3, 38, kInk);
  c.fillRect(568, 10, 40, 26, kParchment);
  Ship(c, 24, kWaterline, 1, kParchment);
  return c;
}

// A pirate's flag: a dark cloth with a pale skull.
void PirateFlag(Canvas& c, int x, int y, uint16_t cloth) {
  c.fillRect(x - 3, y, 3, 44, kInk);
  c.fillRect(x, y, 50, 32, cloth);
  Disc(c, x + 25, y + 13, 8, kParchment);
  c.fillRect(x + 21, y + 20, 8, 6, kParchment);
  c.set(x + 22, y + 12, cloth);
  c.set(x + 28, y + 12, cloth);
}

Canvas NorthPirate() {
  Canvas c = ResultPage(kDeepSea, kSea);
  PirateFlag(c, 566, 6, kIron);
  Ship(c, 24, kWaterline, 1, kIron, kDarkWood);
  return c;
}

Canvas SouthPirate() {
  Canvas c = ResultPage(kSky, kSea);
  PirateFlag(c, 566, 6, kBlood);
  Ship(c, 24, kWaterline, 1, kBlood, kDarkWood);
  return c;
}

Canvas Adrift() {
  Canvas c = ResultPage(kSmoke, kDeepSea);
  // A raft with a broken mast.
  c.fillRect(24, kWaterline - 8, 70, 8, kWood);
  c.fillRect(56, kWaterline - 30, 3, 22, kDarkWood);
  c.fillRect(59, kWaterline - 30, 12, 3, kDarkWood);
  return c;
}

Canvas AnglandDefeat() {
  Canvas c = ResultPage(kSmoke, kDeepSea);
  Ship(c, 24, kWaterline, 1, kDim, kDarkWood);
  Burst(c, 60, 24, 10);
  return c;
}

Canvas PirateShark() {
  Canvas c = ResultPage(kSmoke, kDeepSea);
  // A fin circling a last plank.
  for (int row = 0; row < 22; ++row) c.fillRect(80 - row, kWaterline - 22 + row, row + 1, 1, kIron);
  c.fillRect(24, kWaterline - 2, 90, 3, kWood);
  return c;
}

// --- The loading screen and the score table ---------------------------------------------------

Canvas Loading() {
  Canvas c(kWidth, kHeight, kNavy);
  c.fillRect(0, 0, kWidth, 300, kNight);
  Disc(c, 520, 90, 30, kMoon);
  SeaBands(c, 300, 440);
  Ship(c, 210, 330, 5, kParchment);
  c.textCentred(kWidth / 2, 60, "LOADING", 6, kGold);
  // The band of the loading line.
  c.fillRect(100, 446, 440, 34, kPanel);
  c.frameRect(100, 446, 440, 34, 2, kDarkWood);
  c.frameRect(2, 2, kWidth - 4, kHeight - 4, 2, kGold);
  return c;
}

// The score table's columns: 96 pixels wide, 118 apart, from x 34; rows 72 apart from y 60,
// each a value box above a name box.
constexpr int kColumnLeft = 34;
constexpr int kColumnStep = 118;
constexpr int kColumnWidth = 96;
constexpr int kRowTop = 60;
constexpr int kRowStep = 72;
constexpr int kCellHeight = 36;
constexpr int kStripWidth = 450;
constexpr int kStripHeight = 38;

// A row's four value cells, the table's left edge at x.
void ValueCells(Canvas& c, int x, int top, uint16_t fill) {
  for (int col = 0; col < 4; ++col) {
    c.fillRect(x + col * kColumnStep, top, kColumnWidth, kCellHeight, fill);
    c.frameRect(x + col * kColumnStep, top, kColumnWidth, kCellHeight, 1, kGold);
  }
}

Canvas ScoreBackground() {
  Canvas c(kWidth, kHeight, kNavy);
  c.frameRect(2, 2, kWidth - 4, kHeight - 4, 2, kGold);
  c.textCentred(kWidth / 2, 10, "SCORES", 3, kGold);
  constexpr std::array<const char*, 4> kHeads = {"SHIPS SUNK", "SHOTS FIRED", "SHOTS HIT", "SCORE"};
  for (int col = 0; col < 4; ++col)
    c.textCentred(kColumnLeft + col * kColumnStep + kColumnWidth / 2, 44, kHeads[static_cast<size_t>(col)], 1,
                  kParchment);
  // The two rows every game has; the strips of the others come with their players.
  ValueCells(c, kColumnLeft, kRowTop, kPanel);
  ValueCells(c, kColumnLeft, kRowTop + kRowStep, kPanel);
  // The way back, which the page itself does not draw.
  c.fillRect(514, 440, 106, 22, kWood);
  c.frameRect(514, 440, 106, 22, 2, kGold);
  c.textCentred(567, 444, "DONE", 2, kParchment);
  return c;
}

// The strip behind rank 2 + n: its four value cells, a shade apart from the fixed rows.
Canvas ScoreStrip(int n) {
  Canvas c(kStripWidth, kStripHeight, kNavy);
  ValueCells(c, 0, 1, n % 2 == 0 ? kDeepSea : kPanel);
  return c;
}

// --- The button, the value box and the bullet --------------------------------------------------

Canvas LargeBox() {
  Canvas c(66, 39, kKey);
  c.fillRect(2, 2, 62, 35, kWood);
  c.frameRect(2, 2, 62, 35, 2, kGold);
  c.frameRect(5, 5, 56, 29, 1, kDarkWood);
  return c;
}

Canvas SmallBox() {
  Canvas c(49, 27, kKey);
  c.fillRect(1, 1, 47, 25, kNavy);
  c.frameRect(1, 1, 47, 25, 1, kGold);
  return c;
}

Canvas Bullet() {
  Canvas c(16, 16, kKey);
  for (int y = -6; y <= 6; ++y)
    for (int x = -6; x <= 6; ++x)
      if (std::abs(x) + std::abs(y) <= 6) c.set(8 + x, 8 + y, std::abs(x) + std::abs(y) <= 3 ? kSun : kGold);
  return c;
}

}  // namespace

void AddScreensContent(BaggageContents& contents) {
  contents.AddImage("GameMenus\\front\\loading.bmp", Loading());
  for (size_t i = 0; i < kBriefings.size(); ++i)
    contents.AddImage(std::string("GameMenus\\MISSION\\BRIEF\\") + kBriefings[i].file, Briefing(i));
  const std::string success = "GameMenus\\MISSION\\SUCCESS\\";
  contents.AddImage(success + "angland_sun.bmp", AnglandSun());
  contents.AddImage(success + "darn_onesail.bmp", DarnOneSail());
  contents.AddImage(success + "north_pirate.bmp", NorthPirate());
  contents.AddImage(success + "south_pirate.bmp", SouthPirate());
  const std::string failure = "GameMenus\\MISSION\\FAILURE\\";
  contents.AddImage(failure + "adrift.bmp", Adrift());
  contents.AddImage(failure + "angland_defeat.bmp", AnglandDefeat());
  contents.AddImage(failure + "pirate_shark.bmp", PirateShark());
  contents.AddImage("GameMenus\\Front\\multi5background.BMP", ScoreBackground());
  for (int n = 0; n < 4; ++n)
    contents.AddImage("GameMenus\\Front\\multi5_strip" + std::to_string(n + 2) + ".BMP", ScoreStrip(n));
  contents.AddImage("ShipInterface\\Mission_LargeBox.bmp", LargeBox());
  contents.AddImage("ShipInterface\\Mission_SmallBox.bmp", SmallBox());
  contents.AddImage("ShipInterface\\Mission_Bullet.bmp", Bullet());
}

}  // namespace sample
