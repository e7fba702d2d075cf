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

}  // namespace

std::string SaveFolderLocation() { return plat::saveFolderLocation(); }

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

std::string ReadBounded(const std::string& path, size_t maxSize, const char* what, std::vector<uint8_t>& bytes) {
  bytes.clear();
  plat::File file;
  if (!file.open(path)) return "it cannot be opened";
  if (file.size() > maxSize) return std::string("it is larger than any ") + what;
  bytes.resize(static_cast<size_t>(file.size()));
  if (file.read(bytes.data(), bytes.size()) != bytes.size()) return "it cannot be read";
  return {};
}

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

namespace {
constexpr std::string_view kKeptAside = ".damaged";
}  // namespace

std::string KeptAsideName(std::string_view name, int copy) {
  return std::string(name) + std::string(kKeptAside) + (copy <= 1 ? std::string{} : " " + std::to_string(copy));
}

std::optional<CarryOver> ParseCaptainFileName(std::string_view name) {
  if (auto parts = ParseCarryOverFileName(name)) return parts;
  // "<carry-over name>.damaged", or that and " <copy>" with a copy number from 2.
  const size_t at = name.rfind(kKeptAside);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view rest = name.substr(at + kKeptAside.size());
  if (!rest.empty()) {
    if (rest.size() < 2 || rest[0] != ' ' || rest[1] == '0' || rest.size() > 3) return std::nullopt;
    if (!std::all_of(rest.begin() + 1, rest.end(), IsDigit) || rest == " 1") return std::nullopt;
  }
  return ParseCarryOverFileName(name.substr(0, at));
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
    const auto parts = ParseCaptainFileName(name);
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

}  // namespace savefiles
