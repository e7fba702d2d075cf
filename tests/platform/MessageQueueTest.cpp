// The message queue: order, peeking, quit and synthesised paints, posts from other threads.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/System.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// Drives one System over a headless backend and checks what its message queue hands back. Messages
// enter through a window's post, System::post from several threads, or postQuit; peek shows the
// next one without removing it, get removes it, and dispatch carries it to its window. Each test
// gets a fresh backend and system from the fixture.
class Recorder : public plat::Window {
 public:
  std::vector<uint32_t> seen;
  intptr_t windowProc(uint32_t id, uint32_t w, uint32_t l) override {
    seen.push_back(id);
    return plat::Window::windowProc(id, w, l);
  }
};

struct QueueFixture : ::testing::Test {
  // Declared before the system, which takes it in its constructor. Members are destroyed in
  // reverse order, so the system also goes before the backend it uses.
  plat::HeadlessBackend backend;
  plat::System system{backend};
};

TEST_F(QueueFixture, PostedMessagesComeOutInOrderAndPeekLeavesThem) {
  Recorder w;
  ASSERT_TRUE(w.create(nullptr, {0, 0, 10, 10}, 0));
  for (uint32_t i = 0; i < 5; ++i) w.post(0x8001 + i, i, i * 2);
  plat::Message m;
  ASSERT_TRUE(system.peek(m));
  EXPECT_EQ(m.id, 0x8001u);
  ASSERT_TRUE(system.peek(m));
  EXPECT_EQ(m.id, 0x8001u) << "peek must not remove";
  for (uint32_t i = 0; i < 5; ++i) {
    ASSERT_TRUE(system.get(m));
    EXPECT_EQ(m.id, 0x8001 + i);
    EXPECT_EQ(m.w, i);
    EXPECT_EQ(m.l, i * 2);
  }
  EXPECT_FALSE(system.get(m));
}

TEST_F(QueueFixture, QuitWaitsBehindPostedMessagesAndPaintComesLast) {
  Recorder w;
  ASSERT_TRUE(w.create(nullptr, {0, 0, 10, 10}, plat::style::Visible));
  w.invalidate();
  // The calls are made in the reverse of the expected order: paint is asked for first, quit second
  // and 0x8005 last, yet get returns 0x8005, then quit, then paint.
  system.postQuit(3);
  w.post(0x8005);
  plat::Message m;
  ASSERT_TRUE(system.get(m));
  EXPECT_EQ(m.id, 0x8005u);
  ASSERT_TRUE(system.get(m));
  EXPECT_EQ(m.id, plat::msg::Quit);
  EXPECT_EQ(m.w, 3u);
  ASSERT_TRUE(system.get(m));
  EXPECT_EQ(m.id, plat::msg::Paint);
  system.dispatch(m);
  EXPECT_FALSE(system.get(m)) << "a dispatched paint validates the window";
}

TEST_F(QueueFixture, PostsFromManyThreadsKeepEachThreadsOrder) {
  Recorder w;
  ASSERT_TRUE(w.create(nullptr, {0, 0, 10, 10}, 0));
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // The id names the thread and w counts its posts, so the tenth post of thread 2 is id 0x8002
      // with w 9.
      for (int i = 0; i < kEach; ++i) system.post({w.handle(), 0x8000u + static_cast<uint32_t>(t), static_cast<uint32_t>(i), 0});
    });
  for (auto& t : threads) t.join();
  std::vector<int> next(kThreads, 0);
  plat::Message m;
  int total = 0;
  while (system.get(m)) {
    int t = static_cast<int>(m.id - 0x8000);
    // Threads may interleave freely, but within one thread a swapped, repeated or missing number
    // breaks the count.
    EXPECT_EQ(static_cast<int>(m.w), next[t]++);
    ++total;
  }
  EXPECT_EQ(total, kThreads * kEach);
}

TEST_F(QueueFixture, MessagesForDestroyedWindowsAreDropped) {
  auto w = std::make_unique<Recorder>();
  ASSERT_TRUE(w->create(nullptr, {0, 0, 10, 10}, 0));
  w->post(0x8001);
  w.reset();
  plat::Message m;
  // The message outlives its window in the queue: get still returns it, and dispatch is where it
  // is dropped, with result 0.
  ASSERT_TRUE(system.get(m));
  EXPECT_EQ(system.dispatch(m), 0);
}

TEST_F(QueueFixture, IdleStartingMessagesSkipStillMouseMovesAndPaints) {
  plat::Message move{1, plat::msg::MouseMove, 0, plat::packPoint({5, 5})};
  EXPECT_TRUE(system.isIdleStartingMessage(move));
  EXPECT_FALSE(system.isIdleStartingMessage(move)) << "the mouse did not move";
  // One pixel to the right is enough to count as movement.
  move.l = plat::packPoint({6, 5});
  EXPECT_TRUE(system.isIdleStartingMessage(move));
  EXPECT_FALSE(system.isIdleStartingMessage({1, plat::msg::Paint, 0, 0}));
  EXPECT_FALSE(system.isIdleStartingMessage({1, plat::msg::SysTimer, 0, 0}));
  EXPECT_TRUE(system.isIdleStartingMessage({1, 0x8001, 0, 0}));
}

}  // namespace
