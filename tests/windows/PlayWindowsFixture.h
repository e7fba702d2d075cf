// A started program at sea with the player's ship, its radar and chart windows, a frame image,
// and a record of the game messages that reach the frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Game.h"
#include "base/VeyraMessage.h"
#include "frontend/GameWindows.h"
#include "graphics/Dib.h"
#include "platform/BmpFile.h"
#include "platform/System.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "tests/harness/GameHarness.h"
#include "windows/RadarWnd.h"
#include "windows/WorldWnd.h"

namespace playtest {

struct PlayWindows : ::testing::Test {
  harness::GameHarness h;
  CGame& game = h.game();
  CMobileShip* ship = nullptr;
  CRadarWnd* radar = nullptr;
  CWorldWnd* chart = nullptr;
  CDib frame;
  std::vector<plat::Message> posted;  // game messages of the recorded types, in order
  std::vector<uint32_t> recorded = {REQ_NEW_HEADING, PAUSE_GAME, RESUME_GAME, ABANDON_SHIP};

  void SetUp() override {
    ship = harness::StartGameWithPlayerShip(h, {4000, 4000}, true);
    ASSERT_NE(ship, nullptr);
    radar = h.windows().Radar();
    chart = h.windows().Chart();
    ASSERT_NE(radar, nullptr);
    ASSERT_NE(chart, nullptr);
    ship->SetHeading(10.0);
    for (CViewport* view : {&radar->view, game.MainViewport(), &chart->ChartViewport()}) {
      view->SetTrackedId(ship->GetId());
      view->SetPosition(ship->GetPosition());
    }
    h.process().ticking = 1;
    ASSERT_TRUE(frame.Create(640, 480));
    h.system().setDispatchObserver([this](const plat::Message& m) {
      for (uint32_t id : recorded)
        if (m.id == id) posted.push_back(m);
    });
  }
  void TearDown() override {
    h.system().setDispatchObserver(nullptr);
    h.process().ticking = 0;
  }

  uint32_t First() const { return static_cast<uint32_t>(ship->GetId()) << 16; }
  void Show(PlayWindowsUi::PlayWindow window) { h.windows().ShowPlayWindow(window, true); }
  // A click through the platform's input, handled by the window under it.
  void Click(plat::Point at, int button = 0) { h.Click(at, button); }
  void Save(const std::string& name) {
    const std::string path = harness::MakeTempFolder("frames") + "/" + name;
    EXPECT_TRUE(plat::writeBmp24(path, frame.view())) << path;
  }
};

}  // namespace playtest
