// The out-of-sync report: what this peer's game held when the host found the peers' checksums apart.
#include "core/OutOfSyncReport.h"

#include <chrono>
#include <cstdio>

#include "core/Game.h"
#include "core/MessageRouter.h"
#include "core/Mission.h"
#include "platform/Files.h"
#include "sim/MobileArray.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"

namespace outofsync {

namespace {
// The same file name is tried with these many suffixes before the report gives up.
constexpr int kMostNameTries = 100;
}  // namespace

std::string BuildReport(const CGame& game) {
  const CMessageRouter* router = game.GetRouter();
  // The flag picks which code is named: true gives the last UI message, false the last of the
  // others, matching the two labels below.
  const std::string lastUi = router != nullptr ? router->GetMessageCodeName(true) : kNoRouter;
  const std::string lastOther = router != nullptr ? router->GetMessageCodeName(false) : kNoRouter;
  // Without a mission the tick reads 0, so a 0 in the report doesn't prove that a mission was
  // running.
  const uint32_t tick = game.Mission() != nullptr ? game.Mission()->tickCounter : 0;
  // Kept quirk: the status text runs straight on into the tick's line, and the tick is followed
  // by a letter L.
  char head[256];
  // Longer names are cut at 255 characters rather than overrunning the buffer, and the closing
  // blank line is lost first.
  std::snprintf(head, sizeof head, "LocalTick# %6uL   Rand = %04Xh\nLast UI Message = %s\nLast Non-UI Message = %s\n\n",
                static_cast<unsigned>(tick), static_cast<unsigned>(game.Random().StateWord()), lastUi.c_str(),
                lastOther.c_str());
  std::string report = std::string(kStatusText) + head;
  const CMobileContainer* mobiles = game.Mobiles();
  if (mobiles == nullptr) return report;
  for (int slot = CMobileContainer::kActiveSlots - 1; slot >= 0; --slot) {
    const CMobileArrayEntry* entry = mobiles->GetActiveEntry(slot);
    if (entry == nullptr) continue;
    if (entry->mobile == nullptr) break;
    // Nothing is put between two dumps, so any line break has to come from the dump itself.
    report += entry->mobile->FormatStateDump();
  }
  return report;
}

// There is no closing slash; WriteReport puts its own before the file name.
std::string ReportFolder() { return plat::dataHome() + "/Marrowgate/Saltreach"; }

std::string ReportFileName(uint64_t wallClockSeconds) {
  using namespace std::chrono;
  const sys_seconds at{seconds{static_cast<int64_t>(wallClockSeconds)}};
  // Rounding down to whole days leaves the time of day as the remainder: 86461 seconds gives 2
  // January 1970 and 61 seconds, so 00:01:01.
  const sys_days day = floor<days>(at);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{at - day};
  char name[64];
  // Zero padding keeps the fields at fixed widths, so names sort by time; 86461 gives
  // "OutOfSync-19700102-000101.txt".
  std::snprintf(name, sizeof name, "OutOfSync-%04d%02u%02u-%02d%02d%02d.txt", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return name;
}

std::string WriteReport(const std::string& folder, uint64_t wallClockSeconds, const std::string& text,
                        std::string* error) {
  if (!plat::isDirectory(folder) && !plat::createDirectories(folder)) {
    if (error != nullptr) *error = "the folder " + folder + " cannot be made";
    return {};
  }
  const std::string name = ReportFileName(wallClockSeconds);
  // Drops the four characters of ".txt" so that a number can go before the extension; this relies
  // on ReportFileName's ending.
  const std::string stem = name.substr(0, name.size() - 4);
  for (int n = 1; n <= kMostNameTries; ++n) {
    const std::string path = folder + "/" + (n == 1 ? name : stem + "-" + std::to_string(n) + ".txt");
    if (plat::isRegularFile(path)) continue;
    // A failed write ends the search at once; only a name already taken leads to the next number.
    if (!plat::writeFileAtomic(path, text, error)) return {};
    return path;
  }
  // Reached only when the plain name and "-2" to "-100" all exist; nothing has been written.
  if (error != nullptr) *error = "every name for " + name + " is taken";
  return {};
}

}  // namespace outofsync
