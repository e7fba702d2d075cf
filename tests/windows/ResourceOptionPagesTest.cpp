// The resource panel's chart menu and options pages through the event queue: the chart's
// switches change what the chart draws, the port filters by nation and by the world's relations,
// the briefing, the options page's thirteen options and three volumes (kept across a restart),
// Enter opening the page, and pictures of both pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Baggage.h"
#include "core/Mission.h"
#include "core/VeyraApp.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "platform/Settings.h"
#include "resources/Resources.h"
#include "sim/Land.h"
#include "sim/World.h"
#include "tests/windows/PlayWindowsFixture.h"
#include "tools/sample/SampleLand.h"
#include "windows/PlayScreenLayout.h"
#include "windows/ResourceWnd.h"

namespace {

using namespace resource;

struct OptionPages : playtest::PlayWindows {
  CResourceWnd* panel = nullptr;

  void SetUp() override {
    playtest::PlayWindows::SetUp();
    game.DestroyFrontEnd();
    game.SetPlayerShipPointers(ship, ship, ship);
    panel = h.windows().Resource();
    ASSERT_NE(panel, nullptr);
    // A sea wide enough for the chart, the ship in its middle.
    const std::vector<uint8_t> section = sample::EncodeLandSection(sample::SampleLand::Sea(1024, 768));
    plat::ByteReader in(section);
    std::string error;
    ASSERT_TRUE(game.Land()->Load(in, error, false, nullptr)) << error;
    game.Sim().worldSize = {game.Land()->GetWorldWidth(), game.Land()->GetWorldHeight()};
    ship->SetPosition({game.Land()->GetWorldWidth() / 2, game.Land()->GetWorldHeight() / 2});
    ASSERT_TRUE(game.Mobiles()->RebuildActiveSet());
    for (CViewport* view : {&radar->view, game.MainViewport(), &chart->ChartViewport()})
      view->SetPosition(ship->GetPosition());
  }
  // The running mission becomes the Anglish campaign's first, whose briefing the chart reads.
  void MakeFirstAnglishMission() {
    CMission* mission = game.Mission();
    ASSERT_NE(mission, nullptr);
    mission->campaignMission = 1;
    mission->campaign = 0;
    mission->missionIndex = 0;
    // The text archive opens with a mission's load, which this game skipped.
    if (!IsBag1Open()) {
      ASSERT_TRUE(OpenBaggage(game.DataFolder()));
    }
  }
  void ClickRow(int row, int x = 64) { Click({x, kPanelRect.top + kRowHeight * row + 8}); }
  void OpenChart() {
    if (game.flow.state != kStateChart) game.ToggleChartView();
    ASSERT_EQ(game.flow.state, kStateChart);
    ASSERT_EQ(panel->page(), kChartMenu);
  }
  void OpenOptions() {
    if (panel->page() != kOptions) game.ShowPanelPage(kOptions);
    ASSERT_EQ(panel->page(), kOptions);
  }
  // The frame as the game composes it: the chart (in its state) and the panel.
  void DrawFrame() {
    frame.FillRect(0, 0, 640, 480, 0, 0, 0);
    if (game.flow.state == kStateChart) {
      ASSERT_TRUE(chart->DrawChart(frame, SeaViewRect, nullptr, game.ToolTip()));
    }
    h.windows().DrawResource(frame, nullptr, *game.ToolTip());
  }
  std::vector<uint16_t> Pixels(const plat::Rect& r) const {
    std::vector<uint16_t> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(*frame.GetPixelAddress(x, y));
    return out;
  }
  static plat::Rect RowRect(int row) {
    return {0, kPanelRect.top + kRowHeight * row, kPanelRect.width(), kPanelRect.top + kRowHeight * (row + 1)};
  }
  CMobileShip* AddShip(IntPoint at) {
    auto* other = new CMobileShip("Captain Other", "Gull", game.Mobiles()->NewId(), kClass38Gunner, 1, 2, false, 1);
    other->SetPosition(at);
    EXPECT_TRUE(game.Mobiles()->AddMobile(other));
    other->SetActiveByDistance(0);
    EXPECT_TRUE(game.Mobiles()->RebuildActiveSet());
    return other;
  }
};

TEST_F(OptionPages, TheChartMenusSwitchesChangeWhatTheChartDrawsAndTheirButtons) {
  AddShip({ship->GetPosition().x + 600, ship->GetPosition().y});
  OpenChart();
  h.windows().CycleChartZoom(-1);  // names show only this close
  chart->showMarker = 0;
  chart->showShipNames = 0;
  struct Case {
    const char* what;
    int row;
    uint8_t CWorldWnd::*flag;
  };
  const Case cases[] = {
      {"show marker", 10, &CWorldWnd::showMarker},
      {"ship names", 12, &CWorldWnd::showShipNames},
      {"port names", 14, &CWorldWnd::showPortNames},
      {"follow player", 6, &CWorldWnd::followPlayer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawFrame();
    const std::vector<uint16_t> chartBefore = Pixels(SeaViewRect);
    const std::vector<uint16_t> buttonBefore = Pixels(RowRect(c.row));
    const uint8_t before = chart->*c.flag;
    ClickRow(c.row + 1);  // either row of the pair
    EXPECT_NE(chart->*c.flag, before);
    DrawFrame();
    EXPECT_NE(Pixels(RowRect(c.row)), buttonBefore) << "the button shows its switch";
    // The marker and the ship's name show on the chart; the sample sea has no port to name.
    if (c.flag == &CWorldWnd::showMarker || c.flag == &CWorldWnd::showShipNames) {
      EXPECT_NE(Pixels(SeaViewRect), chartBefore);
    }
  }
  // Following, the chart comes back to the ship with the tick's tracking.
  ASSERT_EQ(chart->followPlayer, 1);
  chart->ChartViewport().SetPosition({ship->GetPosition().x - 3000, ship->GetPosition().y});
  h.windows().TrackPlayerShipOnChart();
  EXPECT_EQ(chart->ChartViewport().Followed(), ship->GetPosition());
  // The marker goes onto the ship, and without a player mobile neither it nor the follow moves.
  ClickRow(8);
  EXPECT_EQ(chart->Marker(), ship->GetPosition());
  game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
  ClickRow(6);
  EXPECT_EQ(chart->followPlayer, 1);
  ClickRow(4);  // the menu's title does nothing
  EXPECT_EQ(panel->chartSubPage(), 0u);
}

TEST_F(OptionPages, ThePortFiltersSetByNationAllAtOnceAndByTheWorldsRelations) {
  OpenChart();
  ClickRow(16);
  ASSERT_EQ(panel->chartSubPage(), 1u);
  ClickRow(18);  // hide all
  for (uint8_t f : chart->portFilter) EXPECT_EQ(f, 0);
  ClickRow(6 + 3);  // the Southern Pirates
  EXPECT_EQ(chart->portFilter[3], 1);
  ClickRow(5);  // show all
  for (uint8_t f : chart->portFilter) EXPECT_EQ(f, 1);
  CWorld* world = game.World();
  ASSERT_NE(world, nullptr);
  const int32_t own = ship->GetNation();
  for (int32_t n = 0; n < CWorldWnd::kNations; ++n) world->SetRelation(n, own, n == 2 || n == 13 ? 2 : 1);
  ClickRow(19);  // all friendly
  for (size_t n = 0; n < chart->portFilter.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(chart->portFilter[n], n == 2 || n == 13 ? 0 : 1);
  }
  ClickRow(20);  // all enemy
  for (size_t n = 0; n < chart->portFilter.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(chart->portFilter[n], n == 2 || n == 13 ? 1 : 0);
  }
  const uint8_t names = chart->showPortNames;
  DrawFrame();
  const std::vector<uint16_t> row21 = Pixels(RowRect(21));
  ClickRow(21);
  EXPECT_NE(chart->showPortNames, names);
  DrawFrame();
  EXPECT_NE(Pixels(RowRect(21)), row21) << "the row is drawn down while port names show";
  // The sub-page survives leaving the chart; its first row leads back to the menu.
  game.ToggleChartView();
  OpenChart();
  EXPECT_EQ(panel->chartSubPage(), 1u);
  ClickRow(4);
  EXPECT_EQ(panel->chartSubPage(), 0u);
}

TEST_F(OptionPages, TheBriefingShowsTheMissionsTitleAndObjectivesAndLeavingItFreesItsPicture) {
  ASSERT_NO_FATAL_FAILURE(MakeFirstAnglishMission());
  chart->SetUpMission();
  ASSERT_FALSE(chart->BriefingTexts().objectives.empty()) << "the sample mission has objectives";
  OpenChart();
  ClickRow(20);
  ASSERT_EQ(panel->chartSubPage(), 2u);
  EXPECT_TRUE(panel->HasBriefingPicture());
  DrawFrame();
  const plat::Rect objectives{8, 272, 120, 472};
  const std::vector<uint16_t> with = Pixels(objectives);
  Save("panel-chart-briefing.bmp");
  ClickRow(5);
  EXPECT_EQ(panel->chartSubPage(), 0u);
  EXPECT_FALSE(panel->HasBriefingPicture());
  // Opened again, it loads its picture again.
  ClickRow(20);
  EXPECT_TRUE(panel->HasBriefingPicture());
  DrawFrame();
  EXPECT_EQ(Pixels(objectives), with);
}

TEST_F(OptionPages, TheBriefingShowsOnlyItsObjectivesEachLongLinePushingTheNextDown) {
  ASSERT_NO_FATAL_FAILURE(MakeFirstAnglishMission());
  OpenChart();
  ClickRow(20);
  ASSERT_EQ(panel->chartSubPage(), 2u);
  const uint16_t yellow = plat::rgb565(230, 220, 50);
  // The lowest row of the objectives' column that the text reaches.
  const auto lowest = [&](const std::string& first) {
    const std::string text = "[Header]\nVersion = 0\n[A01]\nMission_Name = Our Test Act 2\nMission_Text\n{\nA page.\n}\n"
                             "Mission_Success\n{\nWon.\n}\nMission_Failure\n{\nLost.\n}\nNumber = 2\n1 = " +
                             first + "\n2 = Goal 2\n3 = Not an objective of this mission\n";
    EXPECT_TRUE(chart->MissionText().LoadFromBytes({text.begin(), text.end()}));
    chart->SetUpMission();
    EXPECT_EQ(chart->BriefingTexts().objectives.size(), 2u);
    DrawFrame();
    int bottom = 0;
    for (int y = 272; y < 480; ++y)
      for (int x = 8; x < 120; ++x)
        if (*frame.GetPixelAddress(x, y) == yellow) bottom = y;
    return bottom;
  };
  const int short_ = lowest("Goal 1");
  ASSERT_GT(short_, 272);
  // 52 characters: two times 26, so two 16-pixel steps more.
  EXPECT_EQ(lowest("Sink or take the Harrier and every ship she escorts."), short_ + 32);
  Save("panel-chart-briefing-act.bmp");
}

TEST_F(OptionPages, EnterOpensTheOptionsPageWhoseRowsFlipTheOptionsAndKeepThem) {
  game.flow.state = kStateSeaView;
  h.PressKey(plat::vk::Return);
  ASSERT_EQ(panel->page(), kOptions);
  const struct Case {
    int row;
    uint16_t bit;
    const char* setting;  // null: no setting of its own to read here
  } cases[] = {
      {7, 0x0002, "Alpha Blending"},  {8, 0x0004, "Alpha Blending Textures"}, {9, 0x0008, "Show Clouds"},
      {10, 0x0010, "Show Ship Smoke And Fire"}, {11, 0x0020, "Show Cannon Fire"}, {12, 0x0040, "Show Water Ripple"},
      {13, 0x0080, "Ship Wake"},      {14, 0x0200, "Play Ocean Sound"},       {15, 0x0400, "Play Redbook Audio"},
      {16, 0x0800, "Play Sound FX"},  {17, 0x1000, "Show REM Bars"},          {18, 0x4000, "Show Tool Tipping"},
  };
  const plat::SettingsStore& settings = h.app().Settings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    DrawFrame();
    const std::vector<uint16_t> before = Pixels(RowRect(c.row));
    const bool was = (game.options.word & c.bit) != 0;
    ClickRow(c.row);
    const bool now = (game.options.word & c.bit) != 0;
    EXPECT_NE(now, was);
    EXPECT_EQ(plat::SettingsStore(settings.filePath()).get("Defaults", c.setting),
              std::optional<std::string>(now ? "TRUE" : "FALSE"));
    DrawFrame();
    EXPECT_NE(Pixels(RowRect(c.row)), before) << "the row is drawn from the other strip";
    ClickRow(c.row);
  }
  // Full screen switches the display both ways, and the bit follows it.
  const bool full = (game.options.word & 0x0001) != 0;
  ClickRow(6);
  EXPECT_NE((game.options.word & 0x0001) != 0, full);
  ClickRow(6);
  EXPECT_EQ((game.options.word & 0x0001) != 0, full);
  // The page is the simulation's business in nothing: no game message went out.
  EXPECT_TRUE(posted.empty());
}

TEST_F(OptionPages, AVolumeRowSetsTheLevelUnderTheClickAndShowsItsBars) {
  OpenOptions();
  const struct Case {
    int x;
    uint8_t before;
    uint8_t after;
  } cases[] = {
      {35, 130, 130}, {36, 130, 0}, {42, 130, 0}, {43, 130, 30}, {122, 130, 255}, {123, 130, 130}, {124, 130, 130},
      {125, 130, 130}, {88, 130, 155}, {75, 130, 130},
  };
  for (int line = 0; line < 3; ++line) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "line " << line << " x " << c.x);
      game.mixer.SetVolume(line, c.before);
      ClickRow(19 + line, c.x);
      EXPECT_EQ(game.mixer.GetVolume(line), c.after);
    }
  }
  // The bars: a volume of 29 shows none, 30 one, 255 ten; the tenth is red.
  const auto bars = [&](int line) {
    DrawFrame();
    int n = 0;
    const int y = kPanelRect.top + kRowHeight * (19 + line) + 3;
    for (int i = 1; i <= 10; ++i) {
      const uint16_t p = *frame.GetPixelAddress(35 + 9 * (i - 1), y);
      const uint16_t q = *frame.GetPixelAddress(40 + 9 * (i - 1), y + 9);
      const uint16_t colour = plat::rgb565(static_cast<uint8_t>(i < 4 ? 0 : 192 - 16 * std::abs(i - 6)),
                                           static_cast<uint8_t>(i < 8 ? 64 + 16 * (i - 1) : 0), 0);
      if (p == colour && q == colour) ++n;
    }
    return n;
  };
  for (const auto& [volume, shown] : {std::pair<uint8_t, int>{29, 0}, {30, 1}, {130, 5}, {255, 10}}) {
    SCOPED_TRACE(static_cast<int>(volume));
    game.mixer.SetVolume(CMixer::kWave, volume);
    EXPECT_EQ(bars(CMixer::kWave), shown);
  }
  game.mixer.SetVolume(CMixer::kWave, 255);
}

TEST_F(OptionPages, WhatTheOptionsPageChangesIsReadBackAfterARestart) {
  OpenOptions();
  ClickRow(16);  // sound effects off
  ClickRow(9);   // clouds off
  ClickRow(19, 60);   // master volume level 3
  ClickRow(21, 36);   // music silent
  ASSERT_EQ(game.options.word & 0x0808, 0);
  ASSERT_EQ(game.mixer.GetVolume(CMixer::kMaster), 80);
  harness::GameHarness again;
  ASSERT_TRUE(harness::StartAgainWithSettingsOf(h, again));
  EXPECT_EQ(again.game().options.word & 0x0808, 0);
  EXPECT_NE(again.game().options.word & 0x0020, 0) << "an option left alone stays";
  EXPECT_EQ(again.game().mixer.GetVolume(CMixer::kMaster), 80);
  EXPECT_EQ(again.game().mixer.GetVolume(CMixer::kCd), 0);
  EXPECT_EQ(again.game().mixer.GetVolume(CMixer::kWave), 255);
  for (int line = 0; line < 3; ++line) again.game().mixer.SetVolume(line, 255);
}

TEST_F(OptionPages, BothPagesAreDrawnToPictures) {
  OpenChart();
  DrawFrame();
  Save("panel-page-11.bmp");
  ClickRow(16);
  DrawFrame();
  Save("panel-page-11-ports.bmp");
  ClickRow(4);
  game.ToggleChartView();
  game.mixer.SetVolume(CMixer::kWave, 155);
  OpenOptions();
  DrawFrame();
  Save("panel-page-12.bmp");
  game.mixer.SetVolume(CMixer::kWave, 255);
}

}  // namespace
