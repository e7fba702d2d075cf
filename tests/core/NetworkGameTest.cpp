// Whole programs playing one network game: two and six peers, each its own game, frame and
// headless backend on a thread of its own, meet over the in-process network through the front
// end's network screens, driven by clicks and keys through each one's event queue (game list,
// name, ship, nation, map and rules, lobby, launch), and play the map to its time limit in
// lock-step: every peer runs the same ticks to the last with the same checksums.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "graphics/Viewport.h"
#include "scene/MobileGraphicMgr.h"
#include "sim/MobileObject.h"
#include "frontend/GameMenuWnd.h"
#include "frontend/GameWindows.h"
#include "net/NetHandler.h"
#include "net/NetRouterFactory.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "platform/System.h"
#include "platform/headless/LoopbackNetwork.h"
#include "tests/harness/GameHarness.h"

namespace {

// Runs tasks one at a time on a thread of its own, for the life of the object.
class PeerThread {
 public:
  PeerThread() : thread_([this] { Run(); }) {}
  ~PeerThread() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  PeerThread(const PeerThread&) = delete;
  PeerThread& operator=(const PeerThread&) = delete;

  void Post(std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
      ++pending_;
    }
    wake_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return pending_ == 0; });
  }

 private:
  void Run() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
      {
        std::lock_guard lock(mutex_);
        --pending_;
      }
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<std::function<void()>> tasks_;
  size_t pending_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

// Where the screens' buttons are, as a player points at them.
constexpr plat::Point kMultiplayer{400, 280};
constexpr plat::Point kNameBox{200, 90};
constexpr plat::Point kFindGame{300, 170};
constexpr plat::Point kFirstGame{200, 195};
constexpr plat::Point kCreate{300, 450};
constexpr plat::Point kJoin{550, 450};
constexpr plat::Point kShips[] = {{250, 200}, {380, 200}, {500, 200}, {250, 370}, {350, 370}, {440, 370}, {540, 370}};
constexpr plat::Point kNations[] = {{290, 170}, {440, 170}, {580, 170}, {290, 360}, {440, 360}, {580, 360}};
constexpr plat::Point kNextMap{608, 283};
constexpr plat::Point kMoreShips{256, 394};
constexpr plat::Point kLongerTime{256, 414};
constexpr plat::Point kHost{550, 450};
constexpr plat::Point kLaunch{550, 450};

struct Peer {
  PeerThread thread;
  std::unique_ptr<harness::GameHarness> h;
  // The checksum of each tick as this peer completed it.
  std::map<uint32_t, uint32_t> checksums;

  CGame& game() { return h->game(); }
  CGameMenuWnd* menu() { return h->windows().FrontEndWindow(); }
  uint32_t ticks() { return game().Mission() != nullptr ? game().Mission()->tickCounter : 0; }
  // Moves the pointer onto the point, then clicks there, as a player does.
  void Click(plat::Point p) {
    h->system().inputMouseMove(p);
    h->Pump();
    h->Click(p);
  }
  // Clears the name box ("Captain " at first), then types the text and Enter.
  void Type(const std::string& text) {
    for (int i = 0; i < 8; ++i) h->PressKey(plat::vk::Back);
    for (char c : text) h->PressKey(static_cast<uint32_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    h->PressKey(plat::vk::Return);
  }
};

class NetworkGame : public ::testing::Test {
 protected:
  void TearDown() override {
    // Each program ends on its own thread, as it began.
    for (auto& p : peers_) p->thread.Post([&p] {
        if (p->h != nullptr) p->h->game().DestroyWorld();
        p->h.reset();
      });
    for (auto& p : peers_) p->thread.Wait();
    peers_.clear();
  }

  // Starts n programs with the multiplayer entry, one after another (each points the user's
  // folders at its own), each on its thread, at the front end.
  void StartPeers(size_t n) {
    for (size_t i = 0; i < n; ++i) {
      peers_.push_back(std::make_unique<Peer>());
      Peer& p = *peers_.back();
      p.thread.Post([&] {
        p.h = std::make_unique<harness::GameHarness>(harness::GameHarness::Options{.network = &transport_});
        // The sound manager is the process's, one device for one program: the peers play
        // silent, as a game without a sound device does.
        p.h->backend().headlessAudio().setAvailable(false);
        const std::string text = "Multiplayer start (1 = yes)\r\n1\r\n";
        ASSERT_TRUE(plat::writeFileAtomic(p.h->baggageFolder() + "/Editor Files/Multiplayer.dat",
                                          std::vector<uint8_t>(text.begin(), text.end())));
        ASSERT_TRUE(p.h->Start());
        p.h->Advance(5000);  // the splash, then the front end
      });
      p.thread.Wait();
      ASSERT_NE(p.menu(), nullptr);
    }
  }

  // Runs a task on every peer's thread at once and waits for all.
  void OnEach(const std::function<void(Peer&, size_t)>& task) {
    for (size_t i = 0; i < peers_.size(); ++i) peers_[i]->thread.Post([&, i] { task(*peers_[i], i); });
    for (auto& p : peers_) p->thread.Wait();
  }
  void On(size_t i, const std::function<void(Peer&)>& task) {
    peers_[i]->thread.Post([&, i] { task(*peers_[i]); });
    peers_[i]->thread.Wait();
  }

  // Pump periods on every peer's clock together, until the test holds for all; false when it
  // never did within `most`.
  bool RunUntil(const std::function<bool(Peer&)>& test, uint32_t most) {
    for (uint32_t round = 0; round < most; ++round) {
      bool all = true;
      OnEach([&](Peer& p, size_t) {
        const uint32_t before = p.ticks();
        p.h->Advance(CNetHandler::kPumpMs);
        if (p.game().Mission() != nullptr && p.ticks() != before) p.checksums[p.ticks()] = p.game().ComputeStateChecksum();
      });
      for (auto& p : peers_) all = all && test(*p);
      if (all) return true;
    }
    return false;
  }

  // The whole game through the screens: the host sets the number of ships to the peers' count,
  // the next map and the short time limit; the others find it, join, choose, and launch.
  void PlayThroughTheScreens(size_t n) {
    StartPeers(n);
    OnEach([](Peer& p, size_t i) {
      p.Click(kMultiplayer);
      EXPECT_EQ(p.menu()->screen, CGameMenuWnd::kNetworkGameListScreen);
      p.Click(kNameBox);
      p.Type("Captain" + std::to_string(i));
      EXPECT_EQ(p.game().settings.captainName, "captain" + std::to_string(i));
    });
    On(0, [&](Peer& p) {
      p.Click(kCreate);
      p.Click(kShips[0]);
      p.Click(kNations[0]);
      ASSERT_EQ(p.menu()->screen, CGameMenuWnd::kHostScreen);
      for (size_t k = 2; k < n; ++k) p.Click(kMoreShips);
      p.Click(kNextMap);
      p.Click(kLongerTime);
      EXPECT_EQ(p.game().session.playerCount, n);
      EXPECT_EQ(p.game().session.mapNumber, 2);
      EXPECT_EQ(p.game().session.timeLimit, 1);
      p.Click(kHost);
      ASSERT_EQ(p.menu()->screen, CGameMenuWnd::kLobbyScreen);
    });
    for (size_t i = 1; i < n; ++i) {
      On(i, [&](Peer& p) {
        p.Click(kFindGame);
        ASSERT_EQ(p.menu()->ListedSessions().size(), 1u);
        p.Click(kFirstGame);
        p.Click(kJoin);
        ASSERT_EQ(p.menu()->screen, CGameMenuWnd::kShipScreen);
        p.Click(kShips[3 + i % 4]);
        p.Click(kNations[i % 6]);
        ASSERT_EQ(p.menu()->screen, CGameMenuWnd::kLobbyScreen);
      });
      if (HasFatalFailure()) return;
    }
    // Everybody meets in the lobby: each peer's slots hold every captain and his choice.
    ASSERT_TRUE(RunUntil(
        [&](Peer& p) {
          for (uint32_t s = 0; s < n; ++s)
            if (p.game().players.slots[s].inUse == 0 || p.game().players.slots[s].playerInfo == 0xFF) return false;
          return true;
        },
        400));
    On(0, [&](Peer& p) {
      EXPECT_EQ(p.game().players.slots[1].name, "captain1") << "the host names who joined";
      p.Click(kLaunch);
      EXPECT_EQ(p.menu()->StatusText(), "Still waiting for all other players to launch");
    });
    for (size_t i = 1; i < n; ++i) On(i, [](Peer& p) { p.Click(kLaunch); });
    ASSERT_TRUE(RunUntil(
        [&](Peer& p) {
          if (&p != peers_[0].get()) return true;
          for (uint32_t s = 1; s < n; ++s)
            if (p.game().players.slots[s].status != 1) return false;
          return true;
        },
        400));
    On(0, [](Peer& p) {
      // The lobby's player panel, drawn anew every eighth frame, shows every captain launched.
      for (int i = 0; i < 100 && !p.menu()->AllLaunched(); ++i) p.h->Advance(CNetHandler::kPumpMs);
      ASSERT_TRUE(p.menu()->AllLaunched());
      p.Click(kLaunch);
      EXPECT_EQ(p.menu(), nullptr) << "launched";
    });
    // The mission loads everywhere and the host's ticks start.
    ASSERT_TRUE(RunUntil([](Peer& p) { return p.ticks() > 0; }, 2000))
        << peers_[0]->game().flow.state << " " << peers_[1]->game().flow.state << " " << (peers_[0]->game().Mission() != nullptr)
        << (peers_[1]->game().Mission() != nullptr) << " " << peers_[0]->game().players.slots[0].status << " "
        << peers_[0]->game().players.slots[1].status << " " << peers_[0]->h->routers().Handler()->IsTicking();
  }

  plat::LoopbackNetwork network_;
  plat::LoopbackTransport transport_{network_};
  std::vector<std::unique_ptr<Peer>> peers_;
};

void ExpectLockStepToTheEnd(std::vector<std::unique_ptr<Peer>>& peers, CNetHandler* host) {
  const uint32_t last = peers[0]->ticks();
  EXPECT_EQ(last, CMission::kTicksPerTimeLimitUnit + 1) << "the short time limit ends the map after its last tick";
  for (auto& p : peers) {
    EXPECT_EQ(p->ticks(), last);
    EXPECT_EQ(p->game().flow.state, kStateMissionOver);
    EXPECT_EQ(p->checksums.count(last), 1u);
    size_t common = 0;
    for (const auto& [tick, sum] : p->checksums) {
      auto it = peers[0]->checksums.find(tick);
      if (it == peers[0]->checksums.end()) continue;
      ++common;
      ASSERT_EQ(sum, it->second) << "tick " << tick;
    }
    EXPECT_GT(common, last / 2) << "most ticks compared";
  }
  EXPECT_NE(peers[0]->checksums.begin()->second, peers[0]->checksums.rbegin()->second) << "the game moved";
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->Controller(), nullptr);
  EXPECT_EQ(host->Controller()->outOfSyncText(), "") << "every report agreed";
}

TEST_F(NetworkGame, TwoPeersMeetThroughTheScreensAndPlayAMapToItsEndInLockStep) {
  PlayThroughTheScreens(2);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntil([](Peer& p) { return p.game().flow.state == kStateMissionOver; }, 8 * CMission::kTicksPerTimeLimitUnit))
      << peers_[0]->ticks() << " " << peers_[1]->ticks() << " states " << peers_[0]->game().flow.state << " "
      << peers_[1]->game().flow.state;
  CNetHandler* host = nullptr;
  On(0, [&](Peer& p) { host = p.h->routers().Handler(); });
  ExpectLockStepToTheEnd(peers_, host);
}

TEST_F(NetworkGame, SixPeersMeetThroughTheScreensAndPlayAMapToItsEndInLockStep) {
  PlayThroughTheScreens(6);
  if (HasFatalFailure()) return;
  for (uint32_t s = 0; s < 6; ++s) EXPECT_EQ(peers_[3]->game().players.slots[s].mobileId, s) << "player i sails mobile i";
  ASSERT_TRUE(RunUntil([](Peer& p) { return p.game().flow.state == kStateMissionOver; }, 8 * CMission::kTicksPerTimeLimitUnit))
      << peers_[0]->ticks() << " " << peers_[5]->ticks();
  CNetHandler* host = nullptr;
  On(0, [&](Peer& p) { host = p.h->routers().Handler(); });
  ExpectLockStepToTheEnd(peers_, host);
}

}  // namespace

// Each peer's view follows its own ship, and the ships near it have images: a network game's
// mobiles are not keyed by distance in the simulation, so the images measure it themselves.
TEST_F(NetworkGame, EachPeersViewFollowsItsOwnShipAndDrawsIt) {
  PlayThroughTheScreens(2);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntil([](Peer& p) { return p.ticks() > 20; }, 2000));
  OnEach([](Peer& p, size_t i) {
    SCOPED_TRACE(i);
    CGame& game = p.game();
    CMobileObject* own = game.PlayerMobile();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetId(), game.players.slots[i].mobileId);
    ASSERT_NE(game.MainViewport(), nullptr);
    EXPECT_EQ(game.MainViewport()->TrackedId(), own->GetId());
    ASSERT_NE(game.MobileGraphics(), nullptr);
    EXPECT_NE(game.MobileGraphics()->FindImage(own), nullptr) << "the player's own ship is drawn";
  });
}
