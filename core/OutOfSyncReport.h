// The out-of-sync report: what this peer's game held when the host found the peers' checksums apart.
#pragma once

#include <cstdint>
#include <string>

class CGame;

namespace outofsync {

// Shown on the status line; the report begins with it too.
inline constexpr const char* kStatusText = "SLT out-of-sync, attempting to re-sync.";
// The name of both last codes when the game has no router.
inline constexpr const char* kNoRouter = "Unknown <no router>";

// The status text, the mission's tick, the random state word and the router's last codes, then
// the state of every mobile of the active set from slot 47 down: empty slots are passed over,
// and the first entry without a mobile ends the list.
std::string BuildReport(const CGame& game);

// The folder reports are kept in: beside the save folder, under the user's data folder.
std::string ReportFolder();
// The report's file name for a time in seconds since the epoch: "OutOfSync-YYYYMMDD-HHMMSS.txt"
// in universal time.
std::string ReportFileName(uint64_t wallClockSeconds);
// Writes the report atomically into the folder (made when missing) under the name of the time;
// a file of that name is kept, and the report takes the next free name ("-2", "-3" ...). The
// path written, or empty with the error.
std::string WriteReport(const std::string& folder, uint64_t wallClockSeconds, const std::string& text,
                        std::string* error);

}  // namespace outofsync
