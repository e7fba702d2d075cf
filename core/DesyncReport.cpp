// The desync report: the checksum ring, the report's text, and comparing two peers' reports.
#include "core/DesyncReport.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <sstream>

#include "core/Game.h"
#include "core/Mission.h"
#include "sim/MobileContainer.h"
#include "sim/MobileFields.h"
#include "sim/MobileObject.h"

namespace desync {

void CChecksumRing::Record(uint32_t tick, const CMobileContainer& mobiles) {
  // The entry before next_ is the one written last; adding kRingTicks - 1 instead of subtracting 1
  // keeps the unsigned index from wrapping, so next_ 0 gives slot 31. Only count_ is reset: Ticks
  // works back from next_, so the ring can begin again at any slot.
  if (count_ != 0 && tick <= ticks_[(next_ + kRingTicks - 1) % kRingTicks].tick) count_ = 0;
  TickChecksums& entry = ticks_[next_];
  entry.tick = tick;
  entry.mobiles.clear();
  // Ids are walked upwards and empty ones skipped, so the list is sorted by id with each id once.
  // ParseReport refuses a list in any other order.
  for (uint32_t id = 0; id < mobiles.GetIdCount(); ++id)
    if (const CMobileObject* m = mobiles.GetMobile(id))
      entry.mobiles.emplace_back(static_cast<uint16_t>(id), MobileFieldChecksum(*m));
  next_ = (next_ + 1) % kRingTicks;
  if (count_ < kRingTicks) ++count_;
}

// The pointers lead into the ring itself, so they are good only until a later Record overwrites
// their entries; use them at once, as BuildReport does.
std::vector<const TickChecksums*> CChecksumRing::Ticks() const {
  std::vector<const TickChecksums*> all;
  // The oldest entry lies count_ slots behind next_. With next_ 5 and count_ 3 this gives slots 2,
  // 3 and 4; with a full ring it starts at slot 5, the next to be replaced. Adding kRingTicks
  // keeps the unsigned difference from going below zero.
  for (size_t i = 0; i < count_; ++i) all.push_back(&ticks_[(next_ + kRingTicks - count_ + i) % kRingTicks]);
  return all;
}

namespace {

// Writes each field as an indented line of name and value. ParseReport knows a field by the two
// leading spaces and splits it at white space, so a field name must be a single word.
class TextVisitor final : public MobileFieldVisitor {
 public:
  explicit TextVisitor(std::string& out) : out_(out) {}
  void Field(const char* name, int64_t value) override {
    char line[96];
    std::snprintf(line, sizeof line, "  %s %" PRId64 "\n", name, value);
    out_ += line;
  }
  void Field(const char* name, double value) override {
    char line[96];
    std::snprintf(line, sizeof line, "  %s %.17g\n", name, value);
    out_ += line;
  }

 private:
  std::string& out_;
};

// A name that cannot break the line it is written on.
std::string OneLine(std::string name) {
  for (char& c : name)
    if (c == '\n' || c == '\r') c = ' ';
  return name;
}

}  // namespace

// ParseReport reads this text line by line in the same order, so a change of layout has to be made
// in both. The ring holds the checksums of past ticks, while the fields are those the mobiles have
// at the time of the call; Compare keeps the two apart for that reason.
std::string BuildReport(const CGame& game, std::optional<uint32_t> namedTick) {
  std::string out = std::string(kHeader) + "\n";
  out += namedTick.has_value() ? "named tick " + std::to_string(*namedTick) + "\n" : "named tick none\n";
  out += "local tick " + std::to_string(game.Mission() != nullptr ? game.Mission()->tickCounter : 0) + "\n";
  const std::vector<const TickChecksums*> ring = game.ChecksumRing().Ticks();
  out += "ring " + std::to_string(ring.size()) + "\n";
  for (const TickChecksums* t : ring) {
    out += "tick " + std::to_string(t->tick) + " " + std::to_string(t->mobiles.size()) + "\n";
    for (const auto& [id, crc] : t->mobiles) {
      char line[32];
      std::snprintf(line, sizeof line, "  %u %08X\n", static_cast<unsigned>(id), static_cast<unsigned>(crc));
      out += line;
    }
  }
  if (const CMobileContainer* mobiles = game.Mobiles()) {
    for (uint32_t id = 0; id < mobiles->GetIdCount(); ++id) {
      const CMobileObject* m = mobiles->GetMobile(id);
      if (m == nullptr) continue;
      // The name comes last on its line because it may hold spaces: ParseReport takes everything
      // after the id's space as the name.
      out += "mobile " + std::to_string(id) + " " + OneLine(m->GetName()) + "\n";
      TextVisitor visitor(out);
      VisitMobileFields(*m, visitor);
    }
  }
  // The closing line tells a whole report from a cut one; ParseReport refuses a text without it.
  out += "end\n";
  return out;
}

namespace {

// The most mobiles a tick or a report may list: far more than a game makes, so a lying count
// cannot make the reader reserve without bound.
constexpr uint64_t kMostMobiles = 65536;

// Twenty digits are the most a 64-bit number needs. The end test refuses trailing characters, and
// the minus is refused because strtoull would wrap it to a large number. A value too big for 64
// bits comes back as the largest one, which the callers' own upper limits then refuse.
bool ParseUnsigned(const std::string& word, uint64_t& value, int base = 10) {
  if (word.empty() || word.size() > 20) return false;
  char* end = nullptr;
  value = std::strtoull(word.c_str(), &end, base);
  return end == word.c_str() + word.size() && word[0] != '-';
}

}  // namespace

// Stops at the first line that does not fit and names it, counted from 1. The error may be null,
// and is left untouched when the text is read through.
std::optional<Report> ParseReport(const std::string& text, std::string* error) {
  std::istringstream in(text);
  std::string line;
  size_t number = 0;
  auto fail = [&](const char* why) -> std::optional<Report> {
    if (error != nullptr) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  auto next = [&]() {
    ++number;
    return static_cast<bool>(std::getline(in, line));
  };
  Report report;
  if (!next() || line != kHeader) return fail("not a desync report");
  if (!next() || line.rfind("named tick ", 0) != 0) return fail("no named tick");
  uint64_t value = 0;
  if (line != "named tick none") {
    if (!ParseUnsigned(line.substr(11), value) || value > UINT32_MAX) return fail("a bad named tick");
    report.namedTick = static_cast<uint32_t>(value);
  }
  if (!next() || line.rfind("local tick ", 0) != 0 || !ParseUnsigned(line.substr(11), value) || value > UINT32_MAX)
    return fail("no local tick");
  report.localTick = static_cast<uint32_t>(value);
  uint64_t ticks = 0;
  if (!next() || line.rfind("ring ", 0) != 0 || !ParseUnsigned(line.substr(5), ticks) || ticks > kRingTicks)
    return fail("no ring");
  for (uint64_t t = 0; t < ticks; ++t) {
    // At the end of the text getline can leave the previous line in place, so an empty string is
    // parsed instead and fails as a bad tick. The checksum lines below do the same.
    std::istringstream words(next() ? line : std::string());
    std::string head, tick, count;
    uint64_t tickValue = 0, countValue = 0;
    if (!(words >> head >> tick >> count) || head != "tick" || !ParseUnsigned(tick, tickValue) ||
        tickValue > UINT32_MAX || !ParseUnsigned(count, countValue) || countValue > kMostMobiles)
      return fail("a bad tick of the ring");
    // A peer writes its ticks and its mobiles in rising order, each once.
    if (!report.ring.empty() && tickValue <= report.ring.back().tick) return fail("a tick out of order");
    TickChecksums entry;
    entry.tick = static_cast<uint32_t>(tickValue);
    for (uint64_t i = 0; i < countValue; ++i) {
      std::istringstream pair(next() ? line : std::string());
      std::string id, crc;
      uint64_t idValue = 0, crcValue = 0;
      if (!(pair >> id >> crc) || !ParseUnsigned(id, idValue) || idValue > UINT16_MAX ||
          !ParseUnsigned(crc, crcValue, 16) || crcValue > UINT32_MAX)
        return fail("a bad mobile checksum");
      if (!entry.mobiles.empty() && idValue <= entry.mobiles.back().first) return fail("a mobile out of order");
      entry.mobiles.emplace_back(static_cast<uint16_t>(idValue), static_cast<uint32_t>(crcValue));
    }
    report.ring.push_back(std::move(entry));
  }
  // After the ring a line is the end mark, the start of a mobile, or a field of the mobile last
  // started. Text after the end mark is not read.
  while (next()) {
    if (line == "end") return report;
    if (line.rfind("mobile ", 0) == 0) {
      // The id starts at 7, the length of "mobile ". In "mobile 12 Red Gull" the space found is at
      // 9, giving id 12 and the name "Red Gull"; without a second space the name is empty.
      const size_t space = line.find(' ', 7);
      if (!ParseUnsigned(line.substr(7, space == std::string::npos ? std::string::npos : space - 7), value) ||
          value > UINT16_MAX || report.mobiles.size() >= kMostMobiles)
        return fail("a bad mobile");
      if (!report.mobiles.empty() && value <= report.mobiles.back().id) return fail("a mobile out of order");
      report.mobiles.push_back({static_cast<uint16_t>(value), space == std::string::npos ? "" : line.substr(space + 1), {}});
      continue;
    }
    std::istringstream words(line);
    std::string name, field;
    // A field belongs to the mobile above it, so one that comes before any mobile is refused.
    // Values stay as text, and Compare matches them as text.
    if (report.mobiles.empty() || line.rfind("  ", 0) != 0 || !(words >> name >> field)) return fail("a bad field");
    report.mobiles.back().fields.emplace_back(name, field);
  }
  return fail("the report ends early");
}

namespace {

const Report::Mobile* FindMobile(const Report& r, uint16_t id) {
  for (const Report::Mobile& m : r.mobiles)
    if (m.id == id) return &m;
  return nullptr;
}

// The first field of a mobile that differs between the reports; empty when none does.
std::string FirstFieldApart(const Report::Mobile* a, const Report::Mobile* b) {
  if (a == nullptr || b == nullptr) return std::string("the mobile is only in report ") + (a != nullptr ? "A" : "B") + "\n";
  // Fields are paired by position, not by name, so differing names at one position mean that the
  // two field lists themselves part there.
  const size_t both = std::min(a->fields.size(), b->fields.size());
  for (size_t i = 0; i < both; ++i) {
    if (a->fields[i] == b->fields[i]) continue;
    if (a->fields[i].first != b->fields[i].first)
      return "field " + a->fields[i].first + " in A, " + b->fields[i].first + " in B\n";
    return "field " + a->fields[i].first + ": " + a->fields[i].second + " in A, " + b->fields[i].second + " in B\n";
  }
  // All shared positions agree here, so the first field beyond the shorter list is the difference.
  if (a->fields.size() != b->fields.size())
    return "field " + (a->fields.size() > both ? a->fields[both].first : b->fields[both].first) + " only in " +
           (a->fields.size() > both ? "A" : "B") + "\n";
  return {};
}

std::string MobileLine(uint16_t id, const Report& a, const Report& b) {
  const Report::Mobile* m = FindMobile(a, id);
  if (m == nullptr) m = FindMobile(b, id);
  return "mobile " + std::to_string(id) + (m != nullptr && !m->name.empty() ? " (" + m->name + ")" : "") + "\n";
}

}  // namespace

std::string Compare(const Report& a, const Report& b) {
  // The two rings may cover different spans of ticks, so B's are looked up by tick and a tick that
  // only one ring holds is passed over.
  std::map<uint32_t, const TickChecksums*> ticksOfB;
  for (const TickChecksums& t : b.ring) ticksOfB[t.tick] = &t;
  for (const TickChecksums& ta : a.ring) {
    const auto found = ticksOfB.find(ta.tick);
    if (found == ticksOfB.end()) continue;
    // A mobile listed in one report only leaves the other side empty, and an empty side never
    // equals a checksum, so a missing mobile counts as a difference. The map's order makes the
    // lowest id come first.
    std::map<uint16_t, std::pair<std::optional<uint32_t>, std::optional<uint32_t>>> both;
    for (const auto& [id, crc] : ta.mobiles) both[id].first = crc;
    for (const auto& [id, crc] : found->second->mobiles) both[id].second = crc;
    for (const auto& [id, crcs] : both) {
      if (crcs.first == crcs.second) continue;
      std::string out = "first difference at tick " + std::to_string(ta.tick) + ": " + MobileLine(id, a, b);
      const std::string field = FirstFieldApart(FindMobile(a, id), FindMobile(b, id));
      // The checksums belong to the tick named, the fields to the moment each report was written,
      // so a mobile may differ in the first and agree in the second.
      return out + (field.empty() ? "its fields agree now\n" : field);
    }
  }
  // Reached when no shared tick differs, which includes rings with no tick in common. The map
  // serves as a sorted set of the ids in either report.
  std::map<uint16_t, bool> ids;
  for (const Report::Mobile& m : a.mobiles) ids[m.id] = true;
  for (const Report::Mobile& m : b.mobiles) ids[m.id] = true;
  for (const auto& [id, unused] : ids) {
    const std::string field = FirstFieldApart(FindMobile(a, id), FindMobile(b, id));
    if (!field.empty()) return "the rings agree; now: " + MobileLine(id, a, b) + field;
  }
  return kAgree;
}

std::string PathBeside(const std::string& outOfSyncReportPath) {
  // "sync.txt" becomes "sync-mobiles.txt"; a path without that ending is kept whole and gets the
  // suffix added.
  const std::string stem = outOfSyncReportPath.size() > 4 && outOfSyncReportPath.ends_with(".txt")
                               ? outOfSyncReportPath.substr(0, outOfSyncReportPath.size() - 4)
                               : outOfSyncReportPath;
  return stem + "-mobiles.txt";
}

}  // namespace desync
