// The desync report: the per-mobile checksums of the last ticks, kept on every peer, and the
// fields of every mobile, written beside the out-of-sync report so that two peers' reports can
// be set side by side to find the first mobile and field they hold apart.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CGame;
class CMobileContainer;

namespace desync {

// The ticks the ring keeps.
inline constexpr size_t kRingTicks = 32;
inline constexpr const char* kHeader = "SLT desync report 1";
// What Compare says of two reports that agree.
inline constexpr const char* kAgree = "The reports agree.\n";

// One tick's checksum of every mobile, by id.
struct TickChecksums {
  uint32_t tick = 0;
  std::vector<std::pair<uint16_t, uint32_t>> mobiles;
};

// The last ticks' per-mobile checksums. Each tick's entry reuses the storage of the one it
// replaces, so a full ring allocates nothing more.
class CChecksumRing {
 public:
  // Records the state after a completed tick. A tick that is not later than the last recorded
  // begins the ring again (a new mission).
  void Record(uint32_t tick, const CMobileContainer& mobiles);
  void Clear() { count_ = 0; }
  // Oldest first.
  std::vector<const TickChecksums*> Ticks() const;

 private:
  std::array<TickChecksums, kRingTicks> ticks_{};
  size_t next_ = 0;
  size_t count_ = 0;
};

// What a report holds, read back.
struct Report {
  std::optional<uint32_t> namedTick;  // the tick whose checksums the host found apart
  uint32_t localTick = 0;
  std::vector<TickChecksums> ring;
  struct Mobile {
    uint16_t id = 0;
    std::string name;
    std::vector<std::pair<std::string, std::string>> fields;  // name, value as written
  };
  std::vector<Mobile> mobiles;
};

// The report's text: the named tick (none when namedTick is empty), the ring, and the fields of
// every mobile by id. Doubles are written with 17 digits, so equal text is equal bits.
std::string BuildReport(const CGame& game, std::optional<uint32_t> namedTick);
// Null, with the line, for a text that is not such a report.
std::optional<Report> ParseReport(const std::string& text, std::string* error);
// The first tick of both rings at which a mobile's checksum differs, that mobile (the lowest
// id), and its first field that differs now; or the first field of any mobile, when the rings
// agree. Lines for a person to read; kAgree when nothing differs.
std::string Compare(const Report& a, const Report& b);

// NET_DUMP_STATE's second word: the tick the host found apart, or 0xFFFFFFFF for none.
inline std::optional<uint32_t> NamedTickOf(uint32_t word) {
  return word == 0xFFFFFFFFu ? std::nullopt : std::optional<uint32_t>(word);
}

// The report's file beside the out-of-sync report at that path: "<name>-mobiles.txt".
std::string PathBeside(const std::string& outOfSyncReportPath);

}  // namespace desync
