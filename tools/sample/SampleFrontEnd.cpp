// Sample content of the start-up and menus: the splash, the pause and waiting pictures,
// Multiplayer.dat, and the front end's screens with their lit buttons.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Surface.h"
#include "tools/sample/Canvas.h"
#include "tools/sample/SampleBaggage.h"

namespace sample {
namespace {

constexpr uint16_t kNavy = plat::rgb565(10, 28, 60);
constexpr uint16_t kSea = plat::rgb565(24, 72, 120);
constexpr uint16_t kDeepSea = plat::rgb565(16, 48, 88);
constexpr uint16_t kParchment = plat::rgb565(232, 216, 168);
constexpr uint16_t kInk = plat::rgb565(40, 24, 8);
constexpr uint16_t kGold = plat::rgb565(224, 184, 64);
constexpr uint16_t kWood = plat::rgb565(96, 56, 24);
constexpr uint16_t kDarkWood = plat::rgb565(56, 32, 16);
constexpr uint16_t kEmber = plat::rgb565(168, 40, 24);
constexpr uint16_t kDim = plat::rgb565(120, 120, 128);
constexpr uint16_t kLand = plat::rgb565(72, 136, 56);
constexpr uint16_t kSand = plat::rgb565(216, 192, 120);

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

// --- The front end -------------------------------------------------------------------------------

const std::string kFront = "GameMenus\\Front\\";

// Lines of a label ('\n' between them), centred in a box, as large as they fit.
void Label(Canvas& c, int x, int y, int w, int h, std::string_view label, uint16_t colour) {
  std::vector<std::string_view> lines;
  for (size_t from = 0;;) {
    const size_t at = label.find('\n', from);
    lines.push_back(label.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  int scale = 3;
  auto fits = [&](int s) {
    for (std::string_view line : lines)
      if (Canvas::textWidth(line, s) > w - 6) return false;
    return static_cast<int>(lines.size()) * 9 * s - 2 * s <= h - 4;
  };
  while (scale > 1 && !fits(scale)) --scale;
  const int height = static_cast<int>(lines.size()) * 9 * scale - 2 * scale;
  int top = y + (h - height) / 2;
  for (std::string_view line : lines) {
    c.textCentred(x + w / 2, top, line, scale, colour);
    top += 9 * scale;
  }
}

// A button as the background shows it, or lit as the pointer lights it.
void ButtonFace(Canvas& c, int x, int y, int w, int h, std::string_view label, bool lit) {
  c.fillRect(x, y, w, h, lit ? kGold : kWood);
  c.frameRect(x, y, w, h, 2, lit ? kParchment : kDarkWood);
  if (!label.empty()) Label(c, x, y, w, h, label, lit ? kInk : kParchment);
}

Canvas Button(int w, int h, std::string_view label, bool lit) {
  Canvas c(w, h);
  ButtonFace(c, 0, 0, w, h, label, lit);
  return c;
}

// The screens' backgrounds, in the order of the strip but for the main screen's second picture.
enum SampleScreen {
  kMain,
  kMainWithMultiplayer,
  kExit,
  kRoster,
  kCampaign,
  kOptions,
  kGameList,
  kShips,
  kNations,
  kHostSettings,
  kScreens
};
struct SampleScreenPicture {
  const char* name;
  const char* title;
};
constexpr SampleScreenPicture kScreenPictures[kScreens] = {
    {"mainbackground.BMP", "SALTREACH"},     {"mainbackground2.BMP", "SALTREACH"},
    {"exitbackground.BMP", "LEAVE PORT"},    {"single1background.BMP", "CAPTAINS"},
    {"single2background.BMP", "CAMPAIGNS"},  {"optionsbackground.BMP", "OPTIONS"},
    {"multi1background.BMP", "NETWORK GAMES"}, {"multi2background.BMP", "CHOOSE A SHIP"},
    {"multi3background.BMP", "CHOOSE A NATION"}, {"multi4background.BMP", "GAME SETTINGS"},
};

// A button of a background and its lit picture, which lies exactly over it.
struct SampleButton {
  SampleScreen screen;
  const char* lit;
  int x, y, w, h;
  const char* label;
};
constexpr SampleButton kButtons[] = {
    {kMain, "main_single_lit.bmp", 256, 256, 128, 64, "SINGLE\nPLAYER"},
    {kMain, "main_options_lit.bmp", 248, 328, 140, 50, "OPTIONS"},
    {kMain, "main_exit_lit.bmp", 262, 393, 114, 44, "EXIT"},
    {kMainWithMultiplayer, "main_single_lit2.bmp", 64, 263, 234, 50, "SINGLE PLAYER"},
    {kMainWithMultiplayer, "main_multi_lit.bmp", 344, 263, 234, 50, "MULTIPLAYER"},
    {kMainWithMultiplayer, "main_options_lit.bmp", 248, 328, 140, 50, "OPTIONS"},
    {kMainWithMultiplayer, "main_exit_lit.bmp", 262, 393, 114, 44, "EXIT"},
    {kExit, "exit_yes_lit.bmp", 269, 411, 34, 20, "YES"},
    {kExit, "exit_no_lit.bmp", 336, 411, 34, 20, "NO"},
    {kRoster, "single1_main_lit.BMP", 40, 439, 108, 22, "BACK"},
    {kRoster, "single1_select_lit.BMP", 539, 436, 80, 28, "SELECT"},
    {kRoster, "single1_delete_lit.BMP", 484, 133, 134, 30, "DELETE"},
    {kCampaign, "single2_back_lit.BMP", 40, 436, 100, 28, "BACK"},
    {kCampaign, "single2_select_lit.BMP", 539, 439, 80, 22, "START"},
    {kOptions, "options_main_lit.BMP", 40, 435, 110, 30, "BACK"},
    {kOptions, "Play_Intro_lit.bmp", 214, 442, 148, 20, "PLAY INTRO"},
    {kOptions, "Play_Credits_lit.bmp", 428, 442, 166, 20, "PLAY CREDITS"},
    {kGameList, "multi1_main_lit.BMP", 43, 437, 100, 26, "BACK"},
    {kGameList, "multi1_create_lit.BMP", 238, 437, 164, 26, "CREATE GAME"},
    {kGameList, "multi1_join_lit.BMP", 499, 437, 100, 26, "JOIN"},
    {kShips, "multi2_back_lit.BMP", 39, 439, 100, 24, "BACK"},
    {kShips, "multi2_120gun_lit.BMP", 198, 146, 112, 124, "120\nGUNS"},
    {kShips, "multi2_100gun_lit.BMP", 322, 146, 112, 124, "100\nGUNS"},
    {kShips, "multi2_74gun_lit.BMP", 449, 146, 144, 124, "74\nGUNS"},
    {kShips, "multi2_38gun_lit.BMP", 200, 319, 98, 104, "38\nGUNS"},
    {kShips, "multi2_18gun_lit.BMP", 302, 319, 98, 104, "18\nGUNS"},
    {kShips, "multi2_12gun_lit.BMP", 402, 319, 74, 104, "12\nGUNS"},
    {kShips, "multi2_10gun_lit.BMP", 489, 319, 102, 104, "10\nGUNS"},
    {kNations, "multi3_back_lit.BMP", 42, 440, 100, 24, "BACK"},
    {kNations, "multi3_ang_lit.BMP", 244, 120, 100, 100, "ANGLISH"},
    {kNations, "multi3_np_lit.BMP", 390, 120, 100, 100, "NORTH\nPIRATES"},
    {kNations, "multi3_satch_lit.BMP", 533, 120, 100, 100, "SATCH"},
    {kNations, "multi3_darn_lit.BMP", 245, 312, 100, 100, "DARN"},
    {kNations, "multi3_sp_lit.BMP", 388, 312, 100, 100, "SOUTH\nPIRATES"},
    {kNations, "multi3_bossian_lit.BMP", 533, 312, 100, 100, "BOSSIAN"},
    {kHostSettings, "multi4_back_lit.BMP", 40, 438, 54, 26, "BACK"},
    {kHostSettings, "multi4_launch_lit.BMP", 515, 438, 70, 24, "LAUNCH"},
};

// Buttons the front end draws itself over its screens, each plain and lit.
struct SampleDrawnButton {
  const char* plain;
  const char* lit;
  int w, h;
  const char* label;
};
constexpr SampleDrawnButton kDrawnButtons[] = {
    {"single1_create.BMP", "single1_create_lit.BMP", 136, 26, "CREATE"},
    {"single1_add.BMP", "single1_add_lit.BMP", 130, 26, "ADD"},
    {"multi4_done.BMP", "multi4_done_lit.BMP", 148, 30, "HOST GAME"},
};

// The labels of the option rows (their values are drawn by the front end), by row top.
struct SampleOptionRow {
  int top;
  const char* label;
};
constexpr SampleOptionRow kOptionRows[] = {
    {146, "FULL SCREEN MODE"}, {166, "ALPHA BLENDING"}, {186, "ALPHA TEXTURES"},
    {298, "MASTER VOLUME"},    {318, "SOUND EFFECTS"},  {338, "WAVE VOLUME"},    {358, "CD MUSIC"},
    {378, "CD VOLUME"},
};

// A campaign's panel on the campaign background: its title in the band above the missions.
void CampaignPanel(Canvas& c, int x, int y, int w, int h, std::string_view title, bool closed) {
  c.fillRect(x, y, w, h, closed ? kNavy : kDeepSea);
  c.text(x + 8, y + 6, title, 2, closed ? kDim : kParchment);
  if (closed) Label(c, x, y + 25, w, h - 25, "CLOSED", kDim);
}

Canvas Background(SampleScreen screen) {
  Canvas c(640, 480, kNavy);
  // Sky above a sea of darkening bands.
  for (int band = 0; band < 6; ++band) c.fillRect(0, 300 + band * 30, 640, 30, band % 2 == 0 ? kSea : kDeepSea);
  c.frameRect(6, 6, 628, 468, 3, kGold);
  c.textCentred(320, 22, kScreenPictures[screen].title, 4, kGold);
  switch (screen) {
    case kExit:
      Label(c, 120, 200, 400, 80, "DO YOU WISH\nTO LEAVE THE GAME?", kParchment);
      break;
    case kRoster:
      c.fillRect(20, 125, 600, 295, kDeepSea);
      c.fillRect(38, 143, 429, 230, kNavy);
      c.text(25, 380, "TYPE A NAME, THEN CREATE", 1, kParchment);
      break;
    case kCampaign:
      CampaignPanel(c, 22, 126, 294, 173, "ANGLISH", false);
      CampaignPanel(c, 327, 126, 294, 173, "DARN", false);
      CampaignPanel(c, 22, 319, 294, 100, "NORTH PIRATES", true);
      CampaignPanel(c, 327, 319, 294, 100, "SOUTH PIRATES", true);
      break;
    case kOptions:
      c.text(40, 120, "DISPLAY", 2, kGold);
      c.text(40, 272, "SOUND", 2, kGold);
      for (const SampleOptionRow& row : kOptionRows)
        c.text(356 - Canvas::textWidth(row.label, 2), row.top, row.label, 2, kParchment);
      break;
    default:
      break;
  }
  // (The lobby shares the host settings' picture: its launch button lies under the host button.)
  for (const SampleButton& b : kButtons)
    if (b.screen == screen) ButtonFace(c, b.x, b.y, b.w, b.h, b.label, false);
  return c;
}

// A pirate campaign's panel once it is open.
Canvas OpenPiratePanel(std::string_view title) {
  Canvas c(288, 94, kDeepSea);
  c.frameRect(0, 0, 288, 94, 1, kGold);
  c.text(6, 4, title, 2, kParchment);
  return c;
}

// A network map's preview: sea with an island or two, and the map's number.
Canvas MapPreview(int map) {
  Canvas c(128, 128, kSea);
  for (int i = 0; i < map; ++i) {
    const int x = 12 + (i * 37) % 90, y = 14 + (i * 53) % 86;
    c.fillRect(x - 3, y - 3, 30, 24, kSand);
    c.fillRect(x, y, 24, 18, kLand);
  }
  c.frameRect(0, 0, 128, 128, 2, kGold);
  c.textCentred(64, 108, std::to_string(map), 2, kParchment);
  return c;
}

// Four 16 x 16 arrows: left, right, left lit, right lit.
Canvas Arrows() {
  Canvas c(64, 16, kNavy);
  for (int frame = 0; frame < 4; ++frame) {
    const bool right = frame % 2 == 1;
    const uint16_t colour = frame >= 2 ? kGold : kParchment;
    for (int col = 0; col < 10; ++col) {
      const int half = right ? 7 - (col * 7) / 9 : (col * 7) / 9;
      c.fillRect(frame * 16 + 3 + col, 8 - half, 1, 2 * half, colour);
    }
  }
  return c;
}

void AddMenuScreens(BaggageContents& contents) {
  for (int s = 0; s < kScreens; ++s)
    contents.AddImage(kFront + kScreenPictures[s].name, Background(static_cast<SampleScreen>(s)));
  for (const SampleButton& b : kButtons)
    if (contents.FindImage(kFront + b.lit) == nullptr)
      contents.AddImage(kFront + b.lit, Button(b.w, b.h, b.label, true));
  for (const SampleDrawnButton& b : kDrawnButtons) {
    contents.AddImage(kFront + b.plain, Button(b.w, b.h, b.label, false));
    contents.AddImage(kFront + b.lit, Button(b.w, b.h, b.label, true));
  }
  // The campaign choice's mission buttons, labelled by the front end.
  contents.AddImage(kFront + "single2_button.BMP", Button(64, 20, {}, false));
  Canvas litMission = Button(64, 20, {}, false);
  litMission.fillRect(2, 2, 60, 16, kEmber);
  contents.AddImage(kFront + "single2_button_lit.BMP", litMission);
  contents.AddImage(kFront + "single2_np.BMP", OpenPiratePanel("NORTH PIRATES"));
  contents.AddImage(kFront + "single2_sp.BMP", OpenPiratePanel("SOUTH PIRATES"));
  for (int map = 1; map <= 6; ++map) {
    std::string name = "dmatch0" + std::to_string(map) + "_map.bmp";
    contents.AddImage(kFront + "Maps\\" + name, MapPreview(map));
  }
  contents.AddImage(kFront + "Arrow.bmp", Arrows());
}

}  // namespace

void AddFrontEndContent(BaggageContents& contents) {
  contents.AddImage("GameMenus\\splash_legal.bmp", Splash());
  contents.AddImage("GameMenus\\PAUSED.bmp", Paused());
  contents.AddImage("GameMenus\\WAITING.bmp", Waiting());
  AddMenuScreens(contents);
  // The second line's first character says whether the game starts into multiplayer.
  contents.AddFile("Editor Files\\Multiplayer.dat", "Multiplayer start (1 = yes)\r\n1\r\n");
}

}  // namespace sample
