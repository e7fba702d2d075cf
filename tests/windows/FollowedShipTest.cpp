// The followed ship as the play screen shows it, in a campaign mission started as the front end
// starts it: the sea view keeps the ship in its middle on every heading, across the east-west
// seam and up to the north and south edges, and the radar's own view follows the same ship, so
// that its picture moves and a click in it steers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "base/VeyraMessage.h"
#include "frontend/GameWindows.h"
#include "graphics/Viewport.h"
#include "scene/MobileGraphicMgr.h"
#include "platform/Files.h"
#include "platform/Surface.h"
#include "platform/System.h"
#include "sim/CrewMobileObject.h"
#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "sim/World.h"
#include "tests/harness/CampaignFixture.h"
#include "tools/sample/SampleLand.h"
#include "windows/HighSeaWnd.h"
#include "windows/PlayScreenLayout.h"
#include "windows/RadarWnd.h"

namespace {

constexpr uint32_t kTickMs = CMainFrame::kTickDelayMs;
constexpr plat::Point kBriefingButton{567, 451};

struct AtSea : harness::CampaignFixture {
  CMobileObject* ship = nullptr;
  std::vector<plat::Message> orders;  // the heading orders that reached the frame

  void SetUp() override {
    CampaignFixture::SetUp();
    if (HasFatalFailure()) return;
    Play(1, 1);  // the first mission of a campaign
    if (HasFatalFailure()) return;
    h.Advance(4 * kTickMs);
    for (int page = 0; page < 2 && game.flow.state == kStateLoading; ++page) h.Click(kBriefingButton);
    ASSERT_EQ(game.flow.state, kStateSeaView);
    ship = game.PlayerMobile();
    ASSERT_NE(ship, nullptr);
    h.system().setDispatchObserver([this](const plat::Message& m) {
      if (m.id == REQ_NEW_HEADING) orders.push_back(m);
    });
  }
  void TearDown() override {
    h.system().setDispatchObserver(nullptr);
    CampaignFixture::TearDown();
  }

  WorldSize World() const { return game.Sim().worldSize; }
  // The mission's world made open sea of the same size, with no other ship and nothing to win
  // or lose, so that the player's ship can sail anywhere for as long as a case takes.
  void OpenSea() {
    const auto bytes = sample::EncodeLandSection(sample::SampleLand::Sea(
        static_cast<uint32_t>(World().width / CLand::kTileSize), static_cast<uint32_t>(World().height / CLand::kTileSize)));
    plat::ByteReader in(bytes);
    std::string error;
    ASSERT_TRUE(game.Land()->Load(in, error, false, nullptr)) << error;
    game.Mission()->winList.clear();
    game.Mission()->loseList.clear();
    game.Mission()->AddWinObjective(CMission::kShipGone, ship->GetId(), 0);  // never while it sails
    for (uint32_t id = 0; id < game.Mobiles()->GetIdCount(); ++id) {
      CMobileObject* other = game.Mobiles()->GetMobile(id);
      if (other != nullptr && other != ship) other->Destroy(0);
    }
    h.Advance(2 * kTickMs);
  }
  // Under full sail on a heading, with the wind behind it.
  void Sail(double heading) {
    if (CMobileWithSails* sailing = ship->AsSailingShip()) sailing->GetSails().SetSailSetting(1.0);
    ship->GetCrew()->SetHelmOrder(heading, 0, true);
    game.World()->windDirection = static_cast<int32_t>(heading / 22.5 + 0.5) % kCompassPoints;
  }
  // The ship's 144 x 144 box where the sea view draws it; false when it is not on the view.
  bool DrawnBox(plat::Rect& box) {
    plat::Point source;
    const IntPoint origin = h.windows().SeaView()->ViewOrigin();
    return CMobileGraphicMgr::PlaceBox(ship->GetPosition(), {origin.x, origin.y}, SeaViewRect, source, box,
                                       game.MainViewport()->WrapWidth());
  }
  // The radar's square on the screen, row by row.
  std::vector<uint16_t> RadarSquare() {
    const plat::Surface& screen = h.Screen();
    std::vector<uint16_t> square;
    for (int32_t y = 0; y < RadarRect.height(); ++y)
      for (int32_t x = 0; x < RadarRect.width(); ++x) square.push_back(screen.pixel(x, y));
    return square;
  }
};

TEST_F(AtSea, TheSeaViewKeepsTheShipInItsMiddleOnEveryHeadingAcrossTheSeamAndAtTheEdges) {
  OpenSea();
  const int32_t w = World().width, ht = World().height;
  struct Case {
    double heading;
    IntPoint start;
    bool seam, north, south;  // what the run must meet
  } cases[] = {
      {0.0, {w - 200, 400}, false, true, false},     {45.0, {w - 200, 400}, true, true, false},
      {90.0, {w - 300, ht / 2}, true, false, false}, {135.0, {w - 200, ht - 400}, true, false, true},
      {180.0, {w - 200, ht - 400}, false, false, true}, {225.0, {200, ht - 400}, true, false, true},
      {270.0, {300, ht / 2}, true, false, false},    {315.0, {200, 400}, true, true, false},
  };
  // The middle half of the sea view.
  const plat::Point middle{SeaViewRect.left + SeaViewRect.width() / 2, SeaViewRect.top + SeaViewRect.height() / 2};
  const int32_t reachX = SeaViewRect.width() / 4, reachY = SeaViewRect.height() / 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "heading " << c.heading);
    ship->SetPosition(c.start);
    ship->SetHeading(c.heading);
    Sail(c.heading);
    bool crossed = false, north = false, south = false;
    IntPoint last = ship->GetPosition();
    for (int tick = 0; tick < 3000; ++tick) {
      h.Advance(kTickMs);
      ASSERT_EQ(game.flow.state, kStateSeaView);
      const IntPoint at = ship->GetPosition();
      crossed = crossed || std::abs(at.x - last.x) > w / 2;
      north = north || at.y < 100;
      south = south || at.y > ht - 100;
      last = at;
      ASSERT_GE(at.y, 0) << "tick " << tick;
      ASSERT_LE(at.y, ht) << "tick " << tick;
      plat::Rect box;
      ASSERT_TRUE(DrawnBox(box)) << "tick " << tick << " at " << at.x << "," << at.y;
      ASSERT_EQ(box.width(), CMobileGraphicMgr::kBox) << "the whole ship on the view, tick " << tick;
      ASSERT_EQ(box.height(), CMobileGraphicMgr::kBox) << "tick " << tick;
      const plat::Point centre{box.left + box.width() / 2, box.top + box.height() / 2};
      ASSERT_LE(std::abs(centre.x - middle.x), reachX) << "tick " << tick << " at " << at.x << "," << at.y;
      ASSERT_LE(std::abs(centre.y - middle.y), reachY) << "tick " << tick << " at " << at.x << "," << at.y;
    }
    EXPECT_EQ(crossed, c.seam) << "the run crosses the seam";
    EXPECT_EQ(north, c.north) << "the run reaches the north edge";
    EXPECT_EQ(south, c.south) << "the run reaches the south edge";
  }
}

TEST_F(AtSea, TheRadarsViewFollowsTheShipAndItsPictureMoves) {
  CViewport& radar = h.windows().Radar()->view;
  EXPECT_TRUE(radar.Enabled()) << "set up with the player's ship, as the main view";
  EXPECT_EQ(radar.TrackedId(), ship->GetId());
  EXPECT_EQ(radar.Followed().x, ship->GetPosition().x);
  EXPECT_EQ(radar.Followed().y, ship->GetPosition().y);
  // The mission starts in open ocean: off an island's coast, land shows under the radar.
  ASSERT_TRUE(harness::BringPlayerOffFirstPortIsland(game));
  h.Advance(kTickMs);
  const std::vector<uint16_t> before = RadarSquare();
  const plat::Rect seenBefore = radar.ViewRect();
  Sail(270.0);  // west along the island's south coast
  for (int tick = 0; tick < 160; ++tick) {
    h.Advance(kTickMs);
    ASSERT_EQ(radar.Followed().x, ship->GetPosition().x) << "tick " << tick;
    ASSERT_EQ(radar.Followed().y, ship->GetPosition().y) << "tick " << tick;
  }
  EXPECT_NE(radar.ViewRect(), seenBefore);
  const std::vector<uint16_t> after = RadarSquare();
  uint32_t changed = 0;
  for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
  EXPECT_GT(changed, 100u) << "the land moved under the radar";
}

TEST_F(AtSea, AClickInTheRadarSendsTheHeadingOrderThatTurnsTheShip) {
  ship->SetHeading(90.0);
  ship->GetCrew()->SetHelmOrder(90.0, 0, true);
  h.Advance(kTickMs);
  orders.clear();
  h.Click({RadarRect.width() / 2, 20});  // due north of the ship
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].w, static_cast<uint32_t>(ship->GetId()) << 16);
  EXPECT_EQ(orders[0].l & 0x1FF, 0u) << "bearing 0";
  EXPECT_NE(orders[0].l & 0x200, 0u) << "north from east is the turn to port";
  h.Advance(kTickMs);
  EXPECT_EQ(ship->GetCrew()->GetOrderedHeading(), 0.0) << "the order reached the crew in the tick";
}

}  // namespace
