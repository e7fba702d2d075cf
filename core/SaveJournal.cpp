// The journal of a change to several files of the save folder: written before the change, kept
// until it is done, and finished by the next start when a run was killed in between.
#include "core/SaveJournal.h"

#include "core/Roster.h"
#include "core/SaveFolder.h"
#include "platform/Files.h"
#include "platform/System.h"

namespace savejournal {
namespace {

constexpr uint32_t kTag = 0x4A544C53;  // "SLTJ"
constexpr uint32_t kVersion = 1;
// Our bounds, far above what a save folder gives: a write is at most two rosters' worth.
constexpr size_t kMaxFileSize = 4 * CCaptainRoster::kMaxFileSize;
constexpr uint32_t kMaxSteps = 1 << 16;
constexpr uint32_t kMaxNameLength = 1024;

bool Taken(const std::string& path) { return plat::resolvePath(path).has_value(); }

// The first of name.2, name.3 ... that no entry of the folder has; no lookup of the game reads
// a name with such an ending. Empty when all are taken.
std::string FreeNameLike(const std::string& folder, const std::string& name) {
  for (int n = 2; n <= 1000; ++n) {
    std::string candidate = name + "." + std::to_string(n);
    if (!Taken(folder + candidate)) return candidate;
  }
  return {};
}

// A name of the journal stays in the save folder: one or two parts (a file, or a file of one of
// its folders), none empty, "." or "..", none with a slash or a zero byte.
bool StaysInTheFolder(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  size_t parts = 0;
  for (size_t start = 0; start <= name.size();) {
    size_t end = name.find('\\', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == ".." || part.find_first_of(std::string("/\0", 2)) != std::string::npos)
      return false;
    ++parts;
    start = end + 1;
  }
  return parts <= 2;
}

void PutString(plat::ByteWriter& out, const std::string& text) {
  out.u32(static_cast<uint32_t>(text.size()));
  out.string(text);
}

bool GetString(plat::ByteReader& in, std::string& text) {
  const uint32_t length = in.u32();
  if (in.failed() || length > kMaxNameLength || length > in.remaining()) return false;
  text = in.string(length);
  return true;
}

bool Save(const std::string& folder, const Journal& journal, std::string& error) {
  return plat::writeFileAtomic(folder + kFileName, Encode(journal), &error);
}

// Carries out one step; true when it is done, whether now or before.
bool Carry(const std::string& folder, const Step& step, std::string& error, std::string* notes) {
  const std::string path = folder + step.name;
  switch (step.kind) {
    case Step::kWrite:
      // Carried out again after a kill in the middle of it, it first clears what that left.
      plat::removeLeftTemporaryFiles(plat::parentFolder(path));
      if (plat::writeFileAtomic(path, step.bytes, &error)) return true;
      error = "cannot write " + step.name + ": " + error;
      return false;
    case Step::kDelete:
      if (!Taken(path) || plat::removeFile(path)) return true;
      error = "cannot delete " + step.name;
      return false;
    case Step::kMakeFolder:
      if (plat::isDirectory(path) || plat::createDirectories(path)) return true;
      error = "cannot make the folder " + step.name;
      return false;
    case Step::kMove: {
      if (!Taken(path)) return true;
      const size_t cut = step.to.rfind('\\');
      const std::string toFolder = folder + (cut == std::string::npos ? "" : step.to.substr(0, cut + 1));
      const std::string leaf = cut == std::string::npos ? step.to : step.to.substr(cut + 1);
      const std::string to = Taken(toFolder + leaf) ? FreeNameLike(toFolder, leaf) : leaf;
      std::string why = "no free name";
      if (to.empty() || !plat::renameWithoutReplacing(path, toFolder + to, &why)) {
        error = "cannot move " + step.name + " to " + step.to + ": " + why;
        return false;
      }
      if (to != leaf && notes != nullptr) *notes += step.to + " is taken; " + step.name + " is kept as " + to + "\n";
      return true;
    }
  }
  return false;
}

// Carries out the steps not yet done, recording each, and removes the journal.
Outcome Continue(const std::string& folder, Journal& journal, std::string& error, std::string* notes) {
  while (journal.done < journal.steps.size()) {
    if (!Carry(folder, journal.steps[journal.done], error, notes)) return Outcome::kStopped;
    ++journal.done;
    // After a kill only the step past the last one recorded is carried out again, and it finds
    // itself done; the last needs no record, the removal follows.
    if (journal.done < journal.steps.size() && !Save(folder, journal, error)) {
      error = "cannot record the progress: " + error;
      return Outcome::kStopped;
    }
  }
  if (plat::removeFile(folder + kFileName)) return Outcome::kDone;
  error = std::string("cannot remove ") + kFileName;
  return Outcome::kStopped;
}

}  // namespace

std::vector<uint8_t> Encode(const Journal& journal) {
  plat::ByteWriter out;
  out.u32(kTag);
  out.u32(kVersion);
  out.u32(journal.done);
  out.u32(static_cast<uint32_t>(journal.steps.size()));
  for (const Step& step : journal.steps) {
    out.u8(step.kind);
    PutString(out, step.name);
    PutString(out, step.to);
    out.u32(static_cast<uint32_t>(step.bytes.size()));
    out.bytes(step.bytes.data(), step.bytes.size());
  }
  return std::move(out.data());
}

bool Decode(std::span<const uint8_t> bytes, Journal& journal, std::string& error) {
  if (bytes.size() > kMaxFileSize) {
    error = "it is larger than any journal";
    return false;
  }
  plat::ByteReader in(bytes);
  const uint32_t tag = in.u32();
  const uint32_t version = in.u32();
  Journal read;
  read.done = in.u32();
  const uint32_t count = in.u32();
  if (in.failed() || tag != kTag || version != kVersion) {
    error = "it is not a journal of this game";
    return false;
  }
  if (count > kMaxSteps || read.done > count) {
    error = "it counts " + std::to_string(read.done) + " of " + std::to_string(count) + " steps done";
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const std::string which = "step " + std::to_string(i + 1);
    Step step;
    const uint8_t kind = in.u8();
    if (kind < Step::kWrite || kind > Step::kMakeFolder) {
      error = in.failed() ? "it is cut short in " + which : which + " is of no kind";
      return false;
    }
    step.kind = static_cast<Step::Kind>(kind);
    if (!GetString(in, step.name) || !GetString(in, step.to)) {
      error = "a name of " + which + " is cut short or too long";
      return false;
    }
    if (!StaysInTheFolder(step.name) || (step.kind == Step::kMove ? !StaysInTheFolder(step.to) : !step.to.empty())) {
      error = "a name of " + which + " leaves the save folder";
      return false;
    }
    const uint32_t size = in.u32();
    if (in.failed() || size > in.remaining() || (step.kind != Step::kWrite && size != 0)) {
      error = "the bytes of " + which + " are cut short or out of place";
      return false;
    }
    step.bytes.resize(size);
    in.bytes(step.bytes.data(), size);
    read.steps.push_back(std::move(step));
  }
  if (in.remaining() != 0) {
    error = "it goes on after its last step";
    return false;
  }
  journal = std::move(read);
  return true;
}

Outcome Run(const std::string& folder, Journal& journal, std::string& error, std::string* notes) {
  journal.done = 0;
  if (!Save(folder, journal, error)) {
    error = "cannot write " + std::string(kFileName) + ": " + error;
    return Outcome::kNotStarted;
  }
  return Continue(folder, journal, error, notes);
}

Left FinishLeftJournal(const std::string& folder) {
  Left left;
  const std::string path = folder + kFileName;
  if (!Taken(path)) return left;
  std::vector<uint8_t> bytes;
  left.error = savefiles::ReadBounded(path, kMaxFileSize, "journal", bytes);
  Journal journal;
  if (!left.error.empty() || !Decode(bytes, journal, left.error)) {
    left.outcome = Left::kUnreadable;
    return left;
  }
  std::string notes;
  left.outcome = Continue(folder, journal, left.error, &notes) == Outcome::kDone ? Left::kFinished : Left::kStopped;
  if (!notes.empty()) plat::debugOutput("Finishing the save folder's journal, files kept under other names:\n" + notes);
  return left;
}

Journal CaptainDeletion(const std::string& folder, uint32_t removed, std::vector<uint8_t> roster) {
  Journal journal;
  journal.steps.push_back({Step::kWrite, kPlayersFileName, {}, std::move(roster)});
  // The whole folder is listed before anything changes, so a moved file is never met again.
  for (const savefiles::Step& s : savefiles::PlanCaptainRemoval(plat::listFiles(folder), removed)) {
    if (s.kind == savefiles::Step::kDelete)
      journal.steps.push_back({Step::kDelete, s.name, {}, {}});
    else
      journal.steps.push_back({Step::kMove, s.name, s.newName, {}});
  }
  return journal;
}

std::string FreeDamagedRosterName(const std::string& folder) {
  for (int n = 1; n <= 1000; ++n) {
    std::string candidate = "Damaged roster " + std::to_string(n);
    if (!Taken(folder + candidate)) return candidate;
  }
  return {};
}

Journal RosterAside(const std::string& folder, const std::string& kept) {
  Journal journal;
  journal.steps.push_back({Step::kMakeFolder, kept, {}, {}});
  journal.steps.push_back({Step::kMove, kPlayersFileName, kept + "\\" + kPlayersFileName, {}});
  for (const std::string& name : plat::listFiles(folder))
    if (savefiles::ParseCaptainFileName(name)) journal.steps.push_back({Step::kMove, name, kept + "\\" + name, {}});
  return journal;
}

Journal OverfullRosterAside(const std::string& kept, std::vector<uint8_t> asItWas, std::vector<uint8_t> firstTen) {
  Journal journal;
  journal.steps.push_back({Step::kMakeFolder, kept, {}, {}});
  journal.steps.push_back({Step::kWrite, kept + "\\" + kPlayersFileName, {}, std::move(asItWas)});
  journal.steps.push_back({Step::kWrite, kPlayersFileName, {}, std::move(firstTen)});
  return journal;
}

}  // namespace savejournal
