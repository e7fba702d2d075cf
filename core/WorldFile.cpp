// The world file: its container of land and mission sections, the records of a mission section, and their checks.
#include "core/WorldFile.h"

namespace worldfile {
namespace {

// Takes one section out of a world file and reads its records, refusing what breaks the bounds.
// FindSection walks the length-prefixed list and hands out a body; ReadSection works through a
// reader over such a body in file order, each helper starting where the one before it stopped, so
// the calls cannot be reordered. Values are checked before they serve as sizes or table indices.
// The first failure ends the read: Fail stores the message and returns false, which is passed up
// to the caller and leaves the section partly filled.
std::string Num(uint64_t v) { return std::to_string(v); }

// A failed check: the error says what and where.
bool Fail(std::string& error, const std::string& what) {
  error = what;
  return false;
}

// A text within its bounds, or the error names the field.
bool ReadText(plat::ByteReader& in, std::string& text, size_t minLength, size_t maxLength, const std::string& field,
              std::string& error) {
  // The length is judged after the characters are read, so a refused text is still left in the
  // output. Callers passing SIZE_MAX leave the u16 count, at most 65535, as the only upper bound.
  if (!ReadArchiveShortString(in, text)) return Fail(error, field + " runs past the end of its section");
  if (text.size() < minLength || text.size() > maxLength)
    return Fail(error, field + " has " + Num(text.size()) + " characters, not " + Num(minLength) + ".." + Num(maxLength));
  return true;
}

// A count word, refused above its bound; the records it announces must fit what is left (each
// takes at least minRecordBytes), so a huge count in a short section fails before anything is
// allocated for it.
bool ReadCount(plat::ByteReader& in, uint32_t maxCount, size_t minRecordBytes, const std::string& what, uint32_t& count,
               std::string& error) {
  count = in.u32();
  if (in.failed()) return Fail(error, what + " count runs past the end of its section");
  if (count > maxCount) return Fail(error, what + " count " + Num(count) + " is above " + Num(maxCount));
  // The product is taken in 64 bits because a 32-bit one could wrap to a small number and pass.
  // With 100 bytes left and 9-byte records, a count of 11 passes (99) and 12 is refused (108).
  if (static_cast<uint64_t>(count) * minRecordBytes > in.remaining())
    return Fail(error, what + " count " + Num(count) + " runs past the end of its section");
  return true;
}

bool ReadObjectives(plat::ByteReader& in, uint8_t kind, Section& s, std::string& error) {
  uint32_t count = 0;
  // An objective is always 9 bytes: a type byte and two 32-bit words. With UINT32_MAX as the
  // bound, only the bytes left in the section limit the count.
  if (!ReadCount(in, UINT32_MAX, 9, "objective", count, error)) return false;
  // This range relies on the four campaign kinds being consecutive, 2 to 5. The shared kind 1 and
  // the multiplayer kind 6 fall outside it and must have a count of 0.
  const bool mission = kind >= kKindAnglish && kind <= kKindSouthPirate;
  if (!mission && count != 0) return Fail(error, "a section of kind " + Num(kind) + " may hold no objective, not " + Num(count));
  if (mission && count == 0) return Fail(error, "a campaign mission needs at least one objective");
  s.objectives.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    Objective& o = s.objectives[i];
    const std::string where = "objective " + Num(i);
    o.type = in.u8();
    o.subject = in.u32();
    o.parameter = in.u32();
    if (in.failed()) return Fail(error, where + " runs past the end of its section");
    if (o.type < Limits::kMinObjectiveType || o.type > Limits::kMaxObjectiveType)
      return Fail(error, where + ": type " + Num(o.type) + " is not 1..7");
    // Mended: a nation parameter beyond the nation table would be read from past its end.
    if (ObjectiveNamesNation(o.type) && o.parameter > Limits::kMaxNationIndex)
      return Fail(error, where + ": nation index " + Num(o.parameter) + " is not 0..12");
  }
  return true;
}

// Reads one ship in two fixed parts around its variable-length texts and waypoints. Each part is
// checked for a short read before its values are judged, so a truncated record is reported as such
// and not as a bad value.
bool ReadShip(plat::ByteReader& in, uint8_t kind, ShipRecord& r, const std::string& where, std::string& error) {
  r.marker = in.u8();
  r.nation = in.u8();
  r.shipType = in.u8();
  r.playerFlag = in.u8();
  if (in.failed()) return Fail(error, where + " runs past the end of its section");
  if (r.marker != Limits::kShipMarker) return Fail(error, where + ": marker " + Num(r.marker) + " is not 1");
  if (r.nation < Limits::kMinShipNation || r.nation > Limits::kMaxNationIndex)
    return Fail(error, where + ": nation index " + Num(r.nation) + " is not 1..12");
  if (r.shipType < Limits::kMinShipType || r.shipType > Limits::kMaxShipType)
    return Fail(error, where + ": ship type " + Num(r.shipType) + " is not 1..10");
  if (kind == kKindShared && r.playerFlag != 0) return Fail(error, where + ": the shared section holds no player's ship");
  // The nation was checked above, so the index stays inside the 13-entry table. Indices 6 and 12
  // map to codes 7 and 6, whose ships may have empty names; the others need at least one
  // character.
  const size_t minName = MayBeNameless(kNationCodes[r.nation]) ? 0 : 1;
  if (!ReadText(in, r.shipName, minName, Limits::kMaxNameLength, where + ": ship name", error)) return false;
  if (!ReadText(in, r.captainName, minName, Limits::kMaxNameLength, where + ": captain name", error)) return false;
  if (!ReadText(in, r.note, 0, SIZE_MAX, where + ": note", error)) return false;
  uint32_t waypoints = in.u32();
  if (in.failed()) return Fail(error, where + " runs past the end of its section");
  if (waypoints < Limits::kMinWaypoints || waypoints > Limits::kMaxWaypoints)
    return Fail(error, where + ": waypoint count " + Num(waypoints) + " is not 1..20");
  // No test against the bytes left is needed before this allocation, since the count is at most
  // 20. A short list is caught by the pair reads below.
  r.waypoints.resize(waypoints);
  for (TilePoint& p : r.waypoints) {
    uint32_t column = 0, row = 0;
    if (!ReadArchiveWordPair(in, column, row)) return Fail(error, where + ": waypoints run past the end of its section");
    // The casts lose nothing: both values were read as 16-bit words and only widened for the
    // outputs.
    p = {static_cast<uint16_t>(column), static_cast<uint16_t>(row)};
  }
  r.reach = in.u8();
  r.skill = in.u8();
  if (in.failed()) return Fail(error, where + " runs past the end of its section");
  if (r.reach > Limits::kMaxReach) return Fail(error, where + ": reach " + Num(r.reach) + " is not 0..5");
  if (r.skill > Limits::kMaxSkill) return Fail(error, where + ": skill " + Num(r.skill) + " is not 0..7");
  return true;
}

bool ReadItems(plat::ByteReader& in, Section& s, std::string& error) {
  uint32_t count = 0;
  // The smallest item is 12 bytes: number 4, text count 2, one name character, place 1 and target
  // 4. The count may reach 99, as may the item number checked below.
  if (!ReadCount(in, Limits::kItemLimit - 1, 12, "item", count, error)) return false;
  s.items.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    ItemRecord& r = s.items[i];
    const std::string where = "item " + Num(i);
    r.number = in.u32();
    if (in.failed()) return Fail(error, where + " runs past the end of its section");
    if (r.number >= Limits::kItemLimit) return Fail(error, where + ": item number " + Num(r.number) + " is not below 100");
    if (!ReadText(in, r.name, 1, Limits::kMaxItemNameLength, where + ": name", error)) return false;
    r.place = in.u8();
    r.target = in.u32();
    if (in.failed()) return Fail(error, where + " runs past the end of its section");
    if (r.place > Limits::kMaxItemPlace) return Fail(error, where + ": place " + Num(r.place) + " is not 0 or 1");
  }
  return true;
}

bool ReadPortTexts(plat::ByteReader& in, Section& s, std::string& error) {
  uint32_t count = 0;
  // The smallest port text is 7 bytes: port number 4, text count 2 and one character, since an
  // empty text is refused below.
  if (!ReadCount(in, Limits::kMaxPortTexts, 7, "port text", count, error)) return false;
  s.portTexts.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    PortText& r = s.portTexts[i];
    const std::string where = "port text " + Num(i);
    r.port = in.u32();
    if (in.failed()) return Fail(error, where + " runs past the end of its section");
    if (r.port > Limits::kMaxPortNumber) return Fail(error, where + ": port number " + Num(r.port) + " is above 300");
    if (!ReadText(in, r.text, 1, Limits::kMaxPortTextLength, where + ": text", error)) return false;
  }
  return true;
}

}  // namespace

bool ReadArchiveShortString(plat::ByteReader& in, std::string& text) {
  const uint16_t count = in.u16();
  // The count is compared with what is left before any character is read, so a short text is
  // refused whole and comes back empty. The two count bytes have been consumed by then.
  if (in.failed() || count > in.remaining()) {
    text.clear();
    return false;
  }
  text = in.string(count);
  return in.ok();
}

bool SkipArchiveBytes(plat::ByteReader& in, uint32_t n) { return in.skip(n); }

// Both outputs are assigned even on a short read, so they mean something only when the result is
// true.
bool ReadArchiveWordPair(plat::ByteReader& in, uint32_t& first, uint32_t& second) {
  first = in.u16();
  second = in.u16();
  return in.ok();
}

bool ReadSection(plat::ByteReader& in, uint8_t expectedKind, Section& s, std::string& error) {
  // Clears whatever an earlier read left, so a reused section cannot mix old records with new
  // ones.
  s = Section{};
  s.kind = in.u8();
  if (in.failed()) return Fail(error, "the section is empty");
  // Must precede the rest, because the time limit, objective and ship rules depend on the kind.
  if (s.kind != expectedKind) return Fail(error, "kind " + Num(s.kind) + " where kind " + Num(expectedKind) + " belongs");
  if (!ReadText(in, s.text1, 0, SIZE_MAX, "text 1", error)) return false;
  s.timeLimit = in.u32();
  if (in.failed()) return Fail(error, "the time limit runs past the end of its section");
  if (s.kind == kKindShared && s.timeLimit != 0) return Fail(error, "the shared section has a time limit of " + Num(s.timeLimit));
  if (!ReadText(in, s.text2, 0, SIZE_MAX, "text 2", error)) return false;
  if (!ReadText(in, s.text3, 0, SIZE_MAX, "text 3", error)) return false;
  if (!ReadObjectives(in, s.kind, s, error)) return false;
  uint32_t ships = 0;
  // The smallest ship record: four bytes, three empty texts, the waypoint count and one
  // waypoint, reach and skill: 20 bytes.
  if (!ReadCount(in, Limits::kMaxShips, 20, "ship", ships, error)) return false;
  s.ships.resize(ships);
  for (uint32_t i = 0; i < ships; ++i)
    if (!ReadShip(in, s.kind, s.ships[i], "ship " + Num(i), error)) return false;
  if (!ReadItems(in, s, error)) return false;
  return ReadPortTexts(in, s, error);
}

// Moves forward only. From next 0, a request for index 2 passes over sections 0 and 1, gives the
// body of 2 and leaves next at 3; asking for 2 again with the same reader is then refused.
bool FindSection(plat::ByteReader& in, uint32_t& next, uint32_t index, std::span<const uint8_t>& body, std::string& error) {
  if (index >= kSectionCount) return Fail(error, "there is no section " + Num(index));
  if (next > index) return Fail(error, "section " + Num(index) + " lies behind the reader");
  for (; next <= index; ++next) {
    const uint32_t length = in.u32();
    if (in.failed()) return Fail(error, "the length of section " + Num(next) + " runs past the end of the file");
    // Applies to passed-over sections too, so the skip below cannot run beyond the file.
    if (length > in.remaining())
      return Fail(error, "section " + Num(next) + " claims " + Num(length) + " bytes where " + Num(in.remaining()) + " are left");
    // Taken before the skip, while the reader still stands at the body's first byte.
    if (next == index) body = in.rest().first(length);
    in.skip(length);
  }
  return true;
}

}  // namespace worldfile
