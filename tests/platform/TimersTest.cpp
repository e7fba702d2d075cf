// One-shot timers on the virtual and the real clock, and window timers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/System.h"
#include "platform/Timers.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// Checks timers at three levels. The virtual clock moves only when advance is called and runs due
// callbacks inside that call, so its tests are exact to the millisecond. The real timers call back
// on a thread of their own, so that test shares atomics and waits. Window timers post messages,
// which reach the handler only when the queue is dispatched.
TEST(VirtualTimers, FireInDueOrderWithTheClockAtEachDueTime) {
  plat::VirtualTimers timers;
  std::vector<std::pair<int, uint64_t>> fired;
  timers.setOneShot(30, [&](uint32_t) { fired.push_back({3, timers.nowMs()}); });
  timers.setOneShot(10, [&](uint32_t) { fired.push_back({1, timers.nowMs()}); });
  timers.setOneShot(10, [&](uint32_t) { fired.push_back({2, timers.nowMs()}); });
  timers.advance(9);
  EXPECT_TRUE(fired.empty());
  // Moves the clock from 9 to 34, past both due times. Each callback still reads its own due time,
  // 10 or 30, and not 34.
  timers.advance(25);
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_EQ(fired[0], (std::pair<int, uint64_t>{1, 10}));
  EXPECT_EQ(fired[1], (std::pair<int, uint64_t>{2, 10})) << "equal due times fire in arming order";
  EXPECT_EQ(fired[2], (std::pair<int, uint64_t>{3, 30}));
  EXPECT_EQ(timers.nowMs(), 34u);
}

TEST(VirtualTimers, ACallbackMayArmTheNextTimerWithinTheSameAdvance) {
  plat::VirtualTimers timers;
  int count = 0;
  std::function<void(uint32_t)> rearm = [&](uint32_t) {
    ++count;
    timers.setOneShot(62, rearm);
  };
  timers.setOneShot(62, rearm);
  // Each firing arms the next from its own due time: 62, 124, 186, 248 and 310. The fifth falls
  // exactly on the end of the advance and still fires, leaving a sixth 62 ms away.
  timers.advance(62 * 5);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(timers.msUntilNextDue(), 62);
}

TEST(VirtualTimers, CancelledTimersDoNotFire) {
  plat::VirtualTimers timers;
  bool fired = false;
  uint32_t id = timers.setOneShot(5, [&](uint32_t) { fired = true; });
  EXPECT_NE(id, 0u);
  EXPECT_TRUE(timers.cancel(id));
  EXPECT_FALSE(timers.cancel(id));
  timers.advance(10);
  EXPECT_FALSE(fired);
  // With nothing armed the answer is -1, as 0 would mean a timer due now.
  EXPECT_EQ(timers.msUntilNextDue(), -1);
}

TEST(RealTimers, FireOnTheTimerThreadAndCancelWaitsForARunningCallback) {
  plat::RealTimers timers;
  std::atomic<int> fired{0};
  std::atomic<bool> otherThread{false};
  auto self = std::this_thread::get_id();
  timers.setOneShot(1, [&](uint32_t) {
    // Stored before the counter goes up, so whoever sees the count at 1 also sees this result.
    otherThread = std::this_thread::get_id() != self;
    ++fired;
  });
  // Bounded, so a timer that never fires fails the test instead of hanging it.
  for (int i = 0; i < 2000 && fired.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(fired.load(), 1);
  EXPECT_TRUE(otherThread.load());

  std::atomic<bool> inside{false}, done{false};
  uint32_t slow = timers.setOneShot(0, [&](uint32_t) {
    inside = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    done = true;
  });
  while (!inside.load()) std::this_thread::yield();
  // False because the callback has already begun. Cancel must still block until it ends, since a
  // caller may free what the callback uses straight afterwards.
  EXPECT_FALSE(timers.cancel(slow));
  EXPECT_TRUE(done.load()) << "cancel returned while the callback still ran";
}

class TimerWindow : public plat::Window {
 public:
  std::vector<uint32_t> ticks;

 protected:
  const plat::MessageMap* messageMap() const override {
    // Static, because the caller keeps using the table through the returned pointer after this
    // method has ended.
    static const plat::MessageMapEntry kEntries[] = {plat::on<&TimerWindow::OnTimer>(plat::msg::Timer)};
    static const plat::MessageMap kMap{nullptr, kEntries};
    return &kMap;
  }

 private:
  void OnTimer(uint32_t id, uint32_t) { ticks.push_back(id); }
};

TEST(WindowTimers, PostTimerMessagesEveryPeriodUntilKilled) {
  plat::HeadlessBackend backend;
  plat::System system(backend);
  TimerWindow w;
  ASSERT_TRUE(w.create(nullptr, {0, 0, 10, 10}, 0));
  ASSERT_TRUE(w.setTimer(112, 100));
  backend.virtualTimers()->advance(350);
  // The periods at 100, 200 and 300 have left three separate messages in the queue; the handler
  // runs only now.
  system.dispatchAll();
  EXPECT_EQ(w.ticks, (std::vector<uint32_t>{112, 112, 112}));
  EXPECT_TRUE(w.killTimer(112));
  backend.virtualTimers()->advance(500);
  system.dispatchAll();
  EXPECT_EQ(w.ticks.size(), 3u);
}

}  // namespace
