// The class records of the gun decks: for every class its deck count, the panel cells of its
// second chaser rows, and the 63 places of its three gun decks that say where its guns stand.
#pragma once

#include <array>
#include <cstdint>

// What stands at one place of a deck.
enum GunPlaceKind : uint8_t {
  kGunPlaceNone = 0,
  kGunPlaceGun = 1,     // a pair of guns, port and starboard
  kGunPlaceHeader = 2,  // the head of a deck the ship has
};

// One place: its kind and, for a gun position, the pair's size 0..3, gun type (0 cannon), the
// shot type it starts with and the hull group of its port gun (the starboard twin takes the
// next group when the port one lies in 1..6).
struct GunPlace {
  uint8_t kind = kGunPlaceNone;
  uint32_t size = 0;
  uint32_t gunType = 0;
  uint32_t shotType = 0;
  uint32_t group = 0;
};

inline constexpr int kGunDecks = 3;
// A deck's places: its header, then its 20 rows, bow to stern.
inline constexpr int kGunPlacesPerDeck = 21;
inline constexpr int kGunPlaces = kGunDecks * kGunPlacesPerDeck;
inline constexpr int kGunRowsPerDeck = kGunPlacesPerDeck - 1;
// A chaser cell that names no second row.
inline constexpr uint8_t kNoChaserCell = 255;

struct ShipClassRecord {
  uint8_t deckCount = 0;  // 0 for a class without gun decks
  // The left panel cells of the second fore and of the second aft chaser rows.
  uint8_t secondForeChaserCell = kNoChaserCell;
  uint8_t secondAftChaserCell = kNoChaserCell;
  std::array<GunPlace, kGunPlaces> places{};
};

// The record of a class code; classes without guns (and codes outside 0..14) have no decks.
const ShipClassRecord& GetShipClassRecord(int32_t classCode);
// The place of deck d's row (1..20) in a record: 21 d + row.
constexpr int GunPlaceOf(int deck, int row) { return deck * kGunPlacesPerDeck + row; }
// The port slot of a place: 40 per deck, two per row; -1 for a header or a place outside.
int32_t PortSlotOfPlace(int place);
// The hull group of a deck row's port gun, as the ship panel colours the row: the bow row 0,
// then three bands of six rows on the port side (1, 3, 5), the stern row 7.
uint32_t PortGroupOfRow(int row);
