// The desync report: one peer's game made to hold one field of one mobile apart; the host names
// the tick, every peer writes its report, and the tool names that mobile and that field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/DesyncReport.h"
#include "platform/Files.h"
#include "tests/harness/GameHarness.h"
#include "tests/net/NetPeers.h"

namespace {

// Alters one field in one peer's game and checks that the desync reports lead back to it, then
// checks how malformed reports are refused. The first test plays rounds until the host and the
// altered peer have both reported, compares the parsed reports in memory and, where
// SLT_DESYNC_COMPARE is defined, runs that tool on the same texts. The second passes a table of
// broken texts to ParseReport and expects the exact error with its line.
constexpr uint32_t kPlantedTick = 100;
// The altered game and the altered ship belong to different peers, so naming the diverging peer's
// own ship would fail the test.
constexpr int kDivergingPeer = 2;
constexpr int kPlantedShipsPeer = 4;
constexpr uint16_t kPlantedHits = 7;

TEST(NetDesync, TheReportsOfTwoPeersNameTheMobileAndFieldPlantedApart) {
  nettest::LoopbackGame g;
  ASSERT_EQ(g.Start(), "");
  const uint16_t planted = g.peers[kPlantedShipsPeer]->ship;
  // After the tick, on one peer only: the ship's hull counts hits it never took.
  g.peers[kDivergingPeer]->afterTick = [planted](nettest::NetPeer& p) {
    // Acts on a single tick, so the count is put off by 7 once and not again after every tick.
    if (p.Tick() != kPlantedTick) return;
    if (HullRecord* hull = p.world->container->GetMobile(planted)->GetHull()) hull->hits += kPlantedHits;
  };
  // The bound turns a report that never comes into a failure of the checks below instead of a
  // hang.
  for (int i = 0; i < 4000 && (g.peers[0]->reports.empty() || g.peers[kDivergingPeer]->reports.empty()); ++i) g.Round();
  ASSERT_EQ(g.peers[0]->reports.size(), 1u);
  ASSERT_EQ(g.peers[kDivergingPeer]->reports.size(), 1u);
  EXPECT_NE(g.controller->outOfSyncText(), "");

  std::string error;
  const auto host = desync::ParseReport(g.peers[0]->reports[0], &error);
  ASSERT_TRUE(host.has_value()) << error;
  ASSERT_TRUE(host->namedTick.has_value());
  // The change is made after tick 100 has run, and the test expects it to show in that same tick's
  // checksum.
  EXPECT_EQ(*host->namedTick, kPlantedTick) << "the host names the tick whose checksums differ";
  for (auto& p : g.peers) EXPECT_EQ(p->reports.size(), 1u) << "every peer writes its report";

  const std::string folder = harness::MakeTempFolder("desync");
  const std::string a = folder + "/host-mobiles.txt", b = folder + "/peer-mobiles.txt", out = folder + "/out.txt";
  ASSERT_TRUE(plat::writeFileAtomic(a, g.peers[0]->reports[0]));
  ASSERT_TRUE(plat::writeFileAtomic(b, g.peers[kDivergingPeer]->reports[0]));
  const std::string expected = "first difference at tick " + std::to_string(kPlantedTick) + ": mobile " +
                               std::to_string(planted) + " (Captain Test)\nfield hits: ";
  // A search from position 0 can match only at the very start, so a result of 0 means the text
  // begins with the expected words. The two hit counts that follow are left open.
  EXPECT_EQ(desync::Compare(*host, *desync::ParseReport(g.peers[kDivergingPeer]->reports[0], nullptr)).rfind(expected, 0), 0u);
#ifdef SLT_DESYNC_COMPARE
  // The host's report goes first, as in the comparison above, so both must begin with the same
  // text.
  const int status = std::system((std::string(SLT_DESYNC_COMPARE) + " " + a + " " + b + " > " + out).c_str());
  EXPECT_NE(status, 0) << "the tool says the reports differ";
  const auto printed = plat::readWholeFile(out);
  ASSERT_TRUE(printed.has_value());
  const std::string text(printed->begin(), printed->end());
  EXPECT_EQ(text.rfind(expected, 0), 0u) << text;
  EXPECT_NE(text.find(" in A, "), std::string::npos) << text;
  EXPECT_EQ(std::system((std::string(SLT_DESYNC_COMPARE) + " " + a + " " + a + " > " + out).c_str()), 0) << "a report agrees with itself";
  // By now the output file holds what the run before printed, which is no report, and the tool
  // must fail on it too.
  EXPECT_NE(std::system((std::string(SLT_DESYNC_COMPARE) + " " + a + " " + out + " > /dev/null 2>&1").c_str()), 0);
#endif
}

TEST(NetDesync, AReportThatIsNotOneIsToldByLine) {
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  const std::string head = std::string(desync::kHeader) + "\nnamed tick 5\nlocal tick 6\n";
  const Case cases[] = {
      {"empty", "", "line 1: not a desync report"},
      {"no ring", head, "line 4: no ring"},
      {"a ring too long", head + "ring 33\n", "line 4: no ring"},
      {"a lying mobile count", head + "ring 1\ntick 5 999999999\n", "line 5: a bad tick of the ring"},
      {"a torn checksum", head + "ring 1\ntick 5 1\n  3 XYZ\n", "line 6: a bad mobile checksum"},
      {"a field without a mobile", head + "ring 0\n  x 5\nend\n", "line 5: a bad field"},
      {"no end", head + "ring 0\nmobile 1 A\n  x 5\n", "line 7: the report ends early"},
      {"a tick twice", head + "ring 2\ntick 5 0\ntick 5 0\n", "line 6: a tick out of order"},
      {"a mobile twice in a tick", head + "ring 1\ntick 5 2\n  3 1\n  3 2\n", "line 7: a mobile out of order"},
      {"mobiles out of order", head + "ring 0\nmobile 2 A\nmobile 1 B\nend\n", "line 6: a mobile out of order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(desync::ParseReport(c.text, &error).has_value());
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
