// The journal of a change to several files of the save folder: written before the change, kept
// until it is done, and finished by the next start when a run was killed in between.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace savejournal {

// In the save folder; no lookup of the game reads a name like it.
inline constexpr const char* kFileName = "players.journal";

// One step. Names are below the save folder, their parts separated by a backslash. Every step
// finds out whether it was done already, so the one a kill cut off can be carried out again:
// a write is made anew, a deletion or a move whose file is gone is done, a folder that is there
// is made.
struct Step {
  enum Kind : uint8_t { kWrite = 1, kDelete = 2, kMove = 3, kMakeFolder = 4 };
  Kind kind = kWrite;
  std::string name;
  std::string to;              // a move's new name; a taken one gives a free name like it
  std::vector<uint8_t> bytes;  // a write's
  friend bool operator==(const Step&, const Step&) = default;
};

struct Journal {
  std::vector<Step> steps;
  uint32_t done = 0;  // the steps carried out and recorded
  friend bool operator==(const Journal&, const Journal&) = default;
};

// "SLTJ", u32 version 1, u32 steps done, u32 step count, then per step u8 kind, the name and
// the new name (each u32 length and characters) and the bytes (u32 length and bytes).
std::vector<uint8_t> Encode(const Journal& journal);
// Refuses, with the reason, anything the game does not write: another tag or version, a count
// done past the steps, a name that leaves the save folder or has more than two parts, sizes
// past the bounds, bytes after the last step.
bool Decode(std::span<const uint8_t> bytes, Journal& journal, std::string& error);

enum class Outcome {
  kDone,        // every step was carried out and the journal removed
  kNotStarted,  // the journal could not be written: nothing changed
  kStopped,     // a step failed: the journal stays in the folder for the next start
};
// Writes the journal into the folder (ending in a backslash), then carries it out: each step,
// the count done written after it, and the journal removed at the end. `error` says what failed;
// `notes` gets a line for each file kept under another name because its new name was taken.
Outcome Run(const std::string& folder, Journal& journal, std::string& error, std::string* notes);

// A journal found in the folder at a start.
struct Left {
  enum Outcome { kNone, kFinished, kStopped, kUnreadable } outcome = kNone;
  std::string error;
};
// Finishes the journal a killed run left in the folder, before anything reads the roster.
Left FinishLeftJournal(const std::string& folder);

// The journal that deletes captain `removed`: the roster without that captain first (`roster`,
// its whole file), then that captain's carry-over files deleted and the later captains' moved
// down one place (savefiles::PlanCaptainRemoval).
Journal CaptainDeletion(const std::string& folder, uint32_t removed, std::vector<uint8_t> roster);
// The first "Damaged roster N" that no entry of the folder has; empty when all are taken.
std::string FreeDamagedRosterName(const std::string& folder);
// The journal that moves a roster that cannot be read, then each carry-over file, into the new
// folder `kept` of the save folder.
Journal RosterAside(const std::string& folder, const std::string& kept);
// The journal that keeps a roster file of more than ten captains in the new folder `kept` as it
// was (`asItWas`), then writes the roster of its first ten (`firstTen`) in its place.
Journal OverfullRosterAside(const std::string& kept, std::vector<uint8_t> asItWas, std::vector<uint8_t> firstTen);

}  // namespace savejournal
