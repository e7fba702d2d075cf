// The ship control panel: its geometry, its set-up for a ship and its pictures.
#include "windows/ShipControlWnd.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "core/Game.h"
#include "graphics/Dib.h"
#include "graphics/Viewport.h"
#include "platform/System.h"
#include "sim/GunLayouts.h"
#include "sim/MobileObject.h"
#include "sim/Rudder.h"
#include "sim/RigLayouts.h"
#include "windows/PlayScreenLayout.h"

namespace shippanel {

// The upper deck keeps the inner strips at 24 and 80 whatever the deck count. Deck 0 lies
// outermost. With two decks it has the full outer strips at 0 and 104; with three it shrinks to
// half width at 0 and 116, and deck 1 fits between at 12 and 104. The tops differ because the end
// pieces above them differ in height.
DeckColumn ColumnOf(int deck, int deckCount) {
  switch (deck) {
    case 2: return {24, 80, 12, kGunWidth};
    case 0: return {0, deckCount == 2 ? 104 : 116, 16, deckCount == 3 ? kGunWidth / 2 : kGunWidth};
    default: return {12, 104, 14, kGunWidth / 2};
  }
}

// Rows outside the layout read as empty, so callers may pass a row worked out from a mouse
// position. The layout number itself is not checked here.
uint8_t RowKind(uint32_t layout, int row) {
  if (row < 0 || row >= kRigEntries) return kRowEmpty;
  return PanelRowKindOf(GetRigLayout(static_cast<int32_t>(layout))[static_cast<size_t>(row)].kind);
}

// Gives the topmost row of that kind, or -1 when the layout has none.
int FirstRowOf(uint32_t layout, uint8_t kind) {
  for (int r = 0; r < kRigEntries; ++r)
    if (RowKind(layout, r) == kind) return r;
  return -1;
}

int DamageLevelOf(double integrity) {
  // The factor is just under 4 so that an integrity of exactly 1 falls into the top quarter:
  // floor(3.99...) = 3 gives level 0. An integrity of 0.6 gives level 1, and 0 gives level 3.
  // Values outside 0..1 are caught by the limits below.
  const int level = 3 - static_cast<int>(std::floor(integrity * 3.9999998807907104));
  return level < 0 ? 0 : level > 3 ? 3 : level;
}

// Row 1 belongs to the bow section 0 and the last row to the stern section 7. Between them each
// six rows share a pair of sections, port odd and starboard even: row 9 to starboard gives 1 + 2 *
// 1 + 1 = 4. The header row gives -1, so callers that index with the result must start at row 1.
int SectionOfRow(int row, bool starboard) {
  if (row <= 0) return -1;
  if (row == 1) return 0;
  if (row >= kGunRowsPerDeck) return 7;
  return 1 + 2 * ((row - 2) / 6) + (starboard ? 1 : 0);
}

}  // namespace shippanel

using namespace shippanel;

namespace {

// The nine colours of the pictures that show a hull section's damage, and what each becomes at
// damage levels 0..3; all blue, green, red.
struct DamageColour {
  std::array<uint8_t, 3> from;
  std::array<std::array<uint8_t, 3>, kDamageLevels> to;
};
// The entries are applied one after another to the same picture. A new target colour must
// therefore not equal the source colour of a later entry, or it would be replaced a second time.
constexpr std::array<DamageColour, 9> kDamageColours = {{
    {{159, 95, 80}, {{{61, 172, 77}, {45, 211, 217}, {41, 146, 230}, {61, 76, 220}}}},
    {{127, 64, 63}, {{{31, 142, 47}, {15, 181, 187}, {14, 119, 217}, {31, 46, 190}}}},
    {{64, 32, 32}, {{{15, 77, 15}, {15, 116, 122}, {14, 60, 158}, {15, 15, 125}}}},
    {{128, 64, 63}, {{{46, 157, 62}, {30, 196, 202}, {27, 132, 230}, {46, 61, 205}}}},
    {{95, 48, 47}, {{{16, 127, 32}, {0, 166, 172}, {0, 105, 203}, {16, 31, 175}}}},
    {{47, 16, 16}, {{{0, 62, 0}, {0, 101, 107}, {0, 47, 145}, {0, 0, 110}}}},
    {{111, 47, 32}, {{{0, 107, 12}, {0, 146, 152}, {0, 87, 185}, {0, 11, 155}}}},
    {{79, 31, 16}, {{{0, 77, 0}, {0, 116, 122}, {0, 60, 158}, {0, 0, 125}}}},
    {{31, 0, 0}, {{{33, 45, 33}, {21, 72, 78}, {0, 20, 118}, {21, 21, 81}}}},
}};

// A deck side out of action, and the three nations whose pictures are tinted (red, green,
// blue factors).
constexpr std::array<float, 3> kDeckOutTint = {0.25f, 0.35f, 1.2f};
// A nation without an entry in the table keeps its pictures as loaded.
struct NationTint {
  int32_t nation;
  std::array<float, 3> factors;
};
constexpr std::array<NationTint, 3> kNationTints = {{
    {1, {0.95f, 0.75f, 0.85f}},
    {2, {0.75f, 0.85f, 0.95f}},
    {3, {0.75f, 0.95f, 0.85f}},
}};
// The background of a deck-end top piece, which takes the panel colour.
constexpr std::array<uint8_t, 3> kDeckEndBackground = {127, 15, 0};

// Indexed by gun size. The side letter and a two-digit frame number are appended, as in 12p07.bmp.
constexpr std::array<const char*, 4> kGunSizeFolders = {"Cannons\\12Pound\\12", "Cannons\\18Pound\\18",
                                                        "Cannons\\24Pound\\24", "Cannons\\32Pound\\32"};
// The order fixes the frame numbers: seven pictures per name, which is what KindBase and the left
// and right offsets in DrawCentreGun count on.
constexpr std::array<const char*, 6> kCentreGunNames = {"Chasers\\ForePort",     "Chasers\\ForeStar",
                                                        "Chasers\\AftPort",      "Chasers\\AftStar",
                                                        "Carronades\\CarronadePort", "Carronades\\CarronadeStar"};
// A position here is the frame number that DrawCentreColumn uses: 0 to 2 shot types at rest, 3 to
// 5 the same hovered, 6 and 7 the launch, 8 and 9 the wheel, 10 the filler. Moving an entry
// changes what is shown.
constexpr std::array<const char*, 11> kCentreIcons = {
    "Icons\\ShotTypeBall32x16OUT.bmp", "Icons\\ShotTypeGrape32x16OUT.bmp", "Icons\\ShotTypeChain32x16OUT.bmp",
    "Icons\\ShotTypeBall32x16.bmp",    "Icons\\ShotTypeGrape32x16.bmp",    "Icons\\ShotTypeChain32x16.bmp",
    "Icons\\Launchin.bmp",             "Icons\\LaunchOut.bmp",             "Icons\\WheelIn.bmp",
    "Icons\\WheelOut.bmp",             "Icons\\MastOut.bmp"};
// Added after the captain's picture, so entry i becomes frame i + 1 of largeIcons_.
constexpr std::array<const char*, 16> kAimIcons = {
    "Icons\\Gn.bmp",  "Icons\\Ge.bmp",  "Icons\\Gs.bmp",  "Icons\\Gw.bmp",  "Icons\\Gnf.bmp",  "Icons\\Gef.bmp",
    "Icons\\Gsf.bmp", "Icons\\Gwf.bmp", "Icons\\Gns.bmp", "Icons\\Ges.BMP", "Icons\\Gss.bmp",  "Icons\\Gws.bmp",
    "Icons\\Gnsf.bmp", "Icons\\Gesf.BMP", "Icons\\Gssf.bmp", "Icons\\Gwsf.bmp"};
constexpr std::array<const char*, 3> kShotOverlays = {"Cannons\\ShotType\\shtBALL", "Cannons\\ShotType\\shtGRAPE",
                                                      "Cannons\\ShotType\\shtCHAIN"};
// In the order of the firing pattern numbers, because the pattern is used directly as the frame
// number.
constexpr std::array<const char*, 4> kPatternIcons = {"Icons\\Veyra", "Icons\\Alternating", "Icons\\ForeToAft",
                                                      "Icons\\AftToFore"};
constexpr std::array<const char*, 3> kMeterNames = {"DamageMeters\\Damage_Meter", "DamageMeters\\ChaserDamage_Meter",
                                                    "DamageMeters\\CarronadeDamage_Meter"};
// Width and height, matched by index to the names above: side guns, chasers, carronades.
constexpr std::array<std::array<uint32_t, 2>, 3> kMeterSizes = {{{18, 1}, {1, 10}, {10, 1}}};
constexpr int kMeterFrames = 5;

// The files of a deck-end piece and its size; the top pieces by the ship's deck count.
struct DeckPieceFile {
  // A null port name marks a piece that the ship does not have, and LoadDeckImages skips it.
  const char* port;
  const char* starboard;
  uint32_t w;
  uint32_t h;
};
constexpr DeckPieceFile kBottomDeck1File = {"Bottom_PortDeck1.bmp", "Bottom_StarDeck1.bmp", 12, 2};
constexpr DeckPieceFile kBottomDeck2File = {"Bottom_PortDeck2.bmp", "Bottom_StarDeck2.bmp", 24, 4};
constexpr DeckPieceFile kNoPiece = {nullptr, nullptr, 0, 0};
// By deck count 1..3, the tops of decks 0, 1 and 2.
constexpr std::array<std::array<DeckPieceFile, 3>, 3> kTopPieces = {{
    {{kNoPiece, kNoPiece, {"Top1Decker_PortDeck2.bmp", "Top1Decker_StarDeck2.bmp", 24, 28}}},
    {{{"Top2Decker_PortDeck0.bmp", "Top2Decker_StarDeck0.bmp", 24, 32}, kNoPiece,
      {"Top2Decker_PortDeck2.bmp", "Top2Decker_StarDeck2.bmp", 24, 28}}},
    {{{"Top3Decker_PortDeck0.bmp", "Top3Decker_StarDeck0.bmp", 12, 32},
      {"Top3Decker_PortDeck1.bmp", "Top3Decker_StarDeck1.bmp", 12, 30},
      {"Top3Decker_PortDeck2.bmp", "Top3Decker_StarDeck2.bmp", 24, 28}}},
}};

// The pattern must take one string and then one integer, in that order. A result longer than the
// buffer is cut off.
std::string Format(const char* pattern, const std::string& a, int n) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, pattern, a.c_str(), n);
  return buffer;
}

// Makes the target anew in the given size and fills it from column srcX of the source, so one
// strip can supply several frames. It is false when either step fails.
bool CopyPicture(const CDib& from, CDib& to, uint32_t w, uint32_t h, uint32_t srcX = 0) {
  return to.Create(w, static_cast<int32_t>(h)) && from.CopyTo(to, w, h, srcX, 0, 0, 0);
}

// A list made empty again, to be created anew.
void Renew(CImagelistDib& list) {
  // The object is destroyed and built again in the same storage. References to the list stay
  // usable, while the frames of the previous ship are gone.
  list.~CImagelistDib();
  new (&list) CImagelistDib();
}

// The level indexes the table unchecked and must be 0 to 3.
void ReplaceDamageColours(CDib& picture, int level) {
  for (const DamageColour& c : kDamageColours) picture.ReplaceColor(c.from.data(), c.to[static_cast<size_t>(level)].data());
}

}  // namespace

CShipControlWnd::CShipControlWnd(CGame& game) : game_(game), orders_(game) {}

CShipControlWnd::~CShipControlWnd() {
  // This has to come before the window is destroyed: without a window ReleaseCaptureAndClip
  // returns at once, and the cursor would stay confined.
  ReleaseCaptureAndClip();
  destroyWindow();
}

// The client rectangle is read once the window exists. The hit tests and the wheel's cursor area
// use it later.
bool CShipControlWnd::CreatePanel(plat::Window* parent) {
  if (!create(parent, kShipPanelRect, plat::style::Child, {}, 0)) return false;
  client_ = clientRect();
  orders_.ResetSelections();
  return true;
}

std::string CShipControlWnd::Path(const std::string& piece) const { return game_.DataFolder() + piece; }

// The loaders ignore the result and add the picture either way; it just tells whether the file was
// used.
bool CShipControlWnd::LoadPicture(CDib& picture, const std::string& path, uint32_t w, uint32_t h) const {
  // A picture that is missing or of another size leaves its frame empty, so that the frames
  // after it keep their numbers.
  if (picture.LoadFromBaggage(Path(path), false) && picture.width() == w && picture.rows() == h) return true;
  picture.Create(w, static_cast<int32_t>(h));
  return false;
}

// The scaling changes the caller's picture itself. Anyone who needs the untinted picture
// afterwards must copy it first, or the nation's factors would be applied twice.
void CShipControlWnd::AddTinted(CImagelistDib& list, CDib& picture, bool tint) {
  if (tint) {
    for (const NationTint& n : kNationTints)
      if (n.nation == nation_) picture.ScaleColors(n.factors[0], n.factors[1], n.factors[2]);
  }
  list.AddFrame(picture, false);
}

// Readies the panel for another ship, and may be called again for the next one. The nation and the
// colour must be stored before the loaders run, because they tint and recolour the pictures with
// them.
void CShipControlWnd::SetUpShip(int32_t nation, int32_t classCode, const std::array<uint8_t, 3>& colourBgr) {
  ReleaseCaptureAndClip();
  // The resting value of the counters, so that no gun starts with a firing animation.
  fireAnimation_.fill(3);
  bigWheelShown_ = 0;
  bigWheelHeight_ = 0;
  // Zero makes the next Draw take the displayed sail and rudder values from the ship.
  frameCounter_ = 0;
  dragState_ = kDragNone;
  classCode_ = static_cast<uint32_t>(classCode < 0 ? 0 : classCode);
  nation_ = nation;
  const int32_t number = GetRigLayoutNumber(nation, classCode);
  // A nation and class without a layout of their own get the last one in the table.
  layout_ = number < 0 ? static_cast<uint32_t>(kRigLayoutCount - 1) : static_cast<uint32_t>(number);
  decksMinusOne_ = static_cast<int16_t>(GetShipClassRecord(classCode).deckCount - 1);
  colour_ = colourBgr;
  showShotType_ = 0;
  flashCountdown_ = 0;

  // Set-up loads every picture anew for the ship.
  LoadIconImages();
  LoadGunImages();
  LoadPatternImages();
  LoadBigWheelImages();
  LoadDeckImages();
  // Set after loading, because Draw uses the picture lists as soon as this is not 0.
  setUp_ = 1;
  const int mastRow = FirstRowOf(layout_, kRowMast);
  // The orders object receives the mast's y within the panel, not its row, or kNoMast when the
  // layout has no mast.
  orders_.SetShip(layout_, classCode_, mastRow < 0 ? CShipPanelOrders::kNoMast : static_cast<uint32_t>(kRowHeight * mastRow));
}

void CShipControlWnd::LoadIconImages() {
  CDib picture;
  for (size_t m = 0; m < meters_.size(); ++m) {
    Renew(meters_[m]);
    meters_[m].Create(kMeterSizes[m][0], kMeterSizes[m][1], kMeterFrames);
    for (int f = 1; f <= kMeterFrames; ++f) {
      // The files are named by percent with three digits: f = 1 reads 020 and f = 5 reads 100.
      // They become frames 0 to 4.
      LoadPicture(picture, Format("%s%.3d.bmp", kInterfaceFolder + std::string(kMeterNames[m]), 20 * f), kMeterSizes[m][0],
                  kMeterSizes[m][1]);
      meters_[m].AddFrame(picture, false);
    }
  }
  Renew(centreIcons_);
  centreIcons_.Create(32, 16, static_cast<uint32_t>(kCentreIcons.size()));
  for (const char* icon : kCentreIcons) {
    LoadPicture(picture, kInterfaceFolder + std::string(icon), 32, 16);
    AddTinted(centreIcons_, picture, true);
  }
  Renew(largeIcons_);
  largeIcons_.Create(32, 32, 1 + static_cast<uint32_t>(kAimIcons.size()));
  // Nations 1 and 9 share one captain picture, 2 and 3 another, and the rest use the plain one.
  // The mast below is chosen by the same grouping.
  const char* captain = nation_ == 1 || nation_ == 9 ? "d.bmp" : nation_ == 2 || nation_ == 3 ? "p.bmp" : ".bmp";
  // The captain must be added first, since frame 0 is drawn for his row.
  LoadPicture(picture, std::string(kInterfaceFolder) + "Icons\\capout" + captain, 32, 32);
  AddTinted(largeIcons_, picture, true);
  for (const char* icon : kAimIcons) {
    LoadPicture(picture, kInterfaceFolder + std::string(icon), 32, 32);
    AddTinted(largeIcons_, picture, true);
  }
  Renew(sailMast_);
  // One frame for each furl level, counting level 0.
  constexpr uint32_t kMastFrames = CShipPanelOrders::kMostFurlLevel + 1;
  sailMast_.Create(32, kMastHeight, kMastFrames);
  const char* mast = nation_ == 1 || nation_ == 9 ? "Darn.bmp" : nation_ == 2 || nation_ == 3 ? "Pir.bmp" : "Ang.bmp";
  CDib strip;
  LoadPicture(strip, std::string(kInterfaceFolder) + "Icons\\Sail_Mast" + mast, 32 * kMastFrames, kMastHeight);
  for (uint32_t f = 0; f < kMastFrames; ++f) {
    // The strip holds the frames side by side, so frame 2 starts at x = 64. A strip that failed to
    // load has still been created in full size, so these copies stay inside it.
    CopyPicture(strip, picture, 32, kMastHeight, 32 * f);
    AddTinted(sailMast_, picture, true);
  }
  for (size_t t = 0; t < shotOverlays_.size(); ++t) {
    Renew(shotOverlays_[t]);
    shotOverlays_[t].Create(kGunWidth, kRowHeight, 2 * static_cast<uint32_t>(kShotOverlays.size()));
  }
  // The plain pictures go in first and the selected ones after them, which puts a selected shot
  // type 3 frames further on.
  for (const char* suffix : {".bmp", "s.bmp"}) {
    for (const char* overlay : kShotOverlays) {
      LoadPicture(picture, kInterfaceFolder + std::string(overlay) + suffix, kGunWidth, kRowHeight);
      CDib tinted;
      // The copy is taken before the plain picture goes through AddTinted, which may change it.
      CopyPicture(picture, tinted, kGunWidth, kRowHeight);
      tinted.ScaleColors(kDeckOutTint[0], kDeckOutTint[1], kDeckOutTint[2]);
      AddTinted(shotOverlays_[0], picture, true);
      AddTinted(shotOverlays_[1], tinted, true);
    }
  }
}

// Turns one picture into eight frames: four damage levels, each normal and out of action. Called
// once per picture, it keeps the frame numbers of the eight lists of a size in step.
void CShipControlWnd::AddGunFrame(CDib& picture, int size) {
  for (int level = 0; level < kDamageLevels; ++level) {
    CDib copy;
    CopyPicture(picture, copy, kGunWidth, kRowHeight);
    // The damage colours must be replaced before any scaling, because afterwards the source
    // colours in the table would no longer be found.
    ReplaceDamageColours(copy, level);
    CDib tinted;
    CopyPicture(copy, tinted, kGunWidth, kRowHeight);
    tinted.ScaleColors(kDeckOutTint[0], kDeckOutTint[1], kDeckOutTint[2]);
    // Even lists are normal and the odd one after each is out of action: level 1 and size 2 fill
    // lists 12 and 13.
    AddTinted(guns_[static_cast<size_t>(8 * level + 2 * size)], copy, true);
    AddTinted(guns_[static_cast<size_t>(8 * level + 2 * size + 1)], tinted, true);
  }
}

void CShipControlWnd::LoadGunImages() {
  for (auto& list : guns_) {
    Renew(list);
    list.Create(kGunWidth, kRowHeight, kGunPicturesPerList);
  }
  CDib picture;
  for (int size = 0; size < static_cast<int>(kGunSizeFolders.size()); ++size) {
    const std::string folder = kInterfaceFolder + std::string(kGunSizeFolders[static_cast<size_t>(size)]);
    // Each side adds 24 frames: the empty slot, 22 numbered pictures and the broken gun. Port
    // takes 0 to 23 and starboard 24 to 47, the numbers that DrawSideGun works with.
    for (const char side : {'p', 's'}) {
      LoadPicture(picture, std::string(kInterfaceFolder) + (side == 'p' ? "Cannons\\EmptySlot_Port.bmp" : "Cannons\\EmptySlot_Star.bmp"),
                  kGunWidth, kRowHeight);
      AddGunFrame(picture, size);
      for (int f = 0; f <= 21; ++f) {
        // The side letter is built into the pattern first, and then the folder and the number are
        // filled in.
        LoadPicture(picture, Format((std::string("%s") + side + "%0.2d.bmp").c_str(), folder, f), kGunWidth, kRowHeight);
        AddGunFrame(picture, size);
      }
      LoadPicture(picture, folder + side + "Broken.BMP", kGunWidth, kRowHeight);
      AddGunFrame(picture, size);
    }
  }
  Renew(centreGuns_);
  // Six names with seven pictures each, plus two empty slots.
  centreGuns_.Create(16, 16, 44);
  const std::string cannons = std::string(kInterfaceFolder) + "Cannons\\";
  for (const char* name : kCentreGunNames) {
    for (int f = 0; f <= 6; ++f) {
      char buffer[160];
      std::snprintf(buffer, sizeof buffer, "%s%s#%d.bmp", cannons.c_str(), name, f);
      LoadPicture(picture, buffer, 16, 16);
      AddTinted(centreGuns_, picture, true);
    }
  }
  // Added last, so they land on frames 42 and 43, where kCentreEmptyLeft points.
  for (const char* empty : {"EmptySlot_Center_Port.bmp", "EmptySlot_Center_Star.bmp"}) {
    LoadPicture(picture, cannons + empty, 16, 16);
    AddTinted(centreGuns_, picture, true);
  }
}

void CShipControlWnd::LoadPatternImages() {
  Renew(patterns_);
  patterns_.Create(32, 16, 8);
  CDib picture;
  // Frames 0 to 3 are the patterns at rest and 4 to 7 the hovered ones.
  for (const char* suffix : {".bmp", "In.bmp"}) {
    for (const char* icon : kPatternIcons) {
      LoadPicture(picture, kInterfaceFolder + std::string(icon) + suffix, 32, 16);
      AddTinted(patterns_, picture, true);
    }
  }
}

void CShipControlWnd::LoadBigWheelImages() {
  Renew(bigWheel_);
  // The frame is chosen by GetWheelFrame, which must stay within these ten.
  bigWheel_.Create(128, kBigWheelHeight, 10);
  CDib picture;
  for (int f = 0; f < 10; ++f) {
    LoadPicture(picture, Format("%sBigWheel%d.bmp", std::string(kInterfaceFolder) + "Icons\\", f), 128, kBigWheelHeight);
    AddTinted(bigWheel_, picture, true);
  }
}

void CShipControlWnd::LoadDeckImages() {
  // The lists are emptied even for pieces this ship lacks, so that nothing remains from a ship
  // with more decks.
  for (auto& levels : deckEnds_)
    for (auto& list : levels) {
      Renew(list);
    }
  const int deckCount = decks();
  // The order must match the piece numbers: the two bottoms first, then the tops of decks 0, 1 and
  // 2. The tops stay empty for a deck count outside 1 to 3.
  std::array<DeckPieceFile, kDeckPieces> pieces = {kBottomDeck1File, kBottomDeck2File, kNoPiece, kNoPiece, kNoPiece};
  if (deckCount >= 1 && deckCount <= 3)
    for (int d = 0; d < 3; ++d) pieces[static_cast<size_t>(kTopDeck0 + d)] = kTopPieces[static_cast<size_t>(deckCount - 1)][static_cast<size_t>(d)];
  const std::string folder = std::string(kInterfaceFolder) + "TopsAndBottoms\\";
  CDib picture;
  for (int p = 0; p < kDeckPieces; ++p) {
    const DeckPieceFile& piece = pieces[static_cast<size_t>(p)];
    if (piece.port == nullptr) continue;
    for (auto& list : deckEnds_[static_cast<size_t>(p)]) list.Create(piece.w, piece.h, 2);
    for (const char* file : {piece.port, piece.starboard}) {
      LoadPicture(picture, folder + file, piece.w, piece.h);
      // Done before the copies, so the four damage levels share the panel's colour as their
      // background. The bottom pieces are left alone.
      if (p >= kTopDeck0) picture.ReplaceColor(kDeckEndBackground.data(), colour_.data());
      for (int level = 0; level < kDamageLevels; ++level) {
        CDib copy;
        CopyPicture(picture, copy, piece.w, piece.h);
        ReplaceDamageColours(copy, level);
        AddTinted(deckEnds_[static_cast<size_t>(p)][static_cast<size_t>(level)], copy, true);
      }
    }
  }
}

// --- Helm hooks the game calls -----------------------------------------------------------------

void CShipControlWnd::SyncWithShip() {
  CMobileObject* ship = orders_.FollowedShip();
  const CRudder* rudder = ship != nullptr ? ship->GetRudder() : nullptr;
  orders_.SetDisplay(0, static_cast<int16_t>(rudder != nullptr ? rudder->GetRoundedAngle() : 0));
  // ReleaseWheel is called just when a hold really ended here.
  if (EndWheelHold()) orders_.ReleaseWheel();
}

// Shows the shot types on the side guns for a short time. Calling it again during a flash starts
// the countdown over.
void CShipControlWnd::FlashShotType() {
  showShotType_ = 1;
  flashCountdown_ = 16;
}

// Ends a hold on the panel's side: the wheel starts to sink and the mouse is freed. The orders
// object is not told, so callers follow a true result with ReleaseWheel.
bool CShipControlWnd::EndWheelHold() {
  if (dragState_ != kDragWheelGrab && dragState_ != kDragWheelHeld) return false;
  dragState_ = kDragWheelLetGo;
  // A wheel let go before its first frame was drawn may have no height yet. It then sinks from
  // just below full height.
  if (bigWheelHeight_ <= 0) bigWheelHeight_ = kBigWheelHeight - 3;
  ReleaseCaptureAndClip();
  return true;
}

void CShipControlWnd::ToggleWheel() {
  if (EndWheelHold()) {
    orders_.ReleaseWheel();
    return;
  }
  GrabWheel();
}

void CShipControlWnd::GrabWheel() {
  SetDragState(kDragWheelGrab, 0);
  // Confines the cursor to the strip at the bottom where the wheel is drawn.
  CaptureAndClip({client_.left, client_.bottom - kBigWheelHeight, client_.right, client_.bottom});
  // Without this flag Paint does not call DrawBigWheel, and the wheel would never rise.
  bigWheelShown_ = 1;
  orders_.GrabWheel();
}

// Stops whatever drag is under way. The wheel takes its own path because it has to sink and the
// orders object must be told.
void CShipControlWnd::CancelDrag() {
  if (dragState_ == kDragWheelGrab || dragState_ == kDragWheelHeld) {
    if (EndWheelHold()) orders_.ReleaseWheel();
    return;
  }
  if (dragState_ == kDragBand || dragState_ == kDragSail || dragState_ == kDragShotPopup ||
      dragState_ == kDragPatternPopup)
    dragState_ = kDragDone;
  // Also runs when no drag state matched, so that the capture flags Draw tests are cleared.
  ReleaseCaptureAndClip();
}

// Takes client coordinates and converts both corners, because the system confines the cursor in
// screen coordinates. The two flags record what ReleaseCaptureAndClip has to undo.
void CShipControlWnd::CaptureAndClip(const plat::Rect& client) {
  if (!exists()) return;
  setCapture();
  captured_ = true;
  const plat::Point a = clientToScreen({client.left, client.top});
  const plat::Point b = clientToScreen({client.right, client.bottom});
  const plat::Rect screen{a.x, a.y, b.x, b.y};
  system().clipCursor(&screen);
  clipped_ = true;
}

void CShipControlWnd::ReleaseCaptureAndClip() {
  if (!exists()) return;
  // The flags go first: letting go of the capture tells this window its capture changed.
  const bool captured = captured_;
  const bool clipped = clipped_;
  captured_ = clipped_ = false;
  if (clipped) system().clipCursor(nullptr);
  // Another window may have taken the capture in the meantime, and it must not lose it here.
  if (captured && system().capture() == this) system().releaseCapture();
}
