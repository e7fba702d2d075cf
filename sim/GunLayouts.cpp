// The class records of the gun decks: for every class its deck count, the panel cells of its
// second chaser rows, and the 63 places of its three gun decks that say where its guns stand.
#include "sim/GunLayouts.h"

#include <cstddef>

namespace {

// Our own tables: the original's class records are data that we do not have. A class is named
// after its broadside guns (the cannons of its decks, two to a position; carronades and
// chasers come on top, from the rig layouts), so the positions number half the name. Decks
// are 0 (the lowest, on two- and three-deckers), 1 (three-deckers only) and 2 (the upper deck,
// on every warship); the lower decks carry the heavier guns (sizes 0..3 are 12, 18, 24 and 32
// pounders). Each deck's guns take one run of rows, kept off the ends on the shorter decks.
struct DeckRun {
  int deck;
  int firstRow;
  int lastRow;
  uint32_t size;
};

struct ClassSpec {
  uint8_t deckCount;
  std::array<DeckRun, kGunDecks> runs;  // runs with lastRow 0 carry nothing
  int runCount;
  // The panel's second chaser rows: the fore chaser pair in centre row 1 (120- and
  // 100-gunners), the aft pair in row 21 (the classes with two aft chaser rows). All nations'
  // plans of a class put their chasers in the same rows.
  uint8_t secondFore;
  uint8_t secondAft;
};

constexpr int kClasses = 15;
constexpr int kWarships = 7;
// The left cell of centre row r is 126 + 2 r.
constexpr uint8_t CentreCell(int row) { return static_cast<uint8_t>(126 + 2 * row); }

constexpr std::array<ClassSpec, kWarships> kClassSpecs = {{
    {3, {{{0, 1, 20, 3}, {1, 1, 20, 2}, {2, 1, 20, 1}}}, 3, CentreCell(1), kNoChaserCell},   // 120: 60 positions
    {3, {{{0, 2, 18, 3}, {1, 2, 18, 2}, {2, 3, 18, 1}}}, 3, CentreCell(1), kNoChaserCell},   // 100: 50
    {2, {{{0, 1, 19, 3}, {2, 2, 19, 2}, {}}}, 2, kNoChaserCell, kNoChaserCell},               // 74: 37
    {1, {{{2, 1, 19, 1}, {}, {}}}, 1, kNoChaserCell, kNoChaserCell},                           // 38: 19
    {1, {{{2, 6, 14, 0}, {}, {}}}, 1, kNoChaserCell, CentreCell(21)},                          // 18: 9
    {1, {{{2, 7, 12, 0}, {}, {}}}, 1, kNoChaserCell, CentreCell(21)},                          // 12: 6
    {1, {{{2, 8, 12, 0}, {}, {}}}, 1, kNoChaserCell, CentreCell(21)},                          // 10: 5
}};

constexpr uint32_t kBowGroup = 0;
constexpr uint32_t kSternGroup = 7;
constexpr int kBandRows = 6;

constexpr uint32_t GroupOfRow(int row) {
  if (row <= 1) return kBowGroup;
  if (row >= kGunRowsPerDeck) return kSternGroup;
  return static_cast<uint32_t>(1 + 2 * ((row - 2) / kBandRows));
}

constexpr ShipClassRecord BuildRecord(const ClassSpec& spec) {
  ShipClassRecord record{};
  record.deckCount = spec.deckCount;
  record.secondForeChaserCell = spec.secondFore;
  record.secondAftChaserCell = spec.secondAft;
  for (int r = 0; r < spec.runCount; ++r) {
    const DeckRun& run = spec.runs[static_cast<size_t>(r)];
    record.places[static_cast<size_t>(GunPlaceOf(run.deck, 0))].kind = kGunPlaceHeader;
    for (int row = run.firstRow; row <= run.lastRow; ++row) {
      GunPlace& place = record.places[static_cast<size_t>(GunPlaceOf(run.deck, row))];
      place.kind = kGunPlaceGun;
      place.size = run.size;
      place.group = GroupOfRow(row);
    }
  }
  return record;
}

constexpr std::array<ShipClassRecord, kClasses> BuildRecords() {
  std::array<ShipClassRecord, kClasses> records{};
  for (size_t c = 0; c < kClassSpecs.size(); ++c) records[c] = BuildRecord(kClassSpecs[c]);
  return records;
}

constexpr std::array<ShipClassRecord, kClasses> kRecords = BuildRecords();
constexpr ShipClassRecord kNoDecks{};

}  // namespace

const ShipClassRecord& GetShipClassRecord(int32_t classCode) {
  if (classCode < 0 || classCode >= kClasses) return kNoDecks;
  return kRecords[static_cast<size_t>(classCode)];
}

int32_t PortSlotOfPlace(int place) {
  if (place < 0 || place >= kGunPlaces) return -1;
  const int deck = place / kGunPlacesPerDeck;
  const int row = place % kGunPlacesPerDeck;
  return row == 0 ? -1 : deck * 2 * kGunRowsPerDeck + 2 * (row - 1);
}

uint32_t PortGroupOfRow(int row) { return GroupOfRow(row); }
