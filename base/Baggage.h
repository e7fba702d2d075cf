// The two data archives, Bag1 (text tables) and Bag2 (images): directory, lookup and reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

// One member of an archive's directory.
struct CStructStorageHeaderEntry {
  uint32_t offset = 0;  // of the member's first byte, from the start of the file
  uint32_t size = 0;    // as stored in the directory
  std::string name;     // relative to the data folder, e.g. "Data Files\windmods_speed.txt"
};

// An archive's directory, in the order the file lists it.
class CStructStorageHeader {
 public:
  // The first entry whose name equals name ignoring ASCII case, or null.
  const CStructStorageHeaderEntry* Find(std::string_view name) const;

  std::vector<CStructStorageHeaderEntry> entries;
};

// One archive with its file kept open for the program's life. Lookups seek that one shared
// file, so a caller finishes reading one member before the next lookup in the same archive.
class CBaggageArchive {
 public:
  enum class LengthCheck {
    kNone,                    // Bag1: the directory's length is not compared
    kDirectoryEndsAtDataStart  // Bag2: the directory must end exactly where the data starts
  };

  // Opens the file and reads its directory, checking every size and offset against the
  // file's length. On failure returns false, sets Error() and keeps whatever was open before.
  bool Open(const std::string& path, LengthCheck check);
  void Close();
  bool IsOpen() const { return file_.isOpen(); }
  // Why the last Open failed, naming the file.
  const std::string& Error() const { return error_; }

  const CStructStorageHeader& Directory() const { return directory_; }
  uint32_t DataStart() const { return dataStart_; }
  const CStructStorageHeaderEntry* Find(std::string_view name) const { return directory_.Find(name); }

  // Positions the shared file at the member's first byte; null when the name is not found.
  plat::File* Seek(std::string_view name);
  // Reads a whole member; false when the name is not found or the read comes up short.
  bool ReadMember(std::string_view name, std::vector<uint8_t>& out);

 private:
  plat::File file_;
  CStructStorageHeader directory_;
  uint32_t dataStart_ = 0;
  std::string error_;
};

struct BaggageArchives {
  CBaggageArchive bag1;
  CBaggageArchive bag2;
  // The data folder the open image archive came from, as the opener gave it: the image
  // members are named relative to it.
  std::string bag2Folder;
};

// The program's two archives, opened once at start-up. Each thread that runs a program of its
// own (a peer of a network test) makes its own current for its life; without one the
// functions below find nothing.
BaggageArchives* CurrentArchives();

class ScopedArchives {
 public:
  explicit ScopedArchives(BaggageArchives& archives);
  ~ScopedArchives();
  ScopedArchives(const ScopedArchives&) = delete;
  ScopedArchives& operator=(const ScopedArchives&) = delete;

 private:
  BaggageArchives* previous_;
};

// The functions below work on the calling thread's archives. A data folder ends in its
// separator (the game passes "...\Baggage\"); the archive's file name is appended to it as it
// is.

// Opens folder + "Bag2.slt"; false when it is missing or its directory is bad. A refusal is
// described on the debugger output.
bool OpenBag2Archive(const std::string& dataFolderWithTrailingSeparator);
// Opens folder + "Bag1.slt"; false when it is missing or its directory is bad.
bool OpenBaggage(const std::string& dataFolder);

// The shared Bag1 file positioned at the member, or null after writing
// name + " file not found in slt baggage.\n" to the debugger output.
plat::File* FindBaggageFile(const std::string& memberName);
// The member's stored size; 0 (with the same debugger line) when the name is not found.
int64_t GetBaggageFileSize(const std::string& memberName);
// The image member a path names: the part after the folder the image archive was opened from,
// that folder matched ignoring ASCII case and with '/' and '\' alike; the rest is kept as it
// stands. Nothing when no image archive is open or the path lies outside its folder.
std::optional<std::string> Bag2MemberName(std::string_view path);
bool IsBag1Open();
bool IsBag2Open();
// Reads a whole Bag1 member (a text table); false when it is missing or short, without a word.
bool ReadBag1Member(const std::string& name, std::vector<uint8_t>& out);
// Reads a whole Bag2 member (an image record); false when it is missing or short. Writes
// nothing to the debugger output: the image loader reports the full path itself.
bool ReadBag2Member(const std::string& name, std::vector<uint8_t>& out);
