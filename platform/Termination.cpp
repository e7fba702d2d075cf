// Ending the program on SIGTERM and SIGINT: a request every wait honours, never a kill mid-write.
#include "platform/Termination.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <map>

namespace plat {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

// What the handler touches: a lock-free atomic and a non-blocking pipe, nothing else.
std::atomic<int> gSignal{0};
int gPipe[2] = {-1, -1};
std::atomic<bool> gInstalled{false};
struct sigaction gPrevious[2];

static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onTerminationSignal(int signal) {
  int savedErrno = errno;
  int none = 0;
  gSignal.compare_exchange_strong(none, signal);
  unsigned char byte = 1;
  // A full pipe already holds a wake-up; the loss of this byte changes nothing.
  [[maybe_unused]] ssize_t written = ::write(gPipe[1], &byte, 1);
  errno = savedErrno;
}

struct Wakes {
  std::mutex mutex;
  std::map<uint64_t, std::function<void()>> calls;
  uint64_t next = 1;
};

// Never destroyed: a System that is itself a static object may let go of its wake-up after
// every other static of the program is gone.
Wakes& wakes() {
  static Wakes* instance = new Wakes;
  return *instance;
}

void wakeAll() {
  Wakes& w = wakes();
  std::lock_guard lock(w.mutex);
  for (auto& [id, call] : w.calls) call();
}

struct Writes {
  std::mutex mutex;
  std::condition_variable none;
  int inProgress = 0;
};

// Never destroyed, for the same reason: a write may end during the program's exit.
Writes& writes() {
  static Writes* instance = new Writes;
  return *instance;
}

[[noreturn]] void endNow() {
  Writes& w = writes();
  std::unique_lock lock(w.mutex);
  w.none.wait(lock, [&] { return w.inProgress == 0; });
  // The lock stays held, so no write starts between here and the end.
  std::fprintf(stderr, "Not ended in time after signal %d: ending now.\n", gSignal.load());
  ::_exit(terminationExitCode());
}

}  // namespace

TerminationHandlers::TerminationHandlers(std::chrono::milliseconds grace) : grace_(grace) {
  if (gInstalled.exchange(true)) return;
  if (::pipe2(gPipe, O_CLOEXEC) != 0) {
    std::fprintf(stderr, "Cannot watch for SIGTERM and SIGINT: no pipe.\n");
    gInstalled = false;
    return;
  }
  ::fcntl(gPipe[1], F_SETFL, ::fcntl(gPipe[1], F_GETFL) | O_NONBLOCK);
  installed_ = true;
  watcher_ = std::thread([this] { watch(); });
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigfillset(&action.sa_mask);
  // Restarted calls: a read or write the signal lands in goes on instead of failing.
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &gPrevious[i]);
}

TerminationHandlers::~TerminationHandlers() {
  if (!installed_) return;
  for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  ::close(gPipe[1]);  // the watcher's read ends
  watcher_.join();
  ::close(gPipe[0]);
  gPipe[0] = gPipe[1] = -1;
  gSignal = 0;
  gInstalled = false;
}

void TerminationHandlers::watch() {
  for (;;) {
    unsigned char byte = 0;
    ssize_t n = ::read(gPipe[0], &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    wakeAll();
    if (grace_.count() <= 0) continue;
    std::unique_lock lock(mutex_);
    if (stopped_.wait_for(lock, grace_, [&] { return stopping_; })) return;
    endNow();
  }
}

bool terminationRequested() { return gSignal.load() != 0; }
int terminationSignal() { return gSignal.load(); }
int terminationExitCode() { return 128 + gSignal.load(); }

TerminationWake::TerminationWake(std::function<void()> wake) {
  Wakes& w = wakes();
  std::lock_guard lock(w.mutex);
  id_ = w.next++;
  w.calls.emplace(id_, std::move(wake));
}

TerminationWake::~TerminationWake() {
  // Waits for a wake-up in progress: the watcher holds the lock while it calls.
  Wakes& w = wakes();
  std::lock_guard lock(w.mutex);
  w.calls.erase(id_);
}

FileWriteInProgress::FileWriteInProgress() {
  Writes& w = writes();
  std::lock_guard lock(w.mutex);
  ++w.inProgress;
}

FileWriteInProgress::~FileWriteInProgress() {
  Writes& w = writes();
  {
    std::lock_guard lock(w.mutex);
    --w.inProgress;
  }
  w.none.notify_all();
}

}  // namespace plat
