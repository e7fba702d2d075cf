// Sample pictures of the ship control panel: guns of every size, the centre column's icons, the
// sail masts of the three nation looks, the big wheel, the meters and the deck ends.
#include <cstdio>
#include <string>

#include "platform/Surface.h"
#include "tools/sample/Canvas.h"
#include "tools/sample/SampleBaggage.h"

namespace sample {
namespace {

// The hull colours the panel recolours by damage, and the deck ends' background, which takes
// the panel colour (the panel's own tables give them as blue, green, red).
constexpr uint16_t kHull = plat::rgb565(80, 95, 159);
// The fills in Gun, the empty slots and the deck ends use these hull constants directly, so a
// changed value here changes every picture that the panel recolours.
constexpr uint16_t kHullDark = plat::rgb565(63, 64, 127);
constexpr uint16_t kHullEdge = plat::rgb565(16, 16, 47);
constexpr uint16_t kDeckEndBackground = plat::rgb565(0, 15, 127);
constexpr uint16_t kIron = plat::rgb565(40, 40, 48);
constexpr uint16_t kFlash = plat::rgb565(248, 200, 64);
// Marks selection in two ways: as a frame round guns and armed grappling icons, and as the whole
// background of a selected shot type.
constexpr uint16_t kSelected = plat::rgb565(240, 232, 96);
constexpr uint16_t kBroken = plat::rgb565(120, 24, 24);
constexpr uint16_t kCanvas = plat::rgb565(232, 224, 200);
constexpr uint16_t kWood = plat::rgb565(120, 80, 40);
// The two looks of an icon: kIconBack for the out state and kIconLit for the in state. The
// grappling icons use the same pair for reloading and not reloading.
constexpr uint16_t kIconBack = plat::rgb565(48, 64, 128);
constexpr uint16_t kIconLit = plat::rgb565(96, 128, 200);
constexpr uint16_t kText = plat::rgb565(248, 248, 240);
constexpr uint16_t kMeter = plat::rgb565(200, 40, 32);

// This string is built at run time during static initialisation, so AddPanelContent must not be
// called from another file's static initialiser, which could run first.
const std::string kInterface = "ShipInterface\\";

// The pattern must hold exactly one int conversion, since n is the only argument passed. A result
// longer than 95 characters is cut short, not written past the buffer.
std::string Numbered(const char* pattern, int n) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, pattern, n);
  return buffer;
}

// A gun cell: the hull band, and a barrel toward the ship's side whose length shows the
// frame's state: firing (with a flash), reloading (growing), ready (full).
Canvas Gun(bool starboard, int state, bool selected, int size) {
  // The state is 0..10, already stripped of the selected half by the caller.
  Canvas c(24, 16, kHull);
  c.fillRect(0, 0, 24, 1, kHullEdge);
  c.fillRect(0, 15, 24, 1, kHullDark);
  // Reloading states 4..10 give lengths 8..14, so the barrel starts at its firing length and state
  // 10 looks the same as ready.
  const int length = state == 0 ? 14 : state <= 3 ? 8 : 4 + state;
  // Integer division gives sizes 0 and 1 a thickness of 3, and sizes 2 and 3 a thickness of 4.
  const int thickness = 3 + size / 2;
  // One end of the barrel stays put while the length changes: the left end at column 4 for port,
  // the right end at column 20 for starboard. A starboard barrel of length 8 therefore starts at
  // 12, one of length 14 at 6.
  const int x = starboard ? 24 - 4 - length : 4;
  c.fillRect(x, 8 - thickness / 2, length, thickness, kIron);
  if (state >= 1 && state <= 3) c.fillRect(starboard ? 1 : 19, 5, 4, 6, kFlash);
  // Drawn last so that the frame lies over the edge rows.
  if (selected) c.frameRect(0, 0, 24, 16, 1, kSelected);
  return c;
}

Canvas Plain(int w, int h, uint16_t colour) { return Canvas(w, h, colour); }

// The label goes on after the frame, at row 5 for a height of 16 and row 13 for a height of 32.
Canvas Labelled(int w, int h, uint16_t back, const char* label) {
  Canvas c(w, h, back);
  c.frameRect(0, 0, w, h, 1, kHullEdge);
  c.textCentred(w / 2, h / 2 - 3, label, 1, kText);
  return c;
}

void AddGuns(BaggageContents& out) {
  out.AddImage(kInterface + "Cannons\\EmptySlot_Port.bmp", Plain(24, 16, kHull));
  out.AddImage(kInterface + "Cannons\\EmptySlot_Star.bmp", Plain(24, 16, kHull));
  const char* folders[] = {"Cannons\\12Pound\\12", "Cannons\\18Pound\\18", "Cannons\\24Pound\\24", "Cannons\\32Pound\\32"};
  // The index picks the folder and also sets the barrel's thickness, so the folders must stay in
  // order of rising size. Each size yields 22 frames and one broken picture per side, 184 pictures
  // in all.
  for (int size = 0; size < 4; ++size) {
    const std::string folder = kInterface + folders[size];
    for (const char side : {'p', 's'}) {
      // 0 ready, 1..3 firing, 4..10 reloading, then the same selected.
      for (int f = 0; f <= 21; ++f)
        out.AddImage(folder + side + Numbered("%02d.bmp", f), Gun(side == 's', f % 11, f >= 11, size));
      // The broken gun has no frame number or selected variant; its name ends in a word instead,
      // as in 12pBroken.BMP.
      Canvas broken(24, 16, kHull);
      broken.fillRect(6, 6, 12, 4, kBroken);
      out.AddImage(folder + side + "Broken.BMP", broken);
    }
  }
  const char* centre[] = {"Chasers\\ForePort", "Chasers\\ForeStar", "Chasers\\AftPort",
                          "Chasers\\AftStar", "Carronades\\CarronadePort", "Carronades\\CarronadeStar"};
  for (const char* name : centre) {
    // Frames 0..2 are unselected, 3..5 repeat them with a frame, and 6 is the broken gun.
    for (int f = 0; f <= 6; ++f) {
      Canvas c(16, 16, kHull);
      // Frames 0, 3 and 6 have the long barrel, rows 2..13; the others have the short one, rows
      // 6..13, so both end on the same row.
      c.fillRect(6, f % 3 == 0 ? 2 : 6, 4, f % 3 == 0 ? 12 : 8, f == 6 ? kBroken : kIron);
      if (f >= 3 && f <= 5) c.frameRect(0, 0, 16, 16, 1, kSelected);
      out.AddImage(kInterface + "Cannons\\" + name + Numbered("#%d.bmp", f), c);
    }
  }
  out.AddImage(kInterface + "Cannons\\EmptySlot_Center_Port.bmp", Plain(16, 16, kHull));
  out.AddImage(kInterface + "Cannons\\EmptySlot_Center_Star.bmp", Plain(16, 16, kHull));
  const char* shots[] = {"shtBALL", "shtGRAPE", "shtCHAIN"};
  const char* letters[] = {"B", "G", "C"};
  for (int s = 0; s < 3; ++s) {
    out.AddImage(kInterface + "Cannons\\ShotType\\" + shots[s] + ".bmp", Labelled(24, 16, kHull, letters[s]));
    out.AddImage(kInterface + "Cannons\\ShotType\\" + shots[s] + "s.bmp", Labelled(24, 16, kSelected, letters[s]));
  }
}

void AddIcons(BaggageContents& out) {
  const std::string icons = kInterface + "Icons\\";
  const char* shots[] = {"Ball", "Grape", "Chain"};
  for (const char* shot : shots) {
    out.AddImage(icons + "ShotType" + shot + "32x16OUT.bmp", Labelled(32, 16, kIconBack, shot));
    out.AddImage(icons + "ShotType" + shot + "32x16.bmp", Labelled(32, 16, kIconLit, shot));
  }
  out.AddImage(icons + "Launchin.bmp", Labelled(32, 16, kIconLit, "BOAT"));
  out.AddImage(icons + "LaunchOut.bmp", Labelled(32, 16, kIconBack, "BOAT"));
  out.AddImage(icons + "WheelIn.bmp", Labelled(32, 16, kIconLit, "HELM"));
  out.AddImage(icons + "WheelOut.bmp", Labelled(32, 16, kIconBack, "HELM"));
  out.AddImage(icons + "MastOut.bmp", Plain(32, 16, kWood));
  const char* patterns[] = {"Veyra", "Alternating", "ForeToAft", "AftToFore"};
  const char* short_names[] = {"ALL", "ALT", "F>A", "A>F"};
  // Here the bare name is the unlit picture and "In" the lit one, whereas for the shot types above
  // the bare name is lit and "OUT" unlit.
  for (int p = 0; p < 4; ++p) {
    out.AddImage(icons + patterns[p] + ".bmp", Labelled(32, 16, kIconBack, short_names[p]));
    out.AddImage(icons + patterns[p] + "In.bmp", Labelled(32, 16, kIconLit, short_names[p]));
  }
  for (const char* captain : {"capout.bmp", "capoutd.bmp", "capoutp.bmp"})
    out.AddImage(icons + captain, Labelled(32, 32, kIconBack, "CAPT"));
  // The grappling aim: a hook pointing ahead, to starboard, astern or to port; reloading (f)
  // pictures are darker, armed (s) ones framed.
  const char* directions[] = {"n", "e", "s", "w"};
  // dx and dy run parallel to directions, with y growing downward, so north is -1.
  const int dx[] = {0, 1, 0, -1};
  const int dy[] = {-1, 0, 1, 0};
  for (int armed = 0; armed < 2; ++armed) {
    for (int reloading = 0; reloading < 2; ++reloading) {
      for (int d = 0; d < 4; ++d) {
        Canvas c(32, 32, reloading != 0 ? kIconBack : kIconLit);
        c.fillRect(14, 14, 4, 4, kIron);
        // The hook's square sits 8 pixels from the centre square: for east it starts at column 22,
        // for west at column 6, both on row 14.
        c.fillRect(15 + 8 * dx[d] - 1, 15 + 8 * dy[d] - 1, 4, 4, kIron);
        if (armed != 0) c.frameRect(0, 0, 32, 32, 2, kSelected);
        // The s comes before the f, so the armed, reloading east picture is Gesf.
        std::string name = std::string("G") + directions[d] + (armed != 0 ? "s" : "") + (reloading != 0 ? "f" : "");
        // These two names alone take the capital extension, and AddImage receives them exactly as
        // spelled here.
        const bool upper = name == "Ges" || name == "Gesf";
        out.AddImage(icons + name + (upper ? ".BMP" : ".bmp"), c);
      }
    }
  }
  // The sail mast, 14 frames from furled to all sail set.
  for (const char* look : {"Ang.bmp", "Darn.bmp", "Pir.bmp"}) {
    Canvas strip(32 * 14, 48, kIconBack);
    for (int f = 0; f < 14; ++f) {
      strip.fillRect(32 * f + 15, 0, 2, 48, kWood);
      // The sail hangs from row 4 and grows 3 rows a frame, from 2 rows in frame 0 to 41 in frame
      // 13, which ends on row 44 of 48. It is drawn after the mast and covers it.
      strip.fillRect(32 * f + 4, 4, 24, 3 * f + 2, kCanvas);
    }
    out.AddImage(icons + "Sail_Mast" + look, strip);
  }
  for (int f = 0; f < 10; ++f) {
    Canvas wheel(128, 48, kWood);
    wheel.frameRect(40, 4, 48, 48, 3, kIron);
    wheel.fillRect(62, 4, 4, 44, kIron);
    // The bright mark moves 4 pixels a frame, from column 40 to column 76, so it tells the ten
    // frames apart.
    wheel.fillRect(40 + 4 * f, 24, 8, 4, kFlash);
    out.AddImage(icons + Numbered("BigWheel%d.bmp", f), wheel);
  }
}

void AddMetersAndDeckEnds(BaggageContents& out) {
  const char* meters[] = {"Damage_Meter", "ChaserDamage_Meter", "CarronadeDamage_Meter"};
  // Width and height, in the order of the meter names; the second meter is one pixel wide and so
  // fills downward instead of across.
  const int sizes[][2] = {{18, 1}, {1, 10}, {10, 1}};
  for (int m = 0; m < 3; ++m) {
    for (int step = 1; step <= 5; ++step) {
      Canvas c(sizes[m][0], sizes[m][1], kHullEdge);
      // Multiplying before dividing keeps the steps even: a width of 18 fills 3, 7, 10, 14 and 18
      // pixels. Dividing first would give 0 for step 1.
      if (sizes[m][0] > 1) c.fillRect(0, 0, sizes[m][0] * step / 5, 1, kMeter);
      else c.fillRect(0, 0, 1, sizes[m][1] * step / 5, kMeter);
      // The name carries the percentage in three digits, 020 to 100; no picture is made for zero.
      out.AddImage(kInterface + "DamageMeters\\" + meters[m] + Numbered("%.3d.bmp", 20 * step), c);
    }
  }
  struct Piece {
    const char* name;
    int w;
    int h;
    bool top;
  };
  const Piece pieces[] = {
      {"Bottom_PortDeck1.bmp", 12, 2, false},     {"Bottom_StarDeck1.bmp", 12, 2, false},
      {"Bottom_PortDeck2.bmp", 24, 4, false},     {"Bottom_StarDeck2.bmp", 24, 4, false},
      {"Top1Decker_PortDeck2.bmp", 24, 28, true}, {"Top1Decker_StarDeck2.bmp", 24, 28, true},
      {"Top2Decker_PortDeck0.bmp", 24, 32, true}, {"Top2Decker_StarDeck0.bmp", 24, 32, true},
      {"Top2Decker_PortDeck2.bmp", 24, 28, true}, {"Top2Decker_StarDeck2.bmp", 24, 28, true},
      {"Top3Decker_PortDeck0.bmp", 12, 32, true}, {"Top3Decker_StarDeck0.bmp", 12, 32, true},
      {"Top3Decker_PortDeck1.bmp", 12, 30, true}, {"Top3Decker_StarDeck1.bmp", 12, 30, true},
      {"Top3Decker_PortDeck2.bmp", 24, 28, true}, {"Top3Decker_StarDeck2.bmp", 24, 28, true},
  };
  for (const Piece& p : pieces) {
    // On a 24 x 28 top piece the hull covers columns 6..17 from row 9 down, leaving background at
    // both sides and above. Bottom pieces stay one flat colour.
    Canvas c(p.w, p.h, p.top ? kDeckEndBackground : kHullDark);
    // A top piece is the bow: the hull narrows toward it, the background showing beside it.
    if (p.top) c.fillRect(p.w / 4, p.h / 3, p.w / 2, p.h - p.h / 3, kHull);
    out.AddImage(kInterface + "TopsAndBottoms\\" + p.name, c);
  }
}

}  // namespace

// The three calls share nothing but the contents and write to separate folders, so their order
// affects only the order in which pictures are added.
void AddPanelContent(BaggageContents& contents) {
  AddGuns(contents);
  AddIcons(contents);
  AddMetersAndDeckEnds(contents);
}

}  // namespace sample
