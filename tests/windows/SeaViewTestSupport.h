// Helpers of the sea view's tests: the whole program with a game at sea whose view follows the
// player's ship, the sea view shown over it, the game messages it sends, and frames to draw into.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/HudToolTip.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "base/VeyraMessage.h"
#include "frontend/GameWindows.h"
#include "graphics/Dib.h"
#include "graphics/Viewport.h"
#include "platform/System.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "platform/Files.h"
#include "tools/sample/SampleLand.h"
#include "tests/core/RecordingGameUi.h"
#include "tests/harness/GameHarness.h"
#include "windows/HighSeaWnd.h"
#include "windows/PlayScreenLayout.h"

namespace seaviewtest {

// A game message as the frame received it.
struct Posted {
  uint32_t type;
  uint32_t first;
  uint32_t second;
  friend bool operator==(const Posted&, const Posted&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Posted& p) {
  return out << std::hex << "{0x" << p.type << ", 0x" << p.first << ", 0x" << p.second << "}" << std::dec;
}

// The program started, a single-player mission running on open sea with the player's 38-gunner
// at (2000, 2000), the main view 512 x 480 on it with the ship in its middle, the game ticking,
// and the sea view shown, set up for the ship and loaded with the sample pictures. The program's
// clock does not move unless a test moves it, so no tick runs by itself.
struct SeaViewGame : ::testing::Test {
  static constexpr IntPoint kShipAt{2000, 2000};

  coretest::RecordingGameUi ui;
  harness::GameHarness h{{.ui = ui.Ui()}};
  CGame& game = h.game();
  CMobileShip* ship = nullptr;
  CHighSeaWnd* view = nullptr;
  std::vector<Posted> posted;

  void SetUp() override {
    ship = harness::StartGameWithPlayerShip(h, kShipAt, true);
    ASSERT_NE(ship, nullptr);
    game.DestroyFrontEnd();
    h.process().ticking = 1;
    CViewport& main = *game.MainViewport();
    main.SetSize(512, 480, 1);
    main.Follow(ship->GetId());
    main.SetPosition(ship->GetPosition());
    view = ui.Real().SeaView();
    ASSERT_NE(view, nullptr);
    ui.Real().ShowPlayWindow(PlayWindowsUi::PlayWindow::SeaView, true);
    ASSERT_TRUE(view->isVisible());
    ASSERT_TRUE(view->SetUpForMission(ship->GetClassCode()));
    h.system().setDispatchObserver([this](const plat::Message& m) {
      if (m.id >= REQ_NEW_FURLING && m.id <= RESUME_GAME) posted.push_back({m.id, m.w, m.l});
    });
  }
  void TearDown() override { h.system().setDispatchObserver(nullptr); }

  CViewport& Main() { return *game.MainViewport(); }
  IntPoint Origin() { return {Main().WholeRect().left, Main().WholeRect().top}; }
  // The play-screen point over a world point, and the other way.
  plat::Point ScreenOf(IntPoint world) { return {world.x - Origin().x + SeaViewRect.left, world.y - Origin().y}; }
  IntPoint WorldOf(plat::Point screen) { return {screen.x - SeaViewRect.left + Origin().x, screen.y + Origin().y}; }
  uint32_t ShipWord() const { return static_cast<uint32_t>(ship->GetId()) << 16; }

  // Another ship of a class, or a plain mobile, awake, in the active set.
  CMobileShip* AddShip(int32_t classCode, IntPoint at, int32_t nation = 1) {
    return Wake(new CMobileShip("Captain Other", "Gannet", game.Mobiles()->NewId(), classCode, 1, 2, true, nation), at);
  }
  CMobileObject* AddMobile(int32_t classCode, IntPoint at) {
    return Wake(new CMobileObject(game.Mobiles()->NewId(), classCode, 1, 1, true), at);
  }
  template <class T>
  T* Wake(T* mobile, IntPoint at) {
    mobile->SetPosition(at);
    EXPECT_TRUE(game.Mobiles()->AddMobile(mobile));
    EXPECT_TRUE(mobile->SetActiveByDistance(0));
    mobile->SetFlags(mobileflag::kAlwaysAwake);
    EXPECT_TRUE(game.Mobiles()->RebuildActiveSet());
    return mobile;
  }

  // The mouse through the platform's input: a button pressed and let go at a screen point, a
  // move, a button held.
  void Click(plat::Point at, int button = 0) { h.Click(at, button); }
  void ControlClick(plat::Point at) {
    h.system().inputKey(plat::vk::Control, true);
    h.Click(at);
    h.system().inputKey(plat::vk::Control, false);
    h.Pump();
  }
  void Move(plat::Point at) {
    h.system().inputMouseMove(at);
    h.Pump();
  }
  void Press(plat::Point at) {
    h.system().inputMouseButton(0, true, at);
    h.Pump();
  }
  void Release(plat::Point at) {
    h.system().inputMouseButton(0, false, at);
    h.Pump();
  }
};


// A frame image as the game's back buffer is: 640 x 480, bottom-up, with its memory context.
inline void MakeFrame(CDib& frame, uint16_t colour, uint32_t width = 640, int32_t height = 480) {
  ASSERT_TRUE(frame.Create(width, height));
  ASSERT_TRUE(frame.SelectIntoMemoryDC());
  for (uint32_t y = 0; y < frame.rows(); ++y)
    for (uint32_t x = 0; x < frame.width(); ++x)
      *frame.GetPixelAddress(static_cast<int32_t>(x), static_cast<int32_t>(y)) = colour;
}

inline uint16_t At(const CDib& frame, int32_t x, int32_t y) { return *frame.GetPixelAddress(x, y); }

// How many pixels of a block of the frame differ from a colour.
inline int CountNot(const CDib& frame, plat::Rect r, uint16_t colour) {
  int n = 0;
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x)
      if (At(frame, x, y) != colour) ++n;
  return n;
}

// How many pixels of a block of the frame have a colour.
inline int Count(const CDib& frame, plat::Rect r, uint16_t colour) {
  int n = 0;
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x)
      if (At(frame, x, y) == colour) ++n;
  return n;
}

// The game at sea with a frame of open water to draw the sea view into, and the sample pictures
// to compare what it drew with.
constexpr uint16_t kWater = plat::rgb565(40, 80, 160);

struct SeaViewFrames : SeaViewGame {
  CDib frame;
  HudToolTip tip;
  std::vector<std::unique_ptr<CDib>> loaded;

  void SetUp() override {
    SeaViewGame::SetUp();
    MakeFrame(frame, kWater);
  }
  void DrawFrame() { ui.Real().DrawSeaView(frame, Main(), nullptr, tip); }
  const CDib& Picture(const std::string& member) {
    loaded.push_back(std::make_unique<CDib>());
    EXPECT_TRUE(loaded.back()->LoadFromBaggage(game.DataFolder() + member, false)) << member;
    return *loaded.back();
  }
  // Whether a block of the picture's unkeyed pixels stands in the frame with its top-left
  // corner at a point (the whole picture by default).
  bool Shows(const CDib& picture, plat::Point at, plat::Rect part = {}) {
    if (part.empty()) part = {0, 0, static_cast<int32_t>(picture.width()), static_cast<int32_t>(picture.rows())};
    int seen = 0;
    for (int32_t y = part.top; y < part.bottom; ++y)
      for (int32_t x = part.left; x < part.right; ++x) {
        const uint16_t p = At(picture, x, y);
        if (p == kColourKey) continue;
        if (At(frame, at.x + x - part.left, at.y + y - part.top) != p) return false;
        ++seen;
      }
    return seen > 0;
  }
};

// Open sea with one port of a nation code: its one building at a tile, its harbour the tile
// south-east of it. False, with the loader's reason, when the game refuses the land.
inline bool LoadOnePortLand(CGame& game, const std::string& name, uint16_t column, uint16_t row, uint8_t nationCode,
                            std::string& error) {
  sample::SampleLand land = sample::SampleLand::Sea(64, 64);
  land.At(column + 1, row + 1) = sample::landcode::Harbour(2, 1, 2);
  land.At(column, row) = sample::landcode::Building(4, 1, 0);
  sample::SamplePort port;
  port.name = name;
  port.harbourColumn = static_cast<uint16_t>(column + 1);
  port.harbourRow = static_cast<uint16_t>(row + 1);
  port.nationCode = nationCode;
  port.buildings = {{column, row}};
  land.ports.push_back(port);
  const std::vector<uint8_t> bytes = sample::EncodeLandSection(land);
  plat::ByteReader in(bytes);
  return game.LoadLandSection(in, error);
}

}  // namespace seaviewtest
