// The clock and the one-shot timers that pace ticks, frames and the network pump.
#include "platform/Timers.h"

#include <chrono>
#include <ctime>

namespace plat {

// Keys pair the due time with a running sequence number, so timers due in the same millisecond
// fire in the order they were added. Id 0 is skipped on wrap-around because RealTimers uses it for
// "no callback running".
uint32_t TimerQueue::add(uint64_t dueMs, Timers::Callback callback) {
  uint32_t id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;
  auto key = std::make_pair(dueMs, sequence_++);
  entries_.emplace(key, Entry{id, std::move(callback)});
  byId_.emplace(id, key);
  return id;
}

bool TimerQueue::remove(uint32_t id) {
  auto it = byId_.find(id);
  if (it == byId_.end()) return false;
  entries_.erase(it->second);
  byId_.erase(it);
  return true;
}

// Takes the entry out of both maps before its callback runs, so a later remove() of that id
// answers false.
bool TimerQueue::popDue(uint64_t nowMs, uint64_t& dueMs, Entry& out) {
  if (entries_.empty()) return false;
  auto it = entries_.begin();
  if (it->first.first > nowMs) return false;
  dueMs = it->first.first;
  out = std::move(it->second);
  byId_.erase(out.id);
  entries_.erase(it);
  return true;
}

int64_t TimerQueue::earliestDue() const {
  if (entries_.empty()) return -1;
  return static_cast<int64_t>(entries_.begin()->first.first);
}

// ---------------------------------------------------------------------------------------------

RealTimers::RealTimers() : thread_([this] { run(); }) {}

// Timers still queued are dropped without firing; a callback already running is finished first, by
// the join.
RealTimers::~RealTimers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

// The steady clock keeps due times unaffected by changes to the system's time.
uint64_t RealTimers::nowMs() const {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t RealTimers::wallClockSeconds() const { return static_cast<uint64_t>(std::time(nullptr)); }

uint32_t RealTimers::setOneShot(uint32_t delayMs, Callback callback) {
  uint32_t id;
  {
    std::lock_guard lock(mutex_);
    id = queue_.add(nowMs() + delayMs, std::move(callback));
  }
  // The thread may be asleep until a later due time, or with no limit, and must work out its wait
  // again.
  wake_.notify_all();
  return id;
}

bool RealTimers::cancel(uint32_t id) {
  std::unique_lock lock(mutex_);
  if (queue_.remove(id)) return true;
  // Once this returns, the callback is no longer running, so the caller must not hold a lock the
  // callback needs. A callback cancelling its own id skips the wait, which would never end.
  if (std::this_thread::get_id() != thread_.get_id()) finished_.wait(lock, [&] { return running_ != id; });
  return false;
}

int64_t RealTimers::msUntilNextDue() const {
  std::lock_guard lock(mutex_);
  int64_t due = queue_.earliestDue();
  if (due < 0) return -1;
  int64_t left = due - static_cast<int64_t>(nowMs());
  return left < 0 ? 0 : left;
}

void RealTimers::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    uint64_t due = 0;
    TimerQueue::Entry entry;
    if (queue_.popDue(nowMs(), due, entry)) {
      // Callbacks run without the lock so that they may arm the next timer.
      running_ = entry.id;
      lock.unlock();
      entry.callback(entry.id);
      lock.lock();
      running_ = 0;
      finished_.notify_all();
      continue;
    }
    int64_t earliest = queue_.earliestDue();
    if (earliest < 0) {
      wake_.wait(lock);
    } else {
      auto waitMs = earliest - static_cast<int64_t>(nowMs());
      // A timer that fell due since popDue() needs no sleep; the next pass fires it.
      if (waitMs > 0) wake_.wait_for(lock, std::chrono::milliseconds(waitMs));
    }
  }
}

// ---------------------------------------------------------------------------------------------

VirtualTimers::VirtualTimers(uint64_t wallClockStart) : wallStart_(wallClockStart) {}

uint64_t VirtualTimers::nowMs() const {
  std::lock_guard lock(mutex_);
  return now_;
}

uint64_t VirtualTimers::wallClockSeconds() const {
  std::lock_guard lock(mutex_);
  // Whole seconds only: at 2999 ms the clock has moved on by 2.
  return wallStart_ + now_ / 1000;
}

uint32_t VirtualTimers::setOneShot(uint32_t delayMs, Callback callback) {
  std::lock_guard lock(mutex_);
  return queue_.add(now_ + delayMs, std::move(callback));
}

bool VirtualTimers::cancel(uint32_t id) {
  std::lock_guard lock(mutex_);
  return queue_.remove(id);
}

int64_t VirtualTimers::msUntilNextDue() const {
  std::lock_guard lock(mutex_);
  int64_t due = queue_.earliestDue();
  if (due < 0) return -1;
  return due - static_cast<int64_t>(now_);
}

void VirtualTimers::advance(uint64_t ms) {
  std::unique_lock lock(mutex_);
  uint64_t target = now_ + ms;
  uint64_t due = 0;
  TimerQueue::Entry entry;
  // Timers armed by a callback fire in this same call if due by the target: advancing 50 from 100
  // fires one at 120, and the one it arms 20 ms ahead at 140.
  while (queue_.popDue(target, due, entry)) {
    // A callback may itself have advanced the clock, which must not go back.
    if (due > now_) now_ = due;
    lock.unlock();
    entry.callback(entry.id);
    lock.lock();
  }
  if (target > now_) now_ = target;
}

bool VirtualTimers::advanceToNext() {
  std::unique_lock lock(mutex_);
  int64_t due = queue_.earliestDue();
  if (due < 0) return false;
  // An overdue timer gives a step of 0, which still fires it.
  uint64_t step = static_cast<uint64_t>(due) > now_ ? static_cast<uint64_t>(due) - now_ : 0;
  // advance() takes the same lock itself.
  lock.unlock();
  advance(step);
  return true;
}

}  // namespace plat
