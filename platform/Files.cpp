// Files and folders: case-insensitive path resolution, readers, writers and atomic saves.
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/Termination.h"

namespace plat {
namespace {

// Turns paths with either kind of slash and any letter case into names found on disk, then reads,
// writes, renames, locks and removes through them. Path lookups meet in resolvePrefix: readers
// need every component to exist, while writers take the missing tail as given. Operations that
// change the disk ask nextOperation first, whose process-wide counters let a test refuse a chosen
// one. A save goes to a temporary file beside the target, is flushed, and is renamed over it.
// ByteReader and ByteWriter convert little-endian values in memory and touch no files.
bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Empty components are dropped: "a//b\" gives "a" and "b". A leading separator leaves no trace
// either, so resolvePrefix checks the first character itself to keep an absolute path absolute.
std::vector<std::string> splitPath(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (isSeparator(c)) {
      if (!current.empty()) parts.push_back(std::move(current));
      // A moved-from string has no specified value, so it is emptied before the next component is
      // collected.
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

// Folds A to Z only, whatever the locale; bytes of accented or multi-byte characters must match
// exactly.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// stat follows links, so a link whose target is gone counts as not existing.
bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name ignoring case; exact matches win.
std::optional<std::string> findEntry(const std::string& folder, const std::string& name) {
  // An empty folder stands for the current one and must not gain a slash, which would make the
  // name absolute; the root already ends in its slash.
  std::string exact = folder.empty() ? name : (folder == "/" ? "/" + name : folder + "/" + name);
  if (name == "." || name == "..") return exact;
  // Trying the given spelling first saves reading the folder and settles the choice when "Save"
  // and "save" both exist.
  if (exists(exact)) return exact;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* entry = ::readdir(dir)) {
    if (equalsIgnoreCase(entry->d_name, name)) {
      found = folder.empty() ? std::string(entry->d_name)
                             : (folder == "/" ? "/" : folder + "/") + entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// The first matched components of path are spelled as on disk, the rest as the caller gave them.
struct Resolved {
  std::string path;
  size_t matched = 0;  // components that exist
};

// Walks down one component at a time, each looked up in the folder found so far. With only "data"
// on disk, "Data\New\x.bin" gives "data/New/x.bin" and matched 1.
Resolved resolvePrefix(std::string_view path) {
  auto parts = splitPath(path);
  Resolved r;
  r.path = (!path.empty() && isSeparator(path[0])) ? "/" : "";
  for (const auto& part : parts) {
    auto next = findEntry(r.path, part);
    // Nothing below a missing component can exist, so the search ends here.
    if (!next) break;
    r.path = *next;
    ++r.matched;
  }
  // Append the components that do not exist yet as given.
  for (size_t i = r.matched; i < parts.size(); ++i) {
    if (!r.path.empty() && r.path != "/") r.path += "/";
    r.path += parts[i];
  }
  // An empty path means the current folder; with no components to match, resolvePath accepts it
  // too.
  if (r.path.empty()) r.path = ".";
  (void)parts;
  return r;
}

// Flushes a folder's entries, so that a rename in it is on disk.
void syncFolder(const std::string& folder) {
  // A failure here is not reported: the change itself has already been made, and callers go on as
  // if it were flushed.
  int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

// --- The test-only fault hook ---

std::atomic<uint64_t> faultNth{0};
std::atomic<int> faultKind{static_cast<int>(FileFault::kNone)};
// Counts only while a fault is set; nextOperation returns before counting otherwise.
std::atomic<uint64_t> faultCounted{0};

// What becomes of the next operation that changes the disk.
enum class Fate { kDo, kRefuse, kHalfDo };

// Called once before each change. With nth = 3, operations 1 and 2 go ahead; the third goes ahead
// for kKilledAfter, is half done for kKilledDuring and is refused otherwise. From the fourth on
// all are refused, as by a dead program, except under kFails, which hits the third alone.
Fate nextOperation() {
  const auto fault = static_cast<FileFault>(faultKind.load());
  if (fault == FileFault::kNone) return Fate::kDo;
  const uint64_t n = ++faultCounted;
  const uint64_t nth = faultNth.load();
  Fate fate = Fate::kDo;
  if (n == nth) {
    fate = fault == FileFault::kKilledAfter ? Fate::kDo : fault == FileFault::kKilledDuring ? Fate::kHalfDo : Fate::kRefuse;
  } else if (n > nth && fault != FileFault::kFails) {
    fate = Fate::kRefuse;
  }
  // Callers build their message from errno, so a simulated failure sets it as a real call would.
  if (fate != Fate::kDo) errno = EIO;
  return fate;
}

// A name for a temporary file that no other write, in this program or another, is making:
// the process, a count and the clock, mixed.
std::string temporaryNameFor(const std::string& target) {
  static std::atomic<uint64_t> count{0};
  // The count keeps two writes of one process apart even within one clock tick; the process number
  // sits in the high half to keep programs apart.
  uint64_t x = (static_cast<uint64_t>(::getpid()) << 32) ^ (count++ * 0x9E3779B97F4A7C15ull) ^
               static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // The shifts and multiplications spread differences from all 64 bits into the low 32, the only
  // ones the name uses.
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  static const char kHex[] = "0123456789abcdef";
  std::string name = target + ".~";
  // Eight digits, lowest four bits first. Equal names remain possible, which is why
  // writeFileAtomic creates the file with O_EXCL and tries again.
  for (int i = 0; i < 8; ++i) name.push_back(kHex[(x >> (4 * i)) & 0xF]);
  // isTemporaryFileName recognises exactly this shape, so the two must change together.
  return name + ".tmp";
}

std::string envOrHome(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  // Only an absolute path is taken from the variable; a relative or empty value falls back to the
  // home folder.
  if (value != nullptr && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + fallback;
}

}  // namespace

std::optional<std::string> resolvePath(std::string_view path) {
  auto parts = splitPath(path);
  Resolved r = resolvePrefix(path);
  // A shorter match means the tail of r.path was merely appended and is not on disk.
  if (r.matched != parts.size()) return std::nullopt;
  return r.path;
}

std::string resolvePathForWrite(std::string_view path) { return resolvePrefix(path).path; }

// Trailing separators are ignored: "a/b/" gives "a", "/b" gives "/", and a bare "b" gives "",
// which syncFolder reads as the current folder.
std::string parentFolder(std::string_view path) {
  size_t end = path.size();
  while (end > 0 && isSeparator(path[end - 1])) --end;
  size_t cut = end;
  while (cut > 0 && !isSeparator(path[cut - 1])) --cut;
  while (cut > 1 && isSeparator(path[cut - 1])) --cut;
  return std::string(path.substr(0, cut));
}

bool isDirectory(std::string_view path) {
  auto resolved = resolvePath(path);
  if (!resolved) return false;
  struct stat st {};
  return ::stat(resolved->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(std::string_view path) {
  auto resolved = resolvePath(path);
  if (!resolved) return false;
  struct stat st {};
  return ::stat(resolved->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool createDirectories(std::string_view path) {
  std::string native = resolvePathForWrite(path);
  std::string current;
  bool gated = false;
  // Runs one step past the end so that the last component is handled as if a slash followed it.
  // For "/a/b" the folders tried are "/a" and then "/a/b".
  for (size_t i = 0; i <= native.size(); ++i) {
    if (i == native.size() || native[i] == '/') {
      if (!current.empty() && current != "/" && !exists(current)) {
        // One operation, however many folders it makes.
        if (!gated && nextOperation() != Fate::kDo) return false;
        gated = true;
        // EEXIST is no failure, since another program may have made the folder after the check;
        // the final isDirectory decides whether it really is one.
        if (::mkdir(current.c_str(), 0755) != 0 && errno != EEXIST) return false;
      }
    }
    if (i < native.size()) current.push_back(native[i]);
  }
  return isDirectory(native);
}

bool removeFile(std::string_view path) {
  auto resolved = resolvePath(path);
  // The order matters: a file that is not there is not counted as an operation, and a refused
  // operation never reaches unlink.
  if (!resolved || nextOperation() != Fate::kDo || ::unlink(resolved->c_str()) != 0) return false;
  syncFolder(parentFolder(*resolved));
  return true;
}

// The new name counts as taken if any entry matches it ignoring case, so a rename that changes
// only the case of a name is refused as well.
bool renameWithoutReplacing(std::string_view from, std::string_view to, std::string* error) {
  auto fail = [&](const char* what, int code) {
    if (error != nullptr) *error = std::string(what) + ": " + std::strerror(code);
    return false;
  };
  auto source = resolvePath(from);
  if (!source) return fail("no such file", ENOENT);
  // The file system may tell case apart where the game's names do not.
  if (resolvePath(to)) return fail("the new name is taken", EEXIST);
  std::string target = resolvePathForWrite(to);
  if (nextOperation() != Fate::kDo) return fail("cannot rename", errno);
  if (::renameat2(AT_FDCWD, source->c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    // A file system without the no-replace flag gets the plain rename; the name was free above.
    if (errno != EINVAL && errno != ENOSYS) return fail("cannot rename", errno);
    if (::rename(source->c_str(), target.c_str()) != 0) return fail("cannot rename", errno);
  }
  syncFolder(parentFolder(target));
  // A move between folders changes two directories, and each needs its own flush.
  if (parentFolder(*source) != parentFolder(target)) syncFolder(parentFolder(*source));
  return true;
}

// Returns bare names in byte order, since readdir promises no order. A missing or unreadable
// folder gives the same empty list as an empty one.
std::vector<std::string> listFiles(std::string_view folder) {
  std::vector<std::string> names;
  auto resolved = resolvePath(folder);
  if (!resolved) return names;
  DIR* dir = ::opendir(resolved->c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = ::readdir(dir)) {
    std::string full = *resolved + "/" + entry->d_name;
    struct stat st {};
    // stat follows links, so a link to a regular file is listed; folders and devices are not.
    if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::vector<uint8_t>> readWholeFile(std::string_view path) {
  File file;
  if (!file.open(path)) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(file.size()));
  // The size was taken at opening; a file that has since become shorter fails here instead of
  // returning a padded buffer. An empty file gives an empty vector, not nullopt.
  if (file.read(bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
  return bytes;
}

// Until the rename the target keeps its old contents, so a failure before it costs only the new
// data.
bool writeFileAtomic(std::string_view path, std::span<const uint8_t> bytes, std::string* error) {
  auto fail = [&](const char* what) {
    if (error != nullptr) *error = std::string(what) + ": " + std::strerror(errno);
    return false;
  };
  // A SIGTERM or SIGINT that is not handled in time ends the program only after this returns.
  FileWriteInProgress writing;
  // The whole save counts as one operation, asked for before anything is created.
  const Fate fate = nextOperation();
  if (fate == Fate::kRefuse) return fail("cannot create the temporary file");
  std::string target = resolvePathForWrite(path);
  // Mended: every write went through the one name "<file>.tmp", opened with truncation, so two
  // programs writing the file at once cut each other's temporary file short and installed it.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
    temp = temporaryNameFor(target);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Only a name collision is worth another name; any other error, such as a missing folder,
    // would repeat.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail("cannot create the temporary file");
  size_t done = 0;
  while (done < bytes.size()) {
    // write may accept fewer bytes than asked, so the loop continues from what was taken.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // close and unlink may change errno, which fail reads for its message, so the first error is
      // kept and put back.
      const int code = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      errno = code;
      return fail("cannot write the temporary file");
    }
    done += static_cast<size_t>(n);
  }
  // The data must be on disk before the rename; otherwise a power loss could leave the target's
  // name on incomplete contents.
  if (::fsync(fd) != 0) {
    const int code = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = code;
    return fail("cannot flush the temporary file");
  }
  // close can still report a write error, so the file is installed only after it succeeds. The
  // descriptor is not closed again on failure.
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    errno = code;
    return fail("cannot close the temporary file");
  }
  if (fate == Fate::kHalfDo) {
    // Killed before the rename: the temporary file stays for the next start to remove.
    errno = EIO;
    return fail("cannot replace the file");
  }
  // The temporary name is the target's with a suffix, so both are in one folder and the rename
  // replaces the old file in a single step.
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    errno = code;
    return fail("cannot replace the file");
  }
  // Make the rename itself durable.
  syncFolder(parentFolder(target));
  return true;
}

bool writeFileAtomic(std::string_view path, std::string_view text, std::string* error) {
  return writeFileAtomic(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

bool isTemporaryFileName(std::string_view name) {
  constexpr std::string_view kMark = ".~", kEnding = ".tmp";
  constexpr size_t kDigits = 8;
  // At least one character must precede the mark: the fixed parts take 14, so 15 is the shortest
  // name accepted. This also keeps the subtractions below from wrapping.
  if (name.size() <= kMark.size() + kDigits + kEnding.size() || name.substr(name.size() - kEnding.size()) != kEnding)
    return false;
  // Index of the first hex digit: for "a.~0123abcd.tmp", 15 - 4 - 8 = 3, with the mark at 1.
  const size_t digits = name.size() - kEnding.size() - kDigits;
  if (name.substr(digits - kMark.size(), kMark.size()) != kMark) return false;
  return std::all_of(name.begin() + static_cast<long>(digits), name.begin() + static_cast<long>(digits + kDigits),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The name alone decides, so call this while no write into the folder is under way: its temporary
// file would match too.
size_t removeLeftTemporaryFiles(std::string_view folder) {
  size_t removed = 0;
  const std::string prefix = std::string(folder) + (folder.empty() || isSeparator(folder.back()) ? "" : "/");
  for (const std::string& name : listFiles(folder))
    if (isTemporaryFileName(name) && removeFile(prefix + name)) ++removed;
  return removed;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    // The lock held so far is released before the other's is taken over; the other is left with
    // -1, so its unlock closes nothing.
    unlock();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FolderLock::Result FolderLock::lock(std::string_view folder, std::string* error) {
  // Any earlier lock is given up first, even for the same folder, so after a failure this object
  // holds none.
  unlock();
  auto fail = [&](Result result, const char* what, int code) {
    if (error != nullptr) *error = std::string(what) + ": " + std::strerror(code);
    return result;
  };
  auto resolved = resolvePath(folder);
  if (!resolved) return fail(Result::kUnavailable, "no such folder", ENOENT);
  // Its own open of the folder: flock belongs to the open, so a second lock in this process
  // is refused as another program's is.
  const int fd = ::open(resolved->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail(Result::kUnavailable, "cannot open the folder", errno);
  // LOCK_NB makes a held lock answer at once with EWOULDBLOCK, reported apart from other errors.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    ::close(fd);
    return fail(code == EWOULDBLOCK ? Result::kHeldElsewhere : Result::kUnavailable, "cannot lock the folder", code);
  }
  fd_ = fd;
  return Result::kLocked;
}

void FolderLock::unlock() {
  // The lock belongs to the open folder, so closing its descriptor releases it.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void setFileFault(uint64_t nth, FileFault fault) {
  // The fault is switched off first and the new kind stored last, so an operation starting in
  // between on another thread does not see the old kind with the new numbers.
  faultKind = static_cast<int>(FileFault::kNone);
  faultCounted = 0;
  faultNth = nth;
  faultKind = static_cast<int>(fault);
}

void clearFileFault() { setFileFault(0, FileFault::kNone); }

// Setting or clearing a fault resets the count, so read it before clearFileFault.
uint64_t fileOperationsCounted() { return faultCounted.load(); }

std::string configHome() { return envOrHome("XDG_CONFIG_HOME", "/.config"); }
std::string dataHome() { return envOrHome("XDG_DATA_HOME", "/.local/share"); }
std::string programFilesFolder() { return dataHome(); }

// Built with backslashes and one at the end; splitPath takes either slash, so the result still
// resolves.
std::string saveFolderLocation() {
  std::string base = programFilesFolder();
  for (char& c : base)
    if (c == '/') c = '\\';
  while (!base.empty() && base.back() == '\\') base.pop_back();
  return base + "\\Marrowgate\\Saltreach\\Save\\";
}

bool removeFolderOfFiles(std::string_view folder) {
  auto resolved = resolvePath(folder);
  if (!resolved) return false;
  std::string native = *resolved;
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  // O_NOFOLLOW: a save folder that is a link is never entered.
  const int dirFd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd < 0) return false;
  // On success the stream owns dirFd and closedir closes it; on failure it must be closed here.
  DIR* dir = ::fdopendir(dirFd);
  if (dir == nullptr) {
    ::close(dirFd);
    return false;
  }
  // Names are collected before any deletion, so the listing is not disturbed while it is read.
  // Names starting with a dot are skipped, and a hidden file therefore makes the rmdir below fail.
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(dir))
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  bool allDeleted = true;
  for (const std::string& name : names) {
    struct stat st {};
    // Looked up within the opened folder and without following links, so a link counts as not
    // regular and stays.
    const bool regular = ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    // Each deletion is an operation of its own. A failure is remembered but the remaining files
    // are still tried.
    if (!regular || nextOperation() != Fate::kDo || ::unlinkat(dirFd, name.c_str(), 0) != 0) allDeleted = false;
  }
  ::closedir(dir);
  // rmdir never follows a link in the last component.
  const bool removed = nextOperation() == Fate::kDo && ::rmdir(native.c_str()) == 0;
  if (removed) syncFolder(parentFolder(native));
  return allDeleted && removed;
}

// ---------------------------------------------------------------------------------------------

File::~File() { close(); }

File::File(File&& other) noexcept : file_(other.file_), size_(other.size_), path_(std::move(other.path_)) {
  // The stream now has one owner; without this both destructors would close it.
  other.file_ = nullptr;
  other.size_ = 0;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    file_ = other.file_;
    size_ = other.size_;
    path_ = std::move(other.path_);
    other.file_ = nullptr;
    other.size_ = 0;
  }
  return *this;
}

bool File::open(std::string_view path) {
  // The earlier file is closed even if the new one then fails to open.
  close();
  auto resolved = resolvePath(path);
  if (!resolved) return false;
  struct stat st {};
  // fopen can open a folder for reading and fail only at the first read, so the type is checked
  // beforehand.
  if (::stat(resolved->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  file_ = std::fopen(resolved->c_str(), "rb");
  if (file_ == nullptr) return false;
  size_ = static_cast<uint64_t>(st.st_size);
  path_ = *resolved;
  return true;
}

// May be called repeatedly. path_ keeps its value, while size_ returns to 0.
void File::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  size_ = 0;
}

bool File::seek(uint64_t offset) {
  // The end itself is a valid position; beyond it fseeko would succeed, so the range is checked
  // here.
  return file_ != nullptr && offset <= size_ && ::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
}

uint64_t File::tell() const {
  if (file_ == nullptr) return 0;
  off_t p = ::ftello(file_);
  return p < 0 ? 0 : static_cast<uint64_t>(p);
}

size_t File::read(void* out, size_t n) {
  if (file_ == nullptr || n == 0) return 0;
  return std::fread(out, 1, n, file_);
}

// ---------------------------------------------------------------------------------------------

bool TextFile::open(std::string_view path) {
  auto bytes = readWholeFile(path);
  open_ = bytes.has_value();
  bytes_ = bytes ? std::move(*bytes) : std::vector<uint8_t>{};
  pos_ = 0;
  return open_;
}

// "a\r\n\r\nb" gives "a", "" and "b". A newline at the very end does not produce another empty
// line, and a last line without one is still returned.
bool TextFile::readLine(std::string& line) {
  line.clear();
  if (!open_ || pos_ >= bytes_.size()) return false;
  while (pos_ < bytes_.size() && bytes_[pos_] != '\n') line.push_back(static_cast<char>(bytes_[pos_++]));
  if (pos_ < bytes_.size()) ++pos_;  // the '\n'
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// ---------------------------------------------------------------------------------------------

bool ByteReader::take(size_t n) {
  // Compared with the bytes left rather than as pos_ + n, which could wrap for a huge n; this
  // relies on pos_ never passing the size. A failure sticks, so a caller may read many fields and
  // check once.
  if (!ok_ || n > bytes_.size() - pos_) {
    ok_ = false;
    return false;
  }
  return true;
}

uint8_t ByteReader::u8() {
  if (!take(1)) return 0;
  return bytes_[pos_++];
}

uint16_t ByteReader::u16() {
  if (!take(2)) return 0;
  uint16_t v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

uint32_t ByteReader::u32() {
  if (!take(4)) return 0;
  // Widened before shifting: a top byte of 0x80 or more shifted by 24 would not fit a signed int.
  uint32_t v = static_cast<uint32_t>(bytes_[pos_]) | (static_cast<uint32_t>(bytes_[pos_ + 1]) << 8) |
               (static_cast<uint32_t>(bytes_[pos_ + 2]) << 16) | (static_cast<uint32_t>(bytes_[pos_ + 3]) << 24);
  pos_ += 4;
  return v;
}

float ByteReader::f32() {
  uint32_t bits = u32();
  float v;
  // Copies the bit pattern, where a cast would convert the number.
  std::memcpy(&v, &bits, 4);
  return v;
}

double ByteReader::f64() {
  // Separate statements fix the order, low half first; within one expression the two calls could
  // run either way round.
  uint64_t lo = u32();
  uint64_t hi = u32();
  uint64_t bits = lo | (hi << 32);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

bool ByteReader::bytes(void* out, size_t n) {
  if (!take(n)) return false;
  // memcpy must not be given null pointers even for zero bytes, and an empty buffer may have one.
  if (n > 0) std::memcpy(out, bytes_.data() + pos_, n);
  pos_ += n;
  return true;
}

std::string ByteReader::string(size_t n) {
  if (!take(n)) return {};
  // Takes exactly n bytes, zero bytes included.
  std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
  pos_ += n;
  return s;
}

bool ByteReader::skip(size_t n) {
  if (!take(n)) return false;
  pos_ += n;
  return true;
}

bool ByteReader::seek(size_t position) {
  // Seeking cannot revive a reader that has failed, and a position past the end makes it fail. The
  // end itself is allowed.
  if (!ok_ || position > bytes_.size()) {
    ok_ = false;
    return false;
  }
  pos_ = position;
  return true;
}

void ByteWriter::u16(uint16_t v) {
  bytes_.push_back(static_cast<uint8_t>(v));
  bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::u32(uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::f32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  u32(bits);
}

void ByteWriter::f64(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  // Low half first, as ByteReader::f64 expects.
  u32(static_cast<uint32_t>(bits));
  u32(static_cast<uint32_t>(bits >> 32));
}

void ByteWriter::bytes(const void* data, size_t n) {
  auto p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + n);
}

// Overwrites four bytes already written, such as a length known only later; at() throws if they
// are not all there, and the buffer never grows.
void ByteWriter::patchU32(size_t position, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.at(position + i) = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace plat
