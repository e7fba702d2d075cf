// Files and folders: case-insensitive path resolution, readers, writers and atomic saves.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Paths in the game's tables use backslashes and the desktop's case rules. resolvePath treats
// both '\' and '/' as separators and finds each component ignoring ASCII case; it returns the
// native path of the existing entry, or nothing.
std::optional<std::string> resolvePath(std::string_view path);
// The native path to create a file at: existing folders are matched ignoring case, the rest of
// the path is kept as given.
std::string resolvePathForWrite(std::string_view path);
// Folder part of a native or desktop path, without the trailing separator.
std::string parentFolder(std::string_view path);

bool isDirectory(std::string_view path);
bool isRegularFile(std::string_view path);
bool createDirectories(std::string_view path);
bool removeFile(std::string_view path);
// Renames a file or folder without ever replacing anything: false when no entry of the old
// name exists or when an entry of the new name does (compared ignoring case, as the game's
// paths are). The folders of both names are flushed, so the rename survives a power cut.
bool renameWithoutReplacing(std::string_view from, std::string_view to, std::string* error = nullptr);
// Names (not paths) of the regular files in a folder, sorted.
std::vector<std::string> listFiles(std::string_view folder);
std::optional<std::vector<uint8_t>> readWholeFile(std::string_view path);

// Writes a file so that a crash never leaves it half written: a temporary file of its own
// beside it (made exclusively, under a name no other write uses, so two programs writing one
// file at once never share it), flushed to disk, renamed over the old one, and the folder
// flushed. Every settings, roster and save write uses it.
bool writeFileAtomic(std::string_view path, std::span<const uint8_t> bytes, std::string* error = nullptr);
bool writeFileAtomic(std::string_view path, std::string_view text, std::string* error = nullptr);
// The temporary files of writeFileAtomic are named "<file>.~<8 hex digits>.tmp".
bool isTemporaryFileName(std::string_view name);
// Removes the temporary files a killed run left in a folder; how many went.
size_t removeLeftTemporaryFiles(std::string_view folder);

// An advisory lock on a folder (flock on the folder itself), held while the object lives and
// released by the system however the process ends, so a crash never leaves it stuck.
class FolderLock {
 public:
  enum class Result { kLocked, kHeldElsewhere, kUnavailable };
  FolderLock() = default;
  ~FolderLock() { unlock(); }
  FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // kHeldElsewhere when another open of the folder holds it (another program, or another lock
  // in this one); kUnavailable when the folder cannot be opened or its file system has no locks.
  Result lock(std::string_view folder, std::string* error = nullptr);
  void unlock();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Test-only: a fault in the file operations that change the disk (an atomic write, a rename, a
// removal, a folder made), counted from 1 once set. The Nth fails and does nothing (kFails), or
// it and every later one fail (kFailsFromThenOn: a full disk), or the program is taken as killed
// in the middle of it (kKilledDuring: an atomic write leaves its temporary file) or right after
// it (kKilledAfter), every later operation failing.
enum class FileFault { kNone, kFails, kFailsFromThenOn, kKilledDuring, kKilledAfter };
void setFileFault(uint64_t nth, FileFault fault);
void clearFileFault();
// The operations counted since the fault was set.
uint64_t fileOperationsCounted();

// The user's folders: XDG_CONFIG_HOME (default ~/.config) and XDG_DATA_HOME (default
// ~/.local/share).
std::string configHome();
std::string dataHome();
// The folder that stands in for "Program Files" on the highest-lettered fixed drive: the
// user's data folder, so the game's save folder lands in <data home>/<maker>/<title>/Save/.
std::string programFilesFolder();
// The game's save folder, in the game's desktop form ending in a backslash:
// programFilesFolder() + "\\Marrowgate\\Saltreach\\Save\\". Here because two programs share
// it: the game, which makes and fills it, and its uninstaller, which may delete it.
std::string saveFolderLocation();

// Deletes the regular files of a folder (not those whose names begin with ".") and then the
// folder itself, never following a link: a link, a sub-folder or any other entry is left where
// it is and counts as a failure, as does a folder that is itself a link. Goes on past a failed
// deletion; false when any deletion or the folder's removal failed.
bool removeFolderOfFiles(std::string_view folder);

// An open file for binary reading with a position, as the archives keep one for their life.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool open(std::string_view path);
  void close();
  bool isOpen() const { return file_ != nullptr; }
  uint64_t size() const { return size_; }
  bool seek(uint64_t offset);
  uint64_t tell() const;
  // Reads up to n bytes; returns how many were read.
  size_t read(void* out, size_t n);
  const std::string& path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  uint64_t size_ = 0;
  std::string path_;
};

// A text file read line by line; line ends of "\n" or "\r\n" are removed.
class TextFile {
 public:
  bool open(std::string_view path);
  bool readLine(std::string& line);

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
  bool open_ = false;
};

// Little-endian reads from memory. A read past the end fails: it returns zero, reads nothing,
// and sets the sticky error flag that the caller tests once after a run of reads.
class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint8_t u8();
  uint16_t u16();
  uint32_t u32();
  int8_t i8() { return static_cast<int8_t>(u8()); }
  int16_t i16() { return static_cast<int16_t>(u16()); }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  float f32();
  double f64();
  // Copies n bytes; false (and the error flag) when fewer remain.
  bool bytes(void* out, size_t n);
  std::string string(size_t n);
  bool skip(size_t n);
  bool seek(size_t position);

  bool ok() const { return ok_; }
  bool failed() const { return !ok_; }
  size_t position() const { return pos_; }
  size_t size() const { return bytes_.size(); }
  size_t remaining() const { return bytes_.size() - pos_; }
  std::span<const uint8_t> rest() const { return bytes_.subspan(pos_); }

 private:
  bool take(size_t n);
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Little-endian writes into a growing buffer.
class ByteWriter {
 public:
  void u8(uint8_t v) { bytes_.push_back(v); }
  void u16(uint16_t v);
  void u32(uint32_t v);
  void i8(int8_t v) { u8(static_cast<uint8_t>(v)); }
  void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void f32(float v);
  void f64(double v);
  void bytes(const void* data, size_t n);
  void string(std::string_view s) { bytes(s.data(), s.size()); }
  void patchU32(size_t position, uint32_t v);

  const std::vector<uint8_t>& data() const { return bytes_; }
  std::vector<uint8_t>& data() { return bytes_; }
  size_t size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace plat
