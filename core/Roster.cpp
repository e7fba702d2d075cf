// The captain roster: up to ten named captains with their campaign progress, and its file.
#include "core/Roster.h"

#include <algorithm>

#include "core/SaveFolder.h"
#include "core/SaveJournal.h"
#include "core/VeyraApp.h"
#include "core/WorldFile.h"
#include "platform/System.h"

namespace {

bool IsCampaign(int32_t campaign) { return campaign >= 0 && campaign < static_cast<int32_t>(worldfile::kCampaignMissions.size()); }

std::string Ordinal(size_t index) { return "captain " + std::to_string(index + 1); }

}  // namespace

// --- The roster ------------------------------------------------------------------------------

bool CCaptainRoster::Read(std::span<const uint8_t> bytes, CCaptainRoster& out, std::string& error, uint32_t* fileCount) {
  if (bytes.size() > kMaxFileSize) {
    error = "it is larger than any roster";
    return false;
  }
  plat::ByteReader in(bytes);
  CCaptainRoster read;
  const uint32_t count = in.u32();
  const uint32_t current = in.u32();
  if (in.failed()) {
    error = "it is cut short before its captains";
    return false;
  }
  // Mended: a count above ten refused the whole file, where the rules read its first ten.
  const uint32_t captains = std::min(count, kMaxCaptains);
  if (current >= kMaxCaptains) {
    error = "its current captain " + std::to_string(current) + " is past the table of " + std::to_string(kMaxCaptains);
    return false;
  }
  for (uint32_t i = 0; i < captains; ++i) {
    Captain c;
    c.id = in.u32();
    if (in.failed()) {
      error = "it is cut short in " + Ordinal(i);
      return false;
    }
    if (c.id >= kMaxCaptains) {
      error = Ordinal(i) + " has the id " + std::to_string(c.id) + ", past the table";
      return false;
    }
    if (!roster::ReadString(in, c.name, error)) {
      error = Ordinal(i) + "'s name " + error;
      return false;
    }
    if (c.name.find('\0') != std::string::npos) {
      error = Ordinal(i) + "'s name holds a zero byte";
      return false;
    }
    if (const int32_t same = read.Find(c.name); same >= 0) {
      error = Ordinal(static_cast<size_t>(same)) + " and " + Ordinal(i) + " have the same name";
      return false;
    }
    c.northPirateOpen = in.u32() == 1;
    c.southPirateOpen = in.u32() == 1;
    for (uint32_t& best : c.bestMission) best = in.u32();
    if (in.failed()) {
      error = "it is cut short in " + Ordinal(i);
      return false;
    }
    for (size_t k = 0; k < c.bestMission.size(); ++k) {
      if (c.bestMission[k] > worldfile::kCampaignMissions[k]) {
        error = Ordinal(i) + "'s best mission of campaign " + std::to_string(k) + " is " + std::to_string(c.bestMission[k]) +
                ", past its " + std::to_string(worldfile::kCampaignMissions[k]) + " missions";
        return false;
      }
    }
    read.captains_.push_back(std::move(c));
  }
  if (count <= kMaxCaptains && in.remaining() != 0) {
    error = "it goes on after the last captain (" + std::to_string(in.remaining()) + " more bytes)";
    return false;
  }
  // Mended: a selection past the captains, which a deletion used to leave behind in the file,
  // selects the first captain.
  read.current_ = current < captains ? current : 0;
  out = std::move(read);
  if (fileCount != nullptr) *fileCount = count;
  return true;
}

std::vector<uint8_t> CCaptainRoster::Write() const {
  plat::ByteWriter out;
  out.u32(Count());
  out.u32(current_);
  for (const Captain& c : captains_) {
    out.u32(c.id);
    roster::WriteString(out, c.name);
    out.u32(c.northPirateOpen ? 1 : 0);
    out.u32(c.southPirateOpen ? 1 : 0);
    for (uint32_t best : c.bestMission) out.u32(best);
  }
  return std::move(out.data());
}

bool CCaptainRoster::SetCurrent(uint32_t index) {
  // Mended: an index past the roster is refused, where the original stored and saved it.
  if (index >= Count()) return false;
  current_ = index;
  return true;
}

const Captain* CCaptainRoster::At(uint32_t index) const { return index < Count() ? &captains_[index] : nullptr; }

int32_t CCaptainRoster::Find(std::string_view name) const {
  for (size_t i = 0; i < captains_.size(); ++i)
    if (captains_[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

CCaptainRoster::AddResult CCaptainRoster::Add(std::string_view name) {
  if (Count() >= kMaxCaptains) return kFull;
  if (Find(name) >= 0) return kNameTaken;
  // Mended: an empty name is refused; the game takes an empty captain name for "keep the last
  // one", and would mix two captains' campaign saves.
  if (name.empty() || name.size() > kMaxNameLength || name.find('\0') != std::string_view::npos) return kBadName;
  Captain c;
  c.id = Count();
  c.name = std::string(name);
  captains_.push_back(std::move(c));
  return kAdded;
}

bool CCaptainRoster::Remove(uint32_t index) {
  if (index >= Count()) return false;
  captains_.erase(captains_.begin() + index);
  // Mended: the original left the selection where it was, so it could name the next captain or
  // none at all.
  if (current_ > index)
    --current_;
  else if (current_ == index)
    current_ = 0;
  return true;
}

bool CCaptainRoster::OpenNorthPirate(uint32_t index) {
  if (index >= Count()) return false;
  captains_[index].northPirateOpen = true;
  return true;
}

bool CCaptainRoster::OpenSouthPirate(uint32_t index) {
  if (index >= Count()) return false;
  captains_[index].southPirateOpen = true;
  return true;
}

bool CCaptainRoster::RaiseBestMission(uint32_t index, int32_t campaign, uint32_t mission) {
  // A mission past the campaign is not recorded: the roster would not read back.
  if (index >= Count() || !IsCampaign(campaign) || mission > worldfile::kCampaignMissions[static_cast<size_t>(campaign)])
    return false;
  uint32_t& best = captains_[index].bestMission[static_cast<size_t>(campaign)];
  if (mission <= best) return false;
  best = mission;
  return true;
}

// --- The file --------------------------------------------------------------------------------

namespace roster {

void WriteString(plat::ByteWriter& out, std::string_view text) {
  const size_t n = text.size();
  if (n < 0xFF) {
    out.u8(static_cast<uint8_t>(n));
  } else if (n < 0xFFFE) {
    out.u8(0xFF);
    out.u16(static_cast<uint16_t>(n));
  } else {
    out.u8(0xFF);
    out.u16(0xFFFF);
    out.u32(static_cast<uint32_t>(n));
  }
  out.string(text);
}

bool ReadString(plat::ByteReader& in, std::string& text, std::string& error) {
  uint32_t length = in.u8();
  if (length == 0xFF) {
    length = in.u16();
    if (length == 0xFFFE) {
      error = "is a wide-character string";
      return false;
    }
    if (length == 0xFFFF) {
      length = in.u32();
      if (length == 0xFFFFFFFFu) {
        error = "has a 64-bit length";
        return false;
      }
    }
  }
  if (in.failed()) {
    error = "is cut short in its length";
    return false;
  }
  if (length > in.remaining()) {
    error = "of " + std::to_string(length) + " characters runs past the end of the file";
    return false;
  }
  text = in.string(length);
  return true;
}

Load LoadFile(const std::string& saveFolder, CCaptainRoster& roster, bool mayKeepAside) {
  roster = {};
  Load load;
  const std::string path = saveFolder + kPlayersFileName;
  if (!plat::resolvePath(path)) return load;
  // A file that is there but cannot be read is never taken for an empty roster: the next save
  // would replace it.
  std::vector<uint8_t> bytes;
  load.error = savefiles::ReadBounded(path, CCaptainRoster::kMaxFileSize, "roster", bytes);
  CCaptainRoster read;
  uint32_t count = 0;
  const bool readable = load.error.empty() && CCaptainRoster::Read(bytes, read, load.error, &count);
  if (readable && count <= CCaptainRoster::kMaxCaptains) {
    roster = std::move(read);
    load.outcome = Load::kRead;
    return load;
  }
  // Kept in a new folder, through the save folder's journal, so that a kill part way never
  // hands the old captains' saves to the new roster's.
  load.keptAs = savejournal::FreeDamagedRosterName(saveFolder);
  savejournal::Journal journal;
  if (readable) {
    load.outcome = Load::kFirstTen;
    load.error = "counts " + std::to_string(count) + " captains, more than " + std::to_string(CCaptainRoster::kMaxCaptains);
    roster = std::move(read);
    journal = savejournal::OverfullRosterAside(load.keptAs, std::move(bytes), roster.Write());
  } else {
    load.outcome = Load::kKeptAside;
    journal = savejournal::RosterAside(saveFolder, load.keptAs);
  }
  if (!mayKeepAside || load.keptAs.empty()) {
    load.keepError = mayKeepAside ? "no folder name is free" : "the save folder's unfinished changes come first";
    load.keptAs.clear();
    return load;
  }
  std::string notes;
  const savejournal::Outcome outcome = savejournal::Run(saveFolder, journal, load.keepError, &notes);
  if (!notes.empty()) plat::debugOutput("Keeping the captain roster aside, files kept under other names:\n" + notes);
  if (outcome == savejournal::Outcome::kDone) load.keepError.clear();
  load.unfinished = outcome == savejournal::Outcome::kStopped;
  return load;
}

bool SaveFile(const std::string& saveFolder, const CCaptainRoster& roster, std::string* error) {
  return plat::writeFileAtomic(saveFolder + kPlayersFileName, roster.Write(), error);
}

}  // namespace roster

// --- The application's roster ----------------------------------------------------------------

void CVeyraApp::TellAboutRoster(const std::string& text) {
  plat::System& sys = plat::System::current();
  sys.debugOutput(text + "\n");
  sys.messageBox(text, title_, plat::mb::Ok);
}

bool CVeyraApp::LockSaveFolder() {
  // Without a save folder nothing is kept, and LoadPlayers tells the player so.
  const std::string folder = GetSaveFolder();
  if (folder.empty()) return true;
  std::string error;
  switch (saveFolderLock_.lock(folder, &error)) {
    case plat::FolderLock::Result::kLocked:
      return true;
    case plat::FolderLock::Result::kHeldElsewhere:
      TellAboutRoster(title_ + " is already running with the save folder " + plat::resolvePathForWrite(folder) +
                      ". Only one game at a time can keep its captains there; this one ends.");
      return false;
    case plat::FolderLock::Result::kUnavailable:
      // A file system without locks: the game plays on, as it did before the lock.
      plat::debugOutput("Couldn't lock the save folder: " + error + "\n");
      return true;
  }
  return true;
}

void CVeyraApp::LoadPlayers() {
  roster_ = {};
  rosterSavable_ = true;
  rosterSaveFailed_ = false;
  const std::string folder = GetSaveFolder();
  if (folder.empty()) {
    rosterSavable_ = false;
    TellAboutRoster("The save folder " + plat::resolvePathForWrite(SaveFolderLocation()) +
                    " cannot be made. Captains and their campaigns will not be kept.");
    return;
  }
  plat::removeLeftTemporaryFiles(folder);
  // Mended: a run killed between the steps of a captain's deletion or of setting a damaged
  // roster aside left campaigns filed under the wrong captain, or handed to a new one.
  const savejournal::Left left = savejournal::FinishLeftJournal(folder);
  if (left.outcome == savejournal::Left::kFinished)
    plat::debugOutput("Finished the changes to the save folder that an earlier run left unfinished\n");
  const bool journalLeft = left.outcome == savejournal::Left::kStopped || left.outcome == savejournal::Left::kUnreadable;
  const roster::Load load = roster::LoadFile(folder, roster_, !journalLeft);
  if (journalLeft) {
    // Until it is finished, files may stand under the wrong captain: nothing is written.
    rosterSavable_ = false;
    TellAboutRoster("The changes to the save folder " + plat::resolvePathForWrite(folder) + " that an earlier run left in " +
                    savejournal::kFileName + " cannot be finished: " + left.error +
                    ". Captains and their campaigns will not be kept until they are.");
    return;
  }
  const std::string file = "The captain roster " + plat::resolvePathForWrite(folder + kPlayersFileName);
  const std::string kept = plat::resolvePathForWrite(folder + load.keptAs);
  if (!load.keepError.empty()) {
    // Nothing may replace the file or its captains' saves this time.
    rosterSavable_ = false;
    const std::string what = load.outcome == roster::Load::kFirstTen ? " " + load.error + ". Its first ten captains play on, but it"
                                                                      : " cannot be read: " + load.error + ". It";
    TellAboutRoster(file + what +
                    (load.unfinished ? " is only part way into " + kept + " (" + load.keepError +
                                           "); that is finished at the next start. Until then captains and their campaigns "
                                           "will not be kept."
                                     : " could not be moved aside (" + load.keepError +
                                           ") and is left as it is; captains and their campaigns will not be kept."));
    return;
  }
  switch (load.outcome) {
    case roster::Load::kRead:
    case roster::Load::kNoFile:
      return;
    case roster::Load::kKeptAside:
      TellAboutRoster(file + " cannot be read: " + load.error + ". It has been kept, with its captains' campaign saves, in " +
                      kept + ", and a new roster begins.");
      return;
    case roster::Load::kFirstTen:
      TellAboutRoster(file + " " + load.error + ". Its first ten captains play on, and the file as it was has been kept in " +
                      kept + ".");
      return;
  }
}

bool CVeyraApp::SavePlayers() {
  if (!rosterSavable_) return false;
  const std::string folder = GetSaveFolder();
  std::string error = "there is no save folder";
  if (!folder.empty() && roster::SaveFile(folder, roster_, &error)) {
    rosterSaveFailed_ = false;
    return true;
  }
  plat::debugOutput("Couldn't save the captain roster: " + error + "\n");
  // Told once, not at every change that follows.
  if (!rosterSaveFailed_) TellAboutRoster("The captain roster cannot be saved: " + error + ".");
  rosterSaveFailed_ = true;
  return false;
}

int32_t CVeyraApp::AddPlayer(const std::string& name) {
  const CCaptainRoster::AddResult result = roster_.Add(name);
  if (result == CCaptainRoster::kAdded) SavePlayers();
  return result;
}

bool CVeyraApp::DeletePlayer(const std::string& name) {
  const int32_t index = roster_.Find(name);
  if (index < 0) return false;
  // Mended: a refused deletion was told once among the failed saves, or not at all; it is told
  // every time.
  auto refuse = [&](const std::string& why) {
    TellAboutRoster(name + " cannot be deleted: " + why + ".");
    return false;
  };
  if (!rosterSavable_) return refuse("the captain roster is not being kept this time");
  const std::string folder = GetSaveFolder();
  if (folder.empty()) return refuse("there is no save folder");
  CCaptainRoster after = roster_;
  after.Remove(static_cast<uint32_t>(index));
  savejournal::Journal journal = savejournal::CaptainDeletion(folder, static_cast<uint32_t>(index), after.Write());
  std::string error, notes;
  const savejournal::Outcome outcome = savejournal::Run(folder, journal, error, &notes);
  if (!notes.empty()) plat::debugOutput("Deleting a captain, files kept under other names:\n" + notes);
  if (outcome == savejournal::Outcome::kNotStarted) return refuse(error);
  // The roster on disk still holds the captain: with the journal gone, nothing changed.
  if (outcome == savejournal::Outcome::kStopped && journal.done == 0 &&
      plat::removeFile(folder + savejournal::kFileName))
    return refuse(error);
  roster_ = std::move(after);
  rosterSaveFailed_ = false;
  if (outcome == savejournal::Outcome::kStopped) {
    // The journal finishes it at the next start; until then saves may stand under the wrong
    // captain, so nothing is written.
    rosterSavable_ = false;
    TellAboutRoster(name + " is deleted, but the campaign saves could not all be renamed after it: " + error +
                    ". That is finished when the game next starts; until then captains and their campaigns will "
                    "not be kept.");
  }
  return true;
}

uint32_t CVeyraApp::GetPlayerCount() const { return roster_.Count(); }

std::string CVeyraApp::GetPlayerName(uint32_t index) const {
  const Captain* c = roster_.At(index);
  return c != nullptr ? c->name : std::string{};
}

int32_t CVeyraApp::FindPlayer(const std::string& name) const { return roster_.Find(name); }

uint32_t CVeyraApp::GetCurrentPlayer() const { return roster_.Current(); }

bool CVeyraApp::SetCurrentPlayer(uint32_t index) {
  if (!roster_.SetCurrent(index)) return false;
  SavePlayers();
  return true;
}

bool CVeyraApp::IsNorthPirateOpen(uint32_t index) const {
  const Captain* c = roster_.At(index);
  return c != nullptr && c->northPirateOpen;
}

bool CVeyraApp::IsSouthPirateOpen(uint32_t index) const {
  const Captain* c = roster_.At(index);
  return c != nullptr && c->southPirateOpen;
}

void CVeyraApp::OpenNorthPirate(const std::string& name) {
  const int32_t index = roster_.Find(name);
  if (index >= 0 && roster_.OpenNorthPirate(static_cast<uint32_t>(index))) SavePlayers();
}

void CVeyraApp::OpenSouthPirate(const std::string& name) {
  const int32_t index = roster_.Find(name);
  if (index >= 0 && roster_.OpenSouthPirate(static_cast<uint32_t>(index))) SavePlayers();
}

uint32_t CVeyraApp::GetBestMission(uint32_t index, int32_t campaign) const {
  const Captain* c = roster_.At(index);
  return c != nullptr && IsCampaign(campaign) ? c->bestMission[static_cast<size_t>(campaign)] : 0;
}

std::string CVeyraApp::GetCampaignSaveName(const std::string& captain, int32_t campaign, uint32_t mission) const {
  // No name while the saves of a damaged roster that stayed in place, or of an unfinished
  // journal, could be taken over.
  if (!rosterSavable_) return {};
  const int32_t index = roster_.Find(captain);
  const std::string name =
      savefiles::CarryOverFileName(index < 0 ? savefiles::kNoCaptain : static_cast<uint32_t>(index), campaign, mission);
  if (name.empty()) return {};
  const std::string folder = GetSaveFolder();
  return folder.empty() ? std::string{} : folder + name;
}

std::string CVeyraApp::GetCampaignSaveNameAndRecord(const std::string& captain, int32_t campaign, uint32_t mission) {
  RecordBestMission(captain, campaign, mission);
  return GetCampaignSaveName(captain, campaign, mission);
}

std::optional<std::string> CVeyraApp::CarryOverFileOf(const std::string& captain, int32_t campaign,
                                                      uint32_t mission) const {
  return GetCampaignSaveName(captain, campaign, mission);
}

void CVeyraApp::RecordBestMission(const std::string& captain, int32_t campaign, uint32_t mission) {
  const int32_t index = roster_.Find(captain);
  if (index >= 0 && roster_.RaiseBestMission(static_cast<uint32_t>(index), campaign, mission)) SavePlayers();
}
