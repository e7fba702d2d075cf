// The settings store that stands in for the registry: sections of string values in an INI file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Values are strings; an absent value is told apart from an empty one. Every change is written
// through at once, atomically, as registry writes were. Section and key names ignore case.
class SettingsStore {
 public:
  // The store of an application rooted under a registry-style key: the file is
  // <config home>/<rootKey>/<application>.ini.
  static std::string pathFor(std::string_view rootKey, std::string_view application);

  SettingsStore() = default;
  explicit SettingsStore(std::string filePath);

  const std::string& filePath() const { return path_; }
  // A file that is there but could not be read is kept as it is: the store starts empty and
  // is never written over it, so nothing of the user's is lost to a passing fault.
  bool keepsUnreadableFile() const { return keepFile_; }
  std::optional<std::string> get(std::string_view section, std::string_view key) const;
  // False when the file could not be written; the value is kept in memory all the same.
  bool set(std::string_view section, std::string_view key, std::string_view value);
  bool remove(std::string_view section, std::string_view key);

  // The INI text of the store, and its parse; values escape backslash, line breaks and a last blank.
  std::string serialise() const;
  void parse(std::string_view text);

 private:
  struct Value {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Value> values;
  };
  bool save() const;
  std::vector<Section> sections_;
  std::string path_;
  bool keepFile_ = false;
};

}  // namespace plat
