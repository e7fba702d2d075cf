// Sample pictures of the resource panel (the back bands, the row and cell backgrounds, the option
// block and its radios, the officers' portraits and icons of both looks) and the officers'
// remarks files of the four campaign sides.
#include <cstdio>
#include <string>

#include "platform/Surface.h"
#include "tools/sample/Canvas.h"
#include "tools/sample/PanelPalette.h"
#include "tools/sample/SampleBaggage.h"

namespace sample {
namespace {

// Draws small pictures in memory and writes remarks as text, then hands both to the
// BaggageContents it is given under the paths they are to be found by. Framed lays the ground and
// edge that Band and Face paint over, while Radio starts from a bare canvas. Lit and unlit
// pictures come from the same drawing with another back colour, so nothing shifts when one
// replaces the other. The name prefix below is a string built at start-up, so
// AddResourcePanelContent must not be called from another file's static initialiser.
const std::string kMenus = "GameMenus\\";
using namespace panel;
constexpr uint16_t kSkin = plat::rgb565(224, 176, 136);
constexpr uint16_t kDarnCoat = plat::rgb565(40, 96, 48);
constexpr uint16_t kAnglishCoat = plat::rgb565(40, 48, 120);

// The edge goes on first, so whatever a caller draws in the outermost pixel covers it.
Canvas Framed(int w, int h, uint16_t back) {
  Canvas c(w, h, back);
  c.frameRect(0, 0, w, h, 1, kEdge);
  return c;
}

Canvas Band(const char* label, bool lit) {
  Canvas c = Framed(128, 64, lit ? kPanelLit : kPanel);
  c.frameRect(4, 4, 120, 56, 1, kGold);
  c.textCentred(64, 28, label, 1, kText);
  return c;
}

// The ring covers pixels 3 to 12 and the dot 6 to 9, which leaves a gap of two pixels all round.
Canvas Radio(bool on) {
  Canvas c(16, 16, kPanel);
  c.frameRect(3, 3, 10, 10, 1, kGold);
  if (on) c.fillRect(6, 6, 4, 4, kGold);
  return c;
}

// A face in the officer's coat: the officer's number in its corner tells them apart.
Canvas Face(int w, int h, int officer, uint16_t coat, bool lit) {
  Canvas c = Framed(w, h, lit ? kPanelLit : kPanel);
  // Every measure follows from the height in whole numbers: 64 gives a head of 21, 40 gives 13.
  const int head = h / 3;
  c.fillRect(w / 2 - head / 2, h / 6, head, head, kSkin);
  // The coat begins where the head ends and stops two rows short of the bottom, clear of the edge.
  // At height 64 it fills rows 31 to 61.
  c.fillRect(w / 2 - head, h / 6 + head, 2 * head, h - h / 6 - head - 2, coat);
  // Room for three digits and the terminator; snprintf cuts off anything longer.
  char number[4];
  std::snprintf(number, sizeof number, "%d", officer);
  c.text(3, 3, number, 1, kGold);
  return c;
}

void AddPictures(BaggageContents& out) {
  out.AddImage(kMenus + "BR_SailN.BMP", Band("TO SEA", false));
  out.AddImage(kMenus + "BR_SailL.BMP", Band("TO SEA", true));
  out.AddImage(kMenus + "BR_OfficerN.BMP", Band("OFFICERS", false));
  out.AddImage(kMenus + "BR_OfficerL.BMP", Band("OFFICERS", true));
  out.AddImage(kMenus + "BRes_1N.BMP", Framed(128, 16, kPanel));
  out.AddImage(kMenus + "BRes_1L.BMP", Framed(128, 16, kPanelLit));
  out.AddImage(kMenus + "BRes_1D.BMP", Framed(128, 16, kPanelDown));
  out.AddImage(kMenus + "BResOp_5.BMP", Framed(112, 80, kPanelDown));
  out.AddImage(kMenus + "CResGrid.BMP", Radio(true));
  out.AddImage(kMenus + "CResGrUn.BMP", Radio(false));
  out.AddImage(kMenus + "BRes_ON.BMP", Framed(64, 64, kPanel));
  out.AddImage(kMenus + "BRes_OL.BMP", Framed(64, 64, kPanelLit));
  out.AddImage(kMenus + "BResN_B4.BMP", Framed(128, 64, kPanelDown));
  // Both pairs must deduce to the same type, or the braced list does not compile.
  for (const auto& [prefix, coat] : {std::pair{"Crew\\ang_", kAnglishCoat}, std::pair{"Crew\\drn_", kDarnCoat}}) {
    for (int i = 0; i < 8; ++i) {
      const std::string n = std::to_string(i);
      out.AddImage(kMenus + prefix + n + ".BMP", Face(128, 64, i, coat, false));
      // Adding from kMenus leftwards keeps each step a std::string; prefix + "pn_" alone would add
      // two pointers. Officer 3 of the second pair becomes GameMenus\Crew\drn_pn_3.BMP.
      out.AddImage(kMenus + prefix + "pn_" + n + ".BMP", Face(40, 40, i, coat, false));
      out.AddImage(kMenus + prefix + "pl_" + n + ".BMP", Face(40, 40, i, coat, true));
    }
  }
}

// A few remarks for each officer, in the file's layout: topic count, spare, counts, spare, then
// the topics each followed by a separator.
std::string RemarksFile(const char* side) {
  // The sizes 8 and 3 are repeated as text in the header below, so change them together. A topic
  // with fewer than three remarks would leave null pointers, which std::string must not be given.
  static const char* const kRemarks[8][3] = {
      {"The watch is set, sir.", "The men are ready for your orders.", "All hands accounted for, Captain."},
      {"The stores are counted, sir.", "We have victuals for some weeks yet.", "The purse is in order, sir."},
      {"Hull and rigging as you see them, sir.", "The carpenters stand ready.", "She'll hold together, sir."},
      {"Sails are bent and ready, sir.", "The canvas will take more wind.", "Aye, she answers well."},
      {"Marines stand ready, sir.", "Muskets primed, Captain.", "Say the word and we board."},
      {"Guns run out and ready, sir.", "Powder's dry, Captain.", "We'll give them a broadside, sir."},
      {"The pay book is in order, sir.", "The men ask after their prize money.", "Wages are counted, Captain."},
      {"The galley fire is lit, sir.", "Stew again tonight, Captain.", "The biscuit has weevils, sir."}};
  std::string text = "8\r\n" + std::string(side) + " officers\r\n";
  for (int t = 0; t < 8; ++t) text += "3\r\n";
  text += "\r\n";
  for (const auto& topic : kRemarks) {
    for (const char* remark : topic) text += std::string(remark) + "\r\n";
    text += "\r\n";
  }
  return text;
}

}  // namespace

void AddResourcePanelContent(BaggageContents& contents) {
  AddPictures(contents);
  // The four files differ only in their second line, which carries the side's name.
  contents.AddText("Data Files\\Anglish_Officer_Text.dat", RemarksFile("Anglish"));
  contents.AddText("Data Files\\Darn_Officer_Text.dat", RemarksFile("Darn"));
  contents.AddText("Data Files\\NPirate_Officer_Text.dat", RemarksFile("Northern Pirate"));
  contents.AddText("Data Files\\SPirate_Officer_Text.dat", RemarksFile("Southern Pirate"));
}

}  // namespace sample
