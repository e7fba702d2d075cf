// The settings store that stands in for the registry: sections of string values in an INI file.
#include "platform/Settings.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/System.h"

namespace plat {
namespace {

// Keeps sections of key and value strings in memory and mirrors them to one INI file. The
// constructor reads and parses the file; get searches what was loaded, while set and remove change
// it and then call save, which writes out the whole text made by serialise. escape and unescape
// undo each other, so a value with line breaks still takes one line. Names are compared with only
// A to Z folded, so other letters must match exactly.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::string escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    // The backslash is doubled so that a value holding a backslash followed by n comes back as
    // those two characters and not as a line break.
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out.push_back(c);
  }
  // Mended: a value line whose key opens with "[" and whose value ends in "]" and blanks read
  // back as a section header (the test trims the line), taking the lines after it along; a
  // value's last blank is escaped, so its line never ends in "]".
  if (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.insert(out.size() - 1, 1, '\\');
  return out;
}

std::string unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // After a backslash, n and r become line breaks and any other character stands for itself,
    // which undoes both a doubled backslash and an escaped last blank. A backslash that ends the
    // text has nothing to escape and is kept.
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      out.push_back(n == 'n' ? '\n' : n == 'r' ? '\r' : n);
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string SettingsStore::pathFor(std::string_view rootKey, std::string_view application) {
  return configHome() + "/" + std::string(rootKey) + "/" + std::string(application) + ".ini";
}

SettingsStore::SettingsStore(std::string filePath) : path_(std::move(filePath)) {
  if (auto bytes = readWholeFile(path_)) {
    parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  } else if (resolvePath(path_)) {
    // Mended: writing back over a file that could not be read lost every value in it.
    keepFile_ = true;
    debugOutput("Settings file " + path_ + " cannot be read; it is kept and changes are not saved\n");
  }
}

std::optional<std::string> SettingsStore::get(std::string_view section, std::string_view key) const {
  for (const auto& s : sections_) {
    if (!sameName(s.name, section)) continue;
    // Without a match the search goes on, so a later section of the same name can still supply the
    // key.
    for (const auto& v : s.values)
      if (sameName(v.key, key)) return v.value;
  }
  return std::nullopt;
}

bool SettingsStore::set(std::string_view section, std::string_view key, std::string_view value) {
  auto sec = std::find_if(sections_.begin(), sections_.end(), [&](const Section& s) { return sameName(s.name, section); });
  if (sec == sections_.end()) {
    sections_.push_back({std::string(section), {}});
    // push_back may move the sections, so the iterator is taken afresh.
    sec = sections_.end() - 1;
  }
  auto val = std::find_if(sec->values.begin(), sec->values.end(), [&](const Value& v) { return sameName(v.key, key); });
  if (val == sec->values.end()) sec->values.push_back({std::string(key), std::string(value)});
  else val->value = std::string(value);
  return save();
}

bool SettingsStore::remove(std::string_view section, std::string_view key) {
  for (auto& s : sections_) {
    if (!sameName(s.name, section)) continue;
    auto it = std::remove_if(s.values.begin(), s.values.end(), [&](const Value& v) { return sameName(v.key, key); });
    // Nothing matched, so the file is not rewritten. False therefore means either an absent value
    // or a failed write.
    if (it == s.values.end()) return false;
    s.values.erase(it, s.values.end());
    return save();
  }
  return false;
}

std::string SettingsStore::serialise() const {
  std::string out;
  for (const auto& s : sections_) {
    out += "[" + s.name + "]\n";
    for (const auto& v : s.values) out += v.key + "=" + escape(v.value) + "\n";
    out += "\n";
  }
  return out;
}

void SettingsStore::parse(std::string_view text) {
  // Parsing replaces what the store held and saves nothing.
  sections_.clear();
  Section* current = nullptr;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string_view line = trim(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    // A lone "[" fails the second test, so a header has at least two characters and the length
    // below cannot wrap; "[]" gives an empty name.
    if (line.front() == '[' && line.back() == ']') {
      sections_.push_back({std::string(line.substr(1, line.size() - 2)), {}});
      // Taken again after each push_back, which may have moved the sections.
      current = &sections_.back();
      continue;
    }
    // Values keep their blanks; only the key is trimmed.
    size_t eq = raw.find('=');
    // A line without "=" or ahead of the first header is dropped, as comment lines are, so the
    // next save leaves it out of the file.
    if (eq == std::string_view::npos || current == nullptr) continue;
    // The first "=" splits the line: "a=b=c" gives the key "a" and the value "b=c".
    current->values.push_back({std::string(trim(raw.substr(0, eq))), unescape(raw.substr(eq + 1))});
  }
}

bool SettingsStore::save() const {
  // A store without a path lives in memory only, and its changes count as saved.
  if (path_.empty()) return true;
  if (keepFile_) return false;
  createDirectories(parentFolder(path_));
  return writeFileAtomic(path_, serialise());
}

}  // namespace plat
