// Sample pictures of the resource panel's chart menu (its buttons, each switch off and on, and
// the briefing's background) and of its options page (the title, the option rows up and down,
// and the volume rows' backgrounds).
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "tools/sample/Canvas.h"
#include "tools/sample/ResourcePanelPalette.h"
#include "tools/sample/SampleBaggage.h"

namespace sample {
namespace {

using namespace panelpalette;

const std::string kResource = "GameMenus\\Resource\\";
constexpr uint16_t kDim = plat::rgb565(150, 150, 170);
constexpr uint16_t kTrack = plat::rgb565(12, 16, 40);
constexpr uint16_t kParchment = plat::rgb565(200, 184, 140);
constexpr uint16_t kInk = plat::rgb565(60, 40, 20);

constexpr int kWidth = 128;

// One frame of a strip: a button in its off (raised) or on (pressed, with a lamp) look.
void Button(Canvas& strip, int frame, int h, const char* label, bool on) {
  const int x = frame * kWidth;
  strip.fillRect(x, 0, kWidth, h, on ? kPanelDown : kPanel);
  strip.frameRect(x, 0, kWidth, h, 1, on ? kGold : kEdge);
  const int top = (h - 7) / 2;
  strip.text(x + 6, top, label, 1, on ? kGold : kText);
  if (on) strip.fillRect(x + kWidth - 12, top, 6, 7, kGold);
}

// The chart menu's buttons: frames 0..9 are five switches, each off then on; the second strip
// holds the four plain buttons.
Canvas ChartSwitches() {
  const char* const kSwitches[] = {"FOLLOW MY SHIP", "MARK MY SHIP", "SHOW MARKER", "SHIP NAMES", "PORT NAMES"};
  Canvas strip(10 * kWidth, 32);
  for (int i = 0; i < 5; ++i) {
    Button(strip, 2 * i, 32, kSwitches[i], false);
    // The marker button acts once: its second frame is its first.
    Button(strip, 2 * i + 1, 32, kSwitches[i], i != 1);
  }
  return strip;
}

Canvas ChartButtons() {
  const char* const kButtons[] = {"PORT FILTERS", "VIEW CARGO", "BRIEFING", "CHART MENU"};
  Canvas strip(4 * kWidth, 32);
  for (int i = 0; i < 4; ++i) Button(strip, i, 32, kButtons[i], false);
  // The menu's title is no button.
  strip.fillRect(3 * kWidth, 0, kWidth, 32, kEdge);
  strip.textCentred(3 * kWidth + kWidth / 2, 12, "CHART MENU", 1, kGold);
  return strip;
}

Canvas OptionRows(bool down) {
  const char* const kOptions[] = {"FULL SCREEN", "TRANSLUCENT FX", "TRANSLUCENT TEX", "CLOUDS", "SMOKE AND FIRE",
                                  "CANNON FIRE",  "WATER RIPPLE",   "SHIP WAKE",       "OCEAN SOUND", "CD MUSIC",
                                  "SOUND EFFECTS", "REM BARS",      "TOOL TIPS"};
  Canvas strip(13 * kWidth, 16);
  for (int i = 0; i < 13; ++i) Button(strip, i, 16, kOptions[i], down);
  return strip;
}

// The volume rows: the label's place on the left, the ten bars' track on the right.
Canvas VolumeRows() {
  Canvas strip(4 * kWidth, 16, kPanel);
  for (int i = 0; i < 4; ++i) {
    strip.frameRect(i * kWidth, 0, kWidth, 16, 1, kEdge);
    strip.fillRect(i * kWidth + 34, 2, 91, 12, kTrack);
  }
  return strip;
}

Canvas Title() {
  Canvas c(kWidth, 32, kEdge);
  c.frameRect(0, 0, kWidth, 32, 1, kGold);
  c.textCentred(kWidth / 2, 6, "GAME", 1, kGold);
  c.textCentred(kWidth / 2, 18, "OPTIONS", 1, kGold);
  return c;
}

// The briefing's background: a sheet with room for the title (y 32..80 of it) and the
// objectives below.
Canvas BriefingSheet() {
  Canvas c(kWidth, 288, kInk);
  c.fillRect(4, 4, kWidth - 8, 280, plat::rgb565(40, 28, 60));
  c.frameRect(4, 4, kWidth - 8, 280, 1, kParchment);
  c.textCentred(kWidth / 2, 12, "BRIEFING", 1, kDim);
  c.fillRect(12, 78, kWidth - 24, 1, kParchment);
  return c;
}

}  // namespace

void AddOptionPagesContent(BaggageContents& out) {
  out.AddImage(kResource + "ChartPanel.BMP", ChartSwitches());
  out.AddImage(kResource + "ChartPanel_NonDepressed.BMP", ChartButtons());
  out.AddImage(kResource + "Briefing_screen.BMP", BriefingSheet());
  out.AddImage(kResource + "GameOptions_Label.BMP", Title());
  out.AddImage(kResource + "GameOptions.BMP", OptionRows(false));
  out.AddImage(kResource + "GameOptions_Depressed.BMP", OptionRows(true));
  out.AddImage(kResource + "GameOptions_Blanks.BMP", VolumeRows());
}

}  // namespace sample
