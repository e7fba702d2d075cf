// The save folder, the roster's file in it, and the names of the campaign carry-over files.
#include "core/SaveFolder.h"

#include <algorithm>
#include <map>

#include "platform/Files.h"
#include "platform/System.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool HasUpperCase(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

// Renames within or between folders, to a free name like the new one when that is taken; the
// name given, or empty when nothing moved.
std::string MoveToFreeName(const std::string& from, const std::string& folder, const std::string& name,
                           std::string* error) {
  std::string to = Taken(folder + name) ? FreeNameLike(folder, name) : name;
  if (to.empty()) {
    if (error != nullptr) *error = "no free name";
    return {};
  }
  return plat::renameWithoutReplacing(from, folder + to, error) ? to : std::string{};
}

}  // namespace

std::string SaveFolderLocation() {
  std::string base = plat::programFilesFolder();
  for (char& c : base)
    if (c == '/') c = '\\';
  while (!base.empty() && base.back() == '\\') base.pop_back();
  return base + "\\Marrowgate\\Saltreach\\Save\\";
}

std::string GetSaveFolder() {
  // Folders that exist in another case are taken as they are.
  std::string folder = SaveFolderLocation();
  if (plat::createDirectories(folder)) return folder;
  plat::debugOutput("Couldn't create the save folder: " + plat::resolvePathForWrite(folder) + "\n");
  return {};
}

std::string GetPlayersFilePath() {
  std::string folder = GetSaveFolder();
  return folder.empty() ? std::string{} : folder + kPlayersFileName;
}

namespace savefiles {

std::string CarryOverFileName(uint32_t captain, int32_t campaign, uint32_t mission) {
  // Mended: a campaign without a side code names no file, where the original read past its table.
  if (campaign < 0 || campaign >= static_cast<int32_t>(kSideCodes.size())) return {};
  return "m" + std::to_string(captain) + kSideCodes[static_cast<size_t>(campaign)] + std::to_string(mission) + ".slt";
}

std::optional<CarryOver> ParseCarryOverFileName(std::string_view name) {
  constexpr std::string_view kEnding = ".slt";
  // "m", a digit, a side code, at least one digit, the ending.
  if (name.size() < 1 + 1 + 3 + 1 + kEnding.size() || Lower(name[0]) != 'm' || !IsDigit(name[1])) return std::nullopt;
  if (!EqualsIgnoringCase(name.substr(name.size() - kEnding.size()), kEnding)) return std::nullopt;
  CarryOver parts;
  parts.captain = static_cast<uint32_t>(name[1] - '0');
  parts.campaign = -1;
  for (size_t side = 0; side < kSideCodes.size(); ++side)
    if (EqualsIgnoringCase(name.substr(2, 3), kSideCodes[side])) parts.campaign = static_cast<int32_t>(side);
  if (parts.campaign < 0) return std::nullopt;
  const std::string_view number = name.substr(5, name.size() - 5 - kEnding.size());
  // The game writes the number as "%u": no sign, no leading zero, at most ten digits.
  if (number.empty() || number.size() > 10 || (number.size() > 1 && number[0] == '0')) return std::nullopt;
  uint64_t mission = 0;
  for (char c : number) {
    if (!IsDigit(c)) return std::nullopt;
    mission = mission * 10 + static_cast<uint64_t>(c - '0');
  }
  if (mission > 0xFFFFFFFFu) return std::nullopt;
  parts.mission = static_cast<uint32_t>(mission);
  return parts;
}

std::vector<Step> PlanCaptainRemoval(std::span<const std::string> names, uint32_t removed) {
  // The names the game writes, in lower case, come before any other case of the same name, so
  // that the file its lookups read is the one that keeps the name when two cases meet.
  auto writtenFirst = [](const std::string& a, const std::string& b) {
    return HasUpperCase(a) != HasUpperCase(b) ? HasUpperCase(b) : a < b;
  };
  std::vector<std::string> sorted(names.begin(), names.end());
  std::sort(sorted.begin(), sorted.end(), writtenFirst);
  std::vector<Step> steps;
  std::map<uint32_t, std::vector<Step>> renames;  // by captain index, lowest first
  for (const std::string& name : sorted) {
    const auto parts = ParseCarryOverFileName(name);
    if (!parts || parts->captain < removed) continue;
    if (parts->captain == removed) {
      steps.push_back({Step::kDelete, name, {}});
    } else {
      std::string newName = name;
      newName[1] = static_cast<char>(newName[1] - 1);
      renames[parts->captain].push_back({Step::kRename, name, std::move(newName)});
    }
  }
  for (auto& [captain, list] : renames) steps.insert(steps.end(), list.begin(), list.end());
  return steps;
}

bool RemoveCaptainFiles(const std::string& folder, uint32_t removed, std::string* report) {
  // The whole folder is listed before anything changes, so a renamed file is never met again.
  const std::vector<std::string> names = plat::listFiles(folder);
  bool ok = true;
  auto note = [&](const std::string& text) {
    ok = false;
    if (report != nullptr) *report += text + "\n";
  };
  for (const Step& step : PlanCaptainRemoval(names, removed)) {
    if (step.kind == Step::kDelete) {
      if (!plat::removeFile(folder + step.name)) note("cannot delete " + step.name);
      continue;
    }
    std::string error;
    const std::string to = MoveToFreeName(folder + step.name, folder, step.newName, &error);
    if (to.empty())
      note("cannot rename " + step.name + " to " + step.newName + ": " + error);
    else if (to != step.newName)
      note(step.newName + " is taken; " + step.name + " is kept as " + to);
  }
  return ok;
}

std::string KeepRosterAside(const std::string& folder, size_t& left) {
  left = 0;
  std::string kept;
  for (int n = 1; n <= 1000 && kept.empty(); ++n) {
    std::string candidate = "Damaged roster " + std::to_string(n);
    if (!Taken(folder + candidate)) kept = candidate;
  }
  if (kept.empty() || !plat::createDirectories(folder + kept)) return {};
  const std::string keptFolder = folder + kept + "\\";
  std::string error;
  if (!plat::renameWithoutReplacing(folder + kPlayersFileName, keptFolder + kPlayersFileName, &error)) {
    plat::debugOutput("Couldn't move the captain roster aside: " + error + "\n");
    return {};
  }
  for (const std::string& name : plat::listFiles(folder)) {
    if (!ParseCarryOverFileName(name)) continue;
    if (MoveToFreeName(folder + name, keptFolder, name, &error).empty()) {
      plat::debugOutput("Couldn't move " + name + " aside: " + error + "\n");
      ++left;
    }
  }
  return kept;
}

}  // namespace savefiles
