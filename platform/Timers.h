// The clock and the one-shot timers that pace ticks, frames and the network pump.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace plat {

// A clock in milliseconds and one-shot timers that call back when they expire. The real
// implementation calls back on a timer thread of its own; the virtual one calls back from
// advance(), on the thread that advances it, so tests step time by hand.
class Timers {
 public:
  using Callback = std::function<void(uint32_t id)>;

  virtual ~Timers() = default;
  virtual uint64_t nowMs() const = 0;
  // Seconds since the epoch, for seeds and time stamps.
  virtual uint64_t wallClockSeconds() const = 0;
  // Arms a one-shot timer; returns its id, never 0.
  virtual uint32_t setOneShot(uint32_t delayMs, Callback callback) = 0;
  // Cancels a pending timer; false when it already fired or never existed. When its callback is
  // running on the timer thread, waits for the callback to return, so an owner can cancel and
  // then safely go away.
  virtual bool cancel(uint32_t id) = 0;
  // The finest period the timers support, in milliseconds.
  virtual uint32_t minimumPeriod() const { return 1; }
  // Milliseconds until the earliest pending timer is due, or -1 when none is pending.
  virtual int64_t msUntilNextDue() const = 0;
};

// Shared bookkeeping: pending timers ordered by due time, then by arming order.
class TimerQueue {
 public:
  struct Entry {
    uint32_t id;
    Timers::Callback callback;
  };
  uint32_t add(uint64_t dueMs, Timers::Callback callback);
  bool remove(uint32_t id);
  // Removes and returns the earliest entry due at or before nowMs.
  bool popDue(uint64_t nowMs, uint64_t& dueMs, Entry& out);
  int64_t earliestDue() const;  // -1 when empty
  bool empty() const { return entries_.empty(); }

 private:
  uint32_t nextId_ = 1;
  uint64_t sequence_ = 0;
  std::map<std::pair<uint64_t, uint64_t>, Entry> entries_;  // (due, sequence) -> entry
  std::map<uint32_t, std::pair<uint64_t, uint64_t>> byId_;
};

class RealTimers final : public Timers {
 public:
  RealTimers();
  ~RealTimers() override;
  uint64_t nowMs() const override;
  uint64_t wallClockSeconds() const override;
  uint32_t setOneShot(uint32_t delayMs, Callback callback) override;
  bool cancel(uint32_t id) override;
  int64_t msUntilNextDue() const override;

 private:
  void run();
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  TimerQueue queue_;
  bool stopping_ = false;
  uint32_t running_ = 0;  // id of the callback running now
  std::condition_variable finished_;
  std::thread thread_;
};

class VirtualTimers final : public Timers {
 public:
  explicit VirtualTimers(uint64_t wallClockStart = 946684800);  // 2000-01-01
  uint64_t nowMs() const override;
  uint64_t wallClockSeconds() const override;
  uint32_t setOneShot(uint32_t delayMs, Callback callback) override;
  bool cancel(uint32_t id) override;
  int64_t msUntilNextDue() const override;

  // Moves the clock forward by ms, firing every timer that falls due on the way, in due order,
  // with the clock standing at each timer's due time while its callback runs.
  void advance(uint64_t ms);
  // Moves the clock to the earliest pending timer and fires it; false when none is pending.
  bool advanceToNext();

 private:
  mutable std::mutex mutex_;
  uint64_t now_ = 0;
  uint64_t wallStart_;
  TimerQueue queue_;
};

}  // namespace plat
