// Sample pictures of the sea view's effect strips, its sea and task-bar icons, in their frame sizes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/Surface.h"
#include "tools/sample/Canvas.h"
#include "tools/sample/SampleBaggage.h"

namespace sample {
namespace {

// Pure green is the transparent key of every keyed picture.
constexpr uint16_t kKey = 0x07E0;
constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kFlame = plat::rgb565(248, 160, 32);
constexpr uint16_t kFlameCore = plat::rgb565(255, 232, 96);
constexpr uint16_t kSmoke = plat::rgb565(120, 120, 120);
constexpr uint16_t kDarkSmoke = plat::rgb565(64, 64, 64);
constexpr uint16_t kFoam = plat::rgb565(96, 160, 248);
constexpr uint16_t kPanel = plat::rgb565(56, 48, 40);
constexpr uint16_t kBrass = plat::rgb565(224, 184, 64);
constexpr uint16_t kHealthy = plat::rgb565(48, 200, 64);
constexpr uint16_t kDamaged = plat::rgb565(224, 40, 32);

// Frame counts and sizes of the strips (our sample data follows the game's frame sizes).
constexpr int kExplosionFirst = 2, kExplosionLast = 30, kExplosionSize = 64;
constexpr int kSmallExplosionFrames = 11, kSmallExplosionSize = 24;
constexpr int kCannonSmokeKinds = 4, kCannonSmokeFrames = 14, kCannonSmokeSize = 8;
constexpr int kShipSmokeFrames = 30, kShipSmokeSize = 24;
constexpr int kFireFrames = 3, kFireSize = 16;
constexpr int kBubbleFrames = 4, kBubbleSize = 64;
constexpr int kIconFrames = 4, kIconSize = 24;
constexpr int kDamageFrames = 12, kDamageWidth = 24, kDamageHeight = 8;
// The officers the task bar names its icon files after, with labels of our own.
struct Officer {
  const char* name;
  const char* label;
};
constexpr Officer kOfficers[] = {
    {"Gunnery", "GUN"}, {"Sailors", "SAL"}, {"Repairers", "REP"}, {"Marines", "MAR"}, {"Reserves", "RES"}};

void Disc(Canvas& c, int cx, int cy, int r, uint16_t colour) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r) c.set(cx + x, cy + y, colour);
}

void Ring(Canvas& c, int cx, int cy, int r, uint16_t colour) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x) {
      const int d = x * x + y * y;
      if (d <= r * r && d > (r - 2) * (r - 2)) c.set(cx + x, cy + y, colour);
    }
}

std::string Number(const char* format, int n) {
  char text[96];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

// An explosion swelling then burning down, its frame number in the corner.
Canvas Explosion(int frame) {
  Canvas c(kExplosionSize, kExplosionSize, kKey);
  const int step = frame - kExplosionFirst;
  const int r = step < 10 ? 6 + 2 * step : 26 - (step - 10);
  Disc(c, 32, 32, r, kFlame);
  Disc(c, 32, 32, r / 2, kFlameCore);
  c.text(1, 1, Number("%d", frame), 1, kBlack);
  return c;
}

Canvas SmallExplosion(int frame) {
  Canvas c(kSmallExplosionSize, kSmallExplosionSize, kKey);
  Disc(c, 12, 12, 2 + frame, frame < 5 ? kFlame : kSmoke);
  c.text(1, 1, Number("%d", frame), 1, kBlack);
  return c;
}

// A puff that grows with the frame; kinds differ by their shade.
Canvas CannonSmoke(int kind, int frame) {
  Canvas c(kCannonSmokeSize, kCannonSmokeSize, kKey);
  const uint16_t shade = plat::rgb565(static_cast<uint8_t>(200 - 30 * kind), static_cast<uint8_t>(200 - 30 * kind),
                                      static_cast<uint8_t>(200 - 30 * kind));
  Disc(c, 4, 4, 1 + frame / 5, shade);
  return c;
}

Canvas ShipSmoke(int frame) {
  Canvas c(kShipSmokeSize, kShipSmokeSize, kKey);
  Disc(c, 12, 14 - frame / 6, 3 + frame / 4, frame % 2 == 0 ? kDarkSmoke : kSmoke);
  c.text(1, 1, Number("%d", frame), 1, kWhite);
  return c;
}

// Three flames side by side, each a little taller than the last.
Canvas FireStrip() {
  Canvas c(kFireFrames * kFireSize, kFireSize, kKey);
  for (int f = 0; f < kFireFrames; ++f) {
    const int x = f * kFireSize;
    c.fillRect(x + 4, 6 - f, 8, 10 + f, kFlame);
    c.fillRect(x + 6, 9 - f, 4, 7 + f, kFlameCore);
  }
  return c;
}

// Rings of foam on black, which the sea view adds onto the water.
Canvas BubbleStrip() {
  Canvas c(kBubbleFrames * kBubbleSize, kBubbleSize, kBlack);
  for (int f = 0; f < kBubbleFrames; ++f) {
    const int cx = f * kBubbleSize + 32;
    Ring(c, cx, 32, 8 + 6 * f, kFoam);
    Disc(c, cx, 32, 3, kFoam);
  }
  return c;
}

// An officer's icon in four states: plain, highlighted, pressed, disabled.
Canvas IconStrip(const Officer& officer) {
  Canvas c(kIconFrames * kIconSize, kIconSize, kPanel);
  const uint16_t ink[kIconFrames] = {kBrass, kWhite, kBlack, kSmoke};
  for (int f = 0; f < kIconFrames; ++f) {
    const int x = f * kIconSize;
    c.frameRect(x, 0, kIconSize, kIconSize, 2, ink[f]);
    c.textCentred(x + kIconSize / 2, 8, officer.label, 1, ink[f]);
  }
  return c;
}

// A damage bar: green shrinking and red growing with the damage step.
Canvas DamageIndicator(int step) {
  Canvas c(kDamageWidth, kDamageHeight, kBlack);
  const int damaged = step * kDamageWidth / kDamageFrames;
  c.fillRect(0, 1, kDamageWidth - damaged, kDamageHeight - 2, kHealthy);
  c.fillRect(kDamageWidth - damaged, 1, damaged, kDamageHeight - 2, kDamaged);
  return c;
}

// --- The sea pictures ------------------------------------------------------------------------
// 256 x 256 pictures of open water that repeat every 128 pixels both ways, since the sea view
// tiles 128 x 128 blocks of them; blue throughout, so never the key.
constexpr int kSeaPicture = 256, kSeaPeriod = 128;
constexpr int kSeaPictures = 3;
constexpr const char* kSeaPictureNames[kSeaPictures] = {"Sea\\sea_normal.bmp", "Sea\\sea_normal2.bmp",
                                                        "Sea\\sea_normal3.bmp"};
// Waves of our own, as whole numbers of periods across and down the 128-pixel tile, and their
// weights; one set per picture.
struct SeaWave {
  int across, down;
  double weight;
};
constexpr int kSeaWavesPerPicture = 5;
constexpr SeaWave kSeaWaves[kSeaPictures][kSeaWavesPerPicture] = {
    {{3, 1, 0.35}, {1, 2, 0.25}, {-2, 5, 0.15}, {7, -3, 0.1}, {-5, -8, 0.08}},
    {{2, -1, 0.35}, {4, 3, 0.25}, {1, 6, 0.15}, {-6, 5, 0.1}, {9, 2, 0.08}},
    {{5, 2, 0.3}, {-1, 3, 0.3}, {3, -4, 0.15}, {8, 7, 0.1}, {-7, 4, 0.08}}};

// A little grain that repeats with the tile: -1 to 1 from a hash of the position in the tile.
double SeaGrain(int x, int y, int picture) {
  uint32_t h = static_cast<uint32_t>(x % kSeaPeriod) * 73856093u ^ static_cast<uint32_t>(y % kSeaPeriod) * 19349663u ^
               static_cast<uint32_t>(picture) * 83492791u;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return static_cast<double>(h & 0xFF) / 127.5 - 1.0;
}

Canvas SeaPicture(int picture) {
  constexpr double kTwoPi = 6.283185307179586;
  Canvas c(kSeaPicture, kSeaPicture);
  for (int y = 0; y < kSeaPicture; ++y) {
    for (int x = 0; x < kSeaPicture; ++x) {
      double h = 0.08 * SeaGrain(x, y, picture);
      // The phase is taken in whole pixels mod the period first, so the repeat is exact.
      for (const SeaWave& w : kSeaWaves[picture]) {
        const int phase = ((w.across * x + w.down * y) % kSeaPeriod + kSeaPeriod) % kSeaPeriod;
        h += w.weight * std::sin(kTwoPi * phase / kSeaPeriod);
      }
      const double t = 0.5 + 0.5 * h;  // about 0 to 1: trough to crest
      const auto channel = [t](double trough, double crest) {
        const double v = trough + (crest - trough) * t;
        return static_cast<uint8_t>(v < 0.0 ? 0.0 : v > 255.0 ? 255.0 : v);
      };
      // Red and green stay low, as deep water's do, so a splash tints it without a box
      // showing (a splash caps both channels).
      c.set(x, y, plat::rgb565(channel(10, 44), channel(28, 60), channel(64, 168)));
    }
  }
  return c;
}

}  // namespace

void AddGraphicsContent(BaggageContents& contents) {
  for (int f = kExplosionFirst; f <= kExplosionLast; ++f)
    contents.AddImage(Number("Ship\\Explosions\\explosion1_%.2d.bmp", f), Explosion(f));
  for (int f = 0; f < kSmallExplosionFrames; ++f)
    contents.AddImage(Number("Ship\\Explosions_Small\\Smk100%.2d.bmp", f), SmallExplosion(f));
  for (int kind = 0; kind < kCannonSmokeKinds; ++kind) {
    for (int f = 0; f < kCannonSmokeFrames; ++f) {
      const std::string name =
          "Ship\\CannonSmoke\\cannonrender" + std::to_string(kind) + ".1" + Number("%02d", 2 * f + 1) + ".BMP";
      contents.AddImage(name, CannonSmoke(kind, f));
    }
  }
  for (int f = 1; f <= kShipSmokeFrames; ++f)
    contents.AddImage(Number("Ship\\FireAndSmoke\\shipsmoke1.%02d.bmp", f), ShipSmoke(f));
  contents.AddImage("Ship\\FireAndSmoke\\FireEffect.bmp", FireStrip());
  contents.AddImage("Sea\\Bubbles.BMP", BubbleStrip());
  for (int picture = 0; picture < kSeaPictures; ++picture)
    contents.AddImage(kSeaPictureNames[picture], SeaPicture(picture));
  for (const Officer& officer : kOfficers)
    contents.AddImage(std::string("TaskBar\\Icon") + officer.name + ".bmp", IconStrip(officer));
  for (int step = 0; step < kDamageFrames; ++step)
    contents.AddImage(Number("TaskBar\\DamageForIcon_%d.bmp", step), DamageIndicator(step));
}

}  // namespace sample
