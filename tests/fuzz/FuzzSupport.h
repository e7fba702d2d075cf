// What the fuzz targets share: one headless program per fuzz process, scratch files, and every
// set-up that reaches the game object or the thread's process state, kept here in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/harness/GameHarness.h"
#include "tools/sample/ArchiveWriter.h"

class CGame;
class CLand;
class CMission;

namespace fuzz {

// Stops the process when a loader breaks a promise that no input may break (a refused file
// that changed what it had to leave alone, a member read that disagrees with the directory).
// libFuzzer keeps the input as a crash, as it does for a sanitizer's report.
#define FUZZ_CHECK(condition) ::fuzz::Check((condition), #condition, __FILE__, __LINE__)
void Check(bool ok, const char* what, const char* file, int line);

inline std::span<const uint8_t> Bytes(const uint8_t* data, size_t size) { return {data, size}; }
inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// The program on the headless backend with the generated sample data folder, made on first use
// and kept for the process's life; its process state is the calling thread's. Debug output is
// dropped (the loaders describe every refusal there), or printed when SLT_FUZZ_VERBOSE is set.
harness::GameHarness& Program();
// The same program started: the application's start-up run and the front end open, as a
// mission start finds it.
harness::GameHarness& StartedProgram();

// The program's folder of scratch files, with its separator.
std::string ScratchFolder();
// Writes a file with a plain write: nothing here has to survive a crash, and the flush of an
// atomic save per input would slow the run down.
void WriteFile(const std::string& path, std::span<const uint8_t> bytes);
// Writes a file of the scratch folder; its path.
std::string WriteScratch(const std::string& name, std::span<const uint8_t> bytes);
// An archive of the members, written as a scratch file; its path.
std::string WriteScratchArchive(const std::string& name, std::span<const sample::ArchiveMember> members);

// Makes the bytes the only member of the calling thread's image archive and answers the path
// the game loads that picture by.
std::string OpenImageArchiveHolding(std::span<const uint8_t> record);

// --- The game's per-game objects, as the mission-start handler makes them ---------------------

// Closes the front end and makes a new game's objects and router. In a network game player
// slots 0..players-1 are in use, the local player in slot 0.
void BeginGame(bool network, uint32_t players);
// Deletes every per-game object.
void EndGame();
CGame& Game();
CLand* GameLand();
// Reads a land section into the game's land with the image archive put aside, so no coast
// mask is built and every coast counts as land. For a target whose loader never asks the sea
// test it saves most of each input's time.
bool LoadGameLandWithoutCoastPictures(std::span<const uint8_t> section, bool network);
// Whether the game is back at the front end with nothing of a mission left, as a refused load
// must leave it.
bool NothingOfTheGameLeft();
// Replaces the game's mission by a new one, started as a campaign mission (side 0..3) or as a
// multiplayer one.
CMission& NewMission(bool campaign, uint32_t side, uint32_t missionNumber);
// The folder of the program's world files, with its separator.
std::string WorldFileFolder();

}  // namespace fuzz
