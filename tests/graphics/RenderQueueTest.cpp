// The render queue: depth order from head to tail, masts grouped with their sails in height
// order, and the walks the frame takes in either direction.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/D3DPolySet.h"
#include "graphics/RenderQueue.h"

namespace {

// Sets of one triangle whose maximum z is the depth key and maximum y the height key.
struct QueueFixture : ::testing::Test {
  std::vector<std::unique_ptr<CD3DPolySet>> sets;
  CD3DRenderQueue queue;

  CD3DPolySet* Set(std::string_view name, float depth, float height = 0.0f, int32_t level = -1) {
    auto set = std::make_unique<CD3DPolySet>(name, 0, 0);
    const D3DVERTEX a{0.0f, height, depth}, b{1.0f, 0.0f, 0.0f}, c{0.0f, 0.0f, 0.0f};
    set->AddPoly(std::make_unique<CD3DPoly>(a, b, c));
    set->Build(nullptr);
    set->SetLevel(level);
    sets.push_back(std::move(set));
    return sets.back().get();
  }
  CD3DPolySet* Insert(std::string_view name, float depth, float height = 0.0f, int32_t level = -1) {
    CD3DPolySet* set = Set(name, depth, height, level);
    queue.Insert(set);
    return set;
  }
  // The nodes from head to tail: a single set's name, or "[mast: sails]".
  std::vector<std::string> Nodes() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < queue.NodeCount(); ++i) {
      const CRenderQueueNode& node = queue.Node(i);
      if (!node.isGroup) {
        out.push_back(node.single->Name());
        continue;
      }
      std::string text = "[" + (node.single != nullptr ? node.single->Name() : std::string("-")) + ":";
      for (const CD3DPolySet* sail : node.group) text += " " + sail->Name();
      out.push_back(text + "]");
    }
    return out;
  }
  std::vector<std::string> Walk(bool reverse, bool mastFirst) const {
    std::vector<CD3DPolySet*> drawn;
    queue.Walk(reverse, mastFirst, drawn);
    std::vector<std::string> names;
    for (const CD3DPolySet* set : drawn) names.push_back(set->Name());
    return names;
  }
};

using RenderQueue = QueueFixture;

TEST_F(RenderQueue, SetsGoInDescendingDepthAndEqualKeysKeepTheirArrivalOrder) {
  Insert("THREE", 3.0f);
  Insert("FIVE", 5.0f);
  Insert("FOUR", 4.0f);
  EXPECT_EQ(Nodes(), (std::vector<std::string>{"FIVE", "FOUR", "THREE"}));
  Insert("FOUR_TOO", 4.0f);
  EXPECT_EQ(Nodes(), (std::vector<std::string>{"FIVE", "FOUR", "FOUR_TOO", "THREE"}));
}

TEST_F(RenderQueue, AMastAndItsSailsAreOneGroupWithTheSailsInAscendingHeight) {
  Insert("HULL", 9.0f);
  Insert("M1", 2.0f);
  Insert("M1S1", 7.0f, 2.0f);
  Insert("M1S2", 8.0f, 1.0f);
  Insert("M1S3", 0.0f, 2.0f);  // equal height goes before the sail it equals
  EXPECT_EQ(Nodes(), (std::vector<std::string>{"HULL", "[M1: M1S2 M1S3 M1S1]"}));
}

TEST_F(RenderQueue, ASailBeforeItsMastMakesAGroupThatTheMastLaterFillsInWithoutMoving) {
  Insert("BOW", 5.0f);
  Insert("M2S1", 3.0f, 1.0f);
  Insert("STERN", 4.0f);
  EXPECT_EQ(Nodes(), (std::vector<std::string>{"BOW", "STERN", "[-: M2S1]"}));
  Insert("M2", 10.0f);  // a key that would place a new node first
  Insert("M2S2", 0.0f, 0.5f);
  EXPECT_EQ(Nodes(), (std::vector<std::string>{"BOW", "STERN", "[M2: M2S2 M2S1]"}));
  // A mast of its own name finds no group of another mast.
  Insert("M3", 4.5f);
  EXPECT_EQ(Nodes(), (std::vector<std::string>{"BOW", "[M3:]", "STERN", "[M2: M2S2 M2S1]"}));
}

TEST_F(RenderQueue, MastNamesAreMAndADigitAloneOrBeforeAnS) {
  struct Case {
    const char* name;
    bool mast;
  } cases[] = {{"M1", true},   {"m2", true},  {"M1S2", true}, {"M1s2", true}, {"M9SAIL", true},
               {"MAST", false}, {"M1X", false}, {"M", false},   {"X1", false},  {"", false}};
  for (const Case& c : cases) EXPECT_EQ(CD3DRenderQueue::IsMastName(c.name), c.mast) << c.name;
}

TEST_F(RenderQueue, WalksRunFromTheTailUnlessReversedAndPlaceTheMastBeforeOrAfterItsSails) {
  Insert("FAR", 9.0f);
  Insert("M1", 5.0f);
  Insert("M1S1", 5.0f, 1.0f);
  Insert("M1S2", 5.0f, 2.0f);
  Insert("NEAR", 1.0f);
  const std::vector<std::string> cases[] = {
      {"NEAR", "M1S1", "M1S2", "M1", "FAR"},  // from the tail, mast after
      {"NEAR", "M1", "M1S1", "M1S2", "FAR"},  // from the tail, mast first
      {"FAR", "M1S1", "M1S2", "M1", "NEAR"},  // from the head, mast after
      {"FAR", "M1", "M1S1", "M1S2", "NEAR"},  // from the head, mast first
  };
  EXPECT_EQ(Walk(false, false), cases[0]);
  EXPECT_EQ(Walk(false, true), cases[1]);
  EXPECT_EQ(Walk(true, false), cases[2]);
  EXPECT_EQ(Walk(true, true), cases[3]);
}

TEST_F(RenderQueue, PartsShrunkToNothingAreLeftOutExceptDecks) {
  Insert("M1", 5.0f, 0.0f, -1);
  Insert("M1S1", 5.0f, 1.0f, 0);
  Insert("M1S2", 5.0f, 2.0f, 6);
  Insert("DECK", 4.0f, 0.0f, 6);
  Insert("FOREPART", 3.0f, 0.0f, 6);
  Insert("AFTPART", 2.0f, 0.0f, 5);
  EXPECT_EQ(Walk(true, true), (std::vector<std::string>{"M1", "M1S1", "DECK", "AFTPART"}));
  // A mast at level 6 is left out too, its sails still drawn.
  sets[0]->SetLevel(6);
  EXPECT_EQ(Walk(true, true), (std::vector<std::string>{"M1S1", "DECK", "AFTPART"}));
}

TEST_F(RenderQueue, APolySetListQueuesItsSetsInListOrder) {
  CD3DPolySetList list;
  list.Add(Set("LOW", 1.0f));
  list.Add(Set("HIGH", 2.0f));
  list.Add(Set("M1S1", 3.0f, 1.0f));
  list.BuildQueue();
  std::vector<CD3DPolySet*> drawn;
  list.Queue().Walk(true, true, drawn);
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0]->Name(), "M1S1");
  EXPECT_EQ(drawn[1]->Name(), "HIGH");
  EXPECT_EQ(drawn[2]->Name(), "LOW");
}

}  // namespace
