// The ship model files: their paths, the format's corners on small hand-written files, the
// refusal of files that cannot be parsed, the cache, and every generated model and texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/D3DPolySet.h"
#include "graphics/ShipModel.h"
#include "platform/BmpFile.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/harness/GameHarness.h"
#include "tools/sample/SampleBaggage.h"
#include "tools/sample/SampleModels.h"

namespace {

using Parser = CRTGFileParser;

// One material registration as a handler's set sees it.
struct Registration {
  // The four values are copies, so a registration stays readable after the call that delivered it.
  // An untextured material is recorded with an empty path.
  D3DCOLORVALUE ambient, diffuse, specular;
  std::string path;
};

// A handler's material set that records what it is given and answers base + call number.
struct RecordingSet {
  // The index answered to the first registration. Giving two sets different bases lets a test tell
  // from an index alone which set answered: 102 is the third call on a set based at 100, and 201
  // the second on one based at 200.
  int32_t base;
  std::vector<Registration> calls;

  // The adder captures this set by address, so the set must stay where it is and outlive the
  // adder. The answer is worked out after the push: with base 100, the first call finds a size of
  // 1 and returns 100 + 1 - 1 = 100.
  ModelMaterialAdder Adder() {
    return [this](const D3DCOLORVALUE& a, const D3DCOLORVALUE& d, const D3DCOLORVALUE& s, const std::string& path) {
      calls.push_back({a, d, s, path});
      return base + static_cast<int32_t>(calls.size()) - 1;
    };
  }
};

// A parsed model's tree, built as a mobile's image builds it.
struct Tree {
  // Bases 100 and 200 keep the two index ranges apart in the checks below. Both sets are members,
  // so they exist before the constructor body hands their adders to BuildTree and they live as
  // long as the tree.
  RecordingSet hull{100, {}}, parts{200, {}};
  std::unique_ptr<CD3DPolySet> root;

  // The defaults, nation 0 and type 2, lead to the texture 074\ang74t.bmp; tests that only look at
  // the structure leave them alone.
  Tree(const Parser::CParsedModel& model, int32_t nation = 0, int32_t type = 2, bool ghost = false,
       const std::string& data = "DATA\\") {
    root = Parser::BuildTree(model, data, ghost, nation, type, hull.Adder(), parts.Adder());
  }
  // The root's children are taken by position, hull first and sails second, without a check of the
  // count. The references point into the tree owned by root, so a test has to keep its Tree object
  // alive while it uses them.
  CD3DPolySet& Hull() const { return root->Child(0); }
  CD3DPolySet& Sails() const { return root->Child(1); }
};

// This returns a value, so it can only use the non-fatal EXPECT. After a failed parse the test
// goes on with whatever the model holds, and the parser's own reason is printed with the failure.
Parser::CParsedModel Parse(const std::string& text) {
  Parser::CParsedModel model;
  std::string error;
  EXPECT_TRUE(Parser::ParseText(text, model, error)) << error;
  return model;
}

// A refusal counts only when the parser returns false and also gives a reason. The reason is
// returned so that the caller can look for the phrase it expects.
std::string Refusal(const std::string& text) {
  Parser::CParsedModel model;
  std::string error;
  EXPECT_FALSE(Parser::ParseText(text, model, error));
  EXPECT_FALSE(error.empty());
  return error;
}

// --- Small model files -------------------------------------------------------------------------

const char* const kMaterials =
    "MATERIAL_LIST 2\n"
    "MATERIAL 0\n"
    "NAME WOOD\n"
    "AMBIENT 0.1 0.2 0.3\n"
    "DIFFUSE 0.4 0.5 0.6\n"
    "SPECULAR 0.7 0.8 0.9\n"
    "TEXTURE\n"
    "wood.bmp\n"
    "\n"
    "MATERIAL 1\n"
    "NAME ROPE\n"
    "AMBIENT 0.1 0.1 0.1\n"
    "DIFFUSE 0.3 0.6 0.9\n"
    "SPECULAR 0 0 0\n"
    "\n";

// An object block of one triangle over three vertices (and texture coordinates when asked).
std::string Block(const std::string& name, int material, bool texCoords = true, const std::string& corner = "0 0 1") {
  // The TEXCOORD keyword is written even when the header says T 0; only its rows are left out. The
  // polygon names its corners as 0 2 1 rather than 0 1 2, so a reader that ignored the indices
  // would put the corners in the wrong places. The corner parameter replaces the third vertex
  // line.
  return "OBJECT_START " + name + " V 3 T " + (texCoords ? "3" : "0") + " P 1\n" +
         "USES_MATERIAL " + std::to_string(material) + "\n" +
         "VERTEX\n 0 0 0\n 1 0 0\n " + corner + "\n" + "TEXCOORD\n" + (texCoords ? " 0 0\n 1 0\n 0 1\n" : "") +
         "POLYGON\n V 0 2 1\n" + "OBJECT_END\n";
}

// A model of a hull group with one part and a sail, or with the hierarchy and blocks given.
std::string Model(int objects, const std::string& hierarchy, const std::string& blocks) {
  // The object count is written as given and not worked out from the hierarchy, which lets a test
  // make the two disagree. The count includes the root line, which is added here and, unlike the
  // other nodes, has no TRAN: line after it.
  return "NUMBER_OF_OBJECTS " + std::to_string(objects) + "\n" + kMaterials + "HIERARCHY_LIST\n0 G Tiny\n" +
         hierarchy + "END_HIERARCHY_LIST\n\n" + blocks;
}

// With the root this makes four nodes, two of them groups, so 4 - 2 = 2 object blocks are
// expected. The 5 5 5 of HULLBODY is there to be ignored, while the 0 2 1 of M1S1 must show up in
// its corners.
const std::string kHierarchy =
    "  1 G HULL\n"
    "  TRAN: 0 0 0\n"
    "    2 O HULLBODY\n"
    "    TRAN: 5 5 5\n"
    "  1 O M1S1\n"
    "  TRAN: 0 2 1\n";
// Built during static initialisation from kHierarchy, which must therefore stay defined above it.
// The two blocks differ on purpose: HULLBODY uses the textured material and has texture
// coordinates, M1S1 uses the plain one and has none. The refusal tests damage this text by
// replacing the first match of a phrase, so a change here can shift what they hit.
const std::string kTiny = Model(4, kHierarchy, Block("HULLBODY", 0) + "\n" + Block("M1S1", 1, false));

TEST(ModelFile, TheSmallestModelBuildsItsTree) {
  const Parser::CParsedModel model = Parse(kTiny);
  Tree tree(model);
  EXPECT_EQ(tree.root->Name(), "Tiny");
  ASSERT_EQ(tree.root->ChildCount(), 2u);
  EXPECT_EQ(tree.Hull().Name(), "Hull");
  EXPECT_EQ(tree.Sails().Name(), "Sails");
  ASSERT_EQ(tree.Hull().ChildCount(), 1u);
  ASSERT_EQ(tree.Sails().ChildCount(), 1u);

  const CD3DPolySet& body = tree.Hull().Child(0);
  EXPECT_EQ(body.Name(), "HULLBODY");
  ASSERT_EQ(body.PolyCount(), 1u);
  // A hull part's offset is not applied; the corners come in the polygon's order.
  const CD3DPoly& t = body.Poly(0);
  // The polygon is 0 2 1, so corner 1 is vertex 2 at (0, 0, 1) and corner 2 is vertex 1 at (1, 0,
  // 0). Had the node's offset of 5 been added, both values would be 6.
  EXPECT_EQ(t.model[1].z, 1.0f);
  EXPECT_EQ(t.model[2].x, 1.0f);
  // Texture coordinates follow the same indices: corner 1 takes row 2, which is 0 1, and corner 2
  // takes row 1, which is 1 0.
  EXPECT_EQ(t.vertices[1].tv, 1.0f);
  EXPECT_EQ(t.vertices[2].tu, 1.0f);

  const CD3DPolySet& sail = tree.Sails().Child(0);
  EXPECT_EQ(sail.Name(), "M1S1");
  EXPECT_EQ(sail.PartKind(), 1);
  // A node's offset is baked into its corners and its height kept.
  EXPECT_EQ(sail.Poly(0).model[0].y, 2.0f);
  // Corner 1 is vertex 2 with z = 1, and the node's offset adds 1 more. The y of 2 above comes
  // wholly from the offset, as the vertices lie at y = 0.
  EXPECT_EQ(sail.Poly(0).model[1].z, 2.0f);
  EXPECT_EQ(sail.HeightOffset(), 2.0f);
  // The hull part reports no height either, although its TRAN: line has a y of 5.
  EXPECT_EQ(body.HeightOffset(), 0.0f);
}

TEST(ModelFile, MaterialsAreRealisedOnBothSetsInTheirOrder) {
  Tree tree(Parse(kTiny), 0, 2, false, "DATA\\");
  // The textured material on the hull set then the parts set, its damaged variant the other
  // way round, then the plain one.
  ASSERT_EQ(tree.hull.calls.size(), 3u);
  // Two materials in the file give three registrations per set, because the textured one is
  // registered a second time with its damaged texture.
  ASSERT_EQ(tree.parts.calls.size(), 3u);
  const std::string texture = "DATA\\MobileTextures\\074\\ang74t.bmp";
  const std::string damaged = "DATA\\MobileTextures\\074\\ang74td.bmp";
  EXPECT_EQ(tree.hull.calls[0].path, texture);
  EXPECT_EQ(tree.parts.calls[0].path, texture);
  EXPECT_EQ(tree.parts.calls[1].path, damaged);
  EXPECT_EQ(tree.hull.calls[1].path, damaged);
  EXPECT_EQ(tree.hull.calls[2].path, "");
  // A textured material shows the texture in its own colours.
  for (const Registration& r : {tree.hull.calls[0], tree.parts.calls[1]}) {
    EXPECT_EQ(r.ambient.r, 1.0f);
    EXPECT_EQ(r.diffuse.g, 1.0f);
    EXPECT_EQ(r.specular.b, 1.0f);
    EXPECT_EQ(r.diffuse.a, 0.0f);
  }
  // The plain material keeps the numbers of its block, here the 0.6 of DIFFUSE 0.3 0.6 0.9, where
  // the textured one had its colours replaced by 1.
  EXPECT_EQ(tree.hull.calls[2].diffuse.g, 0.6f);
  EXPECT_EQ(tree.hull.calls[2].specular.r, 0.0f);
  // Sets take the hull set's index; the damaged material is the parts set's last one.
  EXPECT_EQ(tree.Hull().Child(0).Material(), 100);
  // M1S1 uses material 1, which was the third registration on the hull set after the textured one
  // and its damaged variant, so its index is 100 + 2 and not 100 + 1.
  EXPECT_EQ(tree.Sails().Child(0).Material(), 102);
  EXPECT_EQ(tree.Hull().Child(0).DamagedMaterial(), 201);
  // The sail's own material has no texture, yet it gets the same damaged index as the hull: the
  // second registration on the parts set, 200 + 1.
  EXPECT_EQ(tree.Sails().Child(0).DamagedMaterial(), 201);
}

// For the ghost, the diffuse 0.3 0.6 0.9 has a mean of 0.6, and 1 - 0.6 = 0.4 goes into the three
// channels. Canoes of nations 5 and 6 get a fixed colour instead, and a canoe of nation 4 keeps
// the file's colour, so the canoe type alone does not trigger the change.
TEST(ModelFile, GhostsAndCanoesRecolourTheirPlainMaterials) {
  struct Case {
    const char* what;
    int32_t nation, type;
    bool ghost;
    float r, g, b;             // the plain material's diffuse
    const char* texturePath;  // of the textured one
  } cases[] = {
      {"a ship", 0, 2, false, 0.3f, 0.6f, 0.9f, "D\\MobileTextures\\074\\ang74t.bmp"},
      {"a ghost: 1 - the mean", 0, 1, true, 0.4f, 0.4f, 0.4f, "D\\MobileTextures\\100\\ghost100t.bmp"},
      {"a canoe of nation 5", 5, 10, false, 0.58593798f, 0.546875f, 0.0f, "D\\MobileTextures\\Canoet.bmp"},
      {"a canoe of nation 6", 6, 10, false, 0.72265601f, 0.0f, 0.0f, "D\\MobileTextures\\038\\zuu38t.bmp"},
      {"a canoe of nation 4", 4, 10, false, 0.3f, 0.6f, 0.9f, "D\\MobileTextures\\Canoet.bmp"},
  };
  // Parsed once and shared by the cases. Recolouring belongs to building the tree, so it must
  // leave the parsed model as it was; otherwise a later case would start from an earlier case's
  // colours.
  const Parser::CParsedModel model = Parse(kTiny);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tree tree(model, c.nation, c.type, c.ghost, "D\\");
    // Entries 0 and 1 are the textured material and its damaged variant, so the plain material is
    // entry 2.
    const Registration& plain = tree.hull.calls[2];
    EXPECT_NEAR(plain.diffuse.r, c.r, 1e-6);
    EXPECT_NEAR(plain.diffuse.g, c.g, 1e-6);
    EXPECT_NEAR(plain.diffuse.b, c.b, 1e-6);
    EXPECT_EQ(plain.ambient.r, 0.1f) << "only the diffuse colour";
    EXPECT_EQ(tree.hull.calls[0].path, c.texturePath);
    // The textured material stays at full colour for ghosts and canoes too; what changes for them
    // is the texture path.
    EXPECT_EQ(tree.hull.calls[0].diffuse.r, 1.0f);
  }
}

TEST(ModelFile, GroupNodesCountAgainstTheObjectBlocks) {
  // Root, a group at level 1 and two plain nodes at level 2: 4 - (1 + 1) = 2 blocks.
  const std::string hierarchy =
      "  1 G RIG\n  TRAN: 0 0 0\n"
      "    2 O A\n    TRAN: 0 0 0\n"
      "    2 O B\n    TRAN: 0 0 0\n";
  // Both blocks use material 1, which is untextured and needs no second registration, so the test
  // turns on the number of blocks alone.
  const std::string two = Block("A", 1) + Block("B", 1);
  EXPECT_EQ(Parse(Model(4, hierarchy, two)).objects.size(), 2u);
  EXPECT_NE(Refusal(Model(4, hierarchy, two + Block("C", 1))).find("lines follow the last OBJECT_END"),
            std::string::npos);
  // As many nodes as groups still reads one block; none is refused as missing.
  EXPECT_EQ(Parse(Model(2, hierarchy, Block("A", 1))).objects.size(), 1u);
  // A count of 2 less two groups leaves 0, but the parser still wants one block, so a file with
  // none is refused for its missing OBJECT_START.
  EXPECT_NE(Refusal(Model(2, hierarchy, "")).find("OBJECT_START"), std::string::npos);
}

// The set's name is the part before the hash. The second block is spelt in lower case to show that
// the comparison ignores case as well, and the one triangle from each block adds up to two in the
// shared set.
TEST(ModelFile, BlocksWhoseNamesDifferAfterAHashShareOneSet) {
  const std::string hierarchy = "  1 O M1S1#1\n  TRAN: 0 0 0\n  1 O M1S1#2\n  TRAN: 0 0 0\n";
  Tree tree(Parse(Model(3, hierarchy, Block("M1S1#1", 1) + Block("m1s1#2", 1))));
  ASSERT_EQ(tree.Sails().ChildCount(), 1u);
  EXPECT_EQ(tree.Sails().Child(0).Name(), "M1S1");
  EXPECT_EQ(tree.Sails().Child(0).PolyCount(), 2u);
}

// The hierarchy spells the names as deck and Boom and the blocks as DECK and BOOM, so nodes and
// blocks must be matched without regard to case. DECKHOUSE begins with DECK but goes to the sails,
// because the whole name has to match.
TEST(ModelFile, DecksAndBoomsBelongToTheHullWithoutAHullNode) {
  const std::string hierarchy =
      "  1 O deck\n  TRAN: 0 1 0\n"
      "  1 O Boom\n  TRAN: 0 0 0\n"
      "  1 O DECKHOUSE\n  TRAN: 0 0 0\n";
  Tree tree(Parse(Model(4, hierarchy, Block("DECK", 1) + Block("BOOM", 1) + Block("DECKHOUSE", 1))));
  ASSERT_EQ(tree.Hull().ChildCount(), 2u);
  EXPECT_EQ(tree.Hull().Child(0).Name(), "DECK");
  EXPECT_EQ(tree.Hull().Child(0).PartKind(), 0);
  EXPECT_EQ(tree.Hull().Child(0).Poly(0).model[0].y, 1.0f) << "an ordinary node keeps its offset";
  EXPECT_EQ(tree.Hull().Child(1).Name(), "BOOM");
  ASSERT_EQ(tree.Sails().ChildCount(), 1u) << "only a node named so";
  EXPECT_EQ(tree.Sails().Child(0).Name(), "DECKHOUSE");
}

// Five nodes less three groups, the root among them, leave two blocks. KEELGROUP at level 3 is
// still below HULL and keeps the run going; M1 returns to level 1 and ends it. So the 9 of PLANKS
// is dropped and the 3 of M1 is applied.
TEST(ModelFile, AHullRunEndsAtTheFirstNodeNotBelowIt) {
  // The hull's parts take no offset; the node after the run is an ordinary one again.
  const std::string hierarchy =
      "  1 G HULL\n  TRAN: 0 0 0\n"
      "    2 O PLANKS\n    TRAN: 0 9 0\n"
      "      3 G KEELGROUP\n      TRAN: 0 0 0\n"
      "  1 O M1\n  TRAN: 0 3 0\n";
  const Parser::CParsedModel model = Parse(Model(5, hierarchy, Block("PLANKS", 1) + Block("M1", 1)));
  Tree tree(model);
  ASSERT_EQ(tree.Hull().ChildCount(), 1u);
  EXPECT_EQ(tree.Hull().Child(0).Poly(0).model[0].y, 0.0f);
  ASSERT_EQ(tree.Sails().ChildCount(), 1u);
  EXPECT_EQ(tree.Sails().Child(0).Poly(0).model[0].y, 3.0f);
}

// An offset of zeros leaves the corners where the block put them and gives a height of 0. The
// second node's 0.00001 is small but well above the float epsilon of about 0.00000012, so it must
// survive as that node's height.
TEST(ModelFile, AZeroOffsetGivesNoKey) {
  const std::string hierarchy = "  1 O M1S1\n  TRAN: 0.0 0.0 0.0\n  1 O M1S2\n  TRAN: 0 0.00001 0\n";
  Tree tree(Parse(Model(3, hierarchy, Block("M1S1", 1) + Block("M1S2", 1))));
  EXPECT_EQ(tree.Sails().Child(0).Poly(0).model[1].z, 1.0f);
  EXPECT_EQ(tree.Sails().Child(0).HeightOffset(), 0.0f);
  EXPECT_EQ(tree.Sails().Child(1).HeightOffset(), 0.00001f) << "above the float epsilon is an offset";
}

// Material 7 lies past the three entries of the table, so reading this block like the others would
// refuse the file. The block still uses up one of the 3 - 1 = 2 expected; if it did not, the
// parser would look for another block after M1.
TEST(ModelFile, AFlagBlockIsPassedOverAndCountsAsABlock) {
  const std::string hierarchy = "  1 O FLAG\n  TRAN: 0 0 0\n  1 O M1\n  TRAN: 0 0 0\n";
  const Parser::CParsedModel model = Parse(Model(3, hierarchy, Block("FLAG", 7) + Block("M1", 1)));
  ASSERT_EQ(model.objects.size(), 1u) << "not even its material is looked at";
  EXPECT_EQ(model.objects[0].name, "M1");
}

// kTiny already ends in a newline after OBJECT_END. One further line, empty or unfinished, is
// accepted; a second one is refused. This is why "\n" passes and "\n\n" does not.
TEST(ModelFile, TheFileMayEndWithinOneLineOfTheLastObjectEnd) {
  for (const char* tail : {"", "\n", "trailing words"}) EXPECT_EQ(Parse(kTiny + tail).objects.size(), 2u) << tail;
  for (const char* tail : {"\n\n", "one\ntwo\n"}) EXPECT_FALSE(Refusal(kTiny + tail).empty()) << tail;
}

// The replaced lengths, 17, 6 and 10, are those of the searched phrases, the last one including
// its two newlines. A phrase that is not found makes replace throw, which fails the test rather
// than leaving the text unchanged.
TEST(ModelFile, KeywordsMatchInAnyCaseAnywhereInTheLine) {
  std::string text = kTiny;
  text.replace(text.find("NUMBER_OF_OBJECTS"), 17, "count: number_of_objects");
  text.replace(text.find("VERTEX"), 6, "Vertex list");
  // A line of blanks does not end a material block.
  text.replace(text.find("wood.bmp\n\n"), 10, "wood.bmp\n   \n\n");
  EXPECT_EQ(Parse(text).objects.size(), 2u);
}

// Entry 2 of the table is the damaged variant, registered second on both sets as 101 and 201. The
// object gets 201, the parts set's index, whereas ordinary materials take the hull set's.
TEST(ModelFile, AnObjectMayTakeTheDamagedVariantsEntry) {
  // The table holds the two materials, then the damaged variant of the textured one.
  Tree tree(Parse(Model(4, kHierarchy, Block("HULLBODY", 2) + "\n" + Block("M1S1", 1, false))));
  EXPECT_EQ(tree.Hull().Child(0).Material(), 201);
}

TEST(ModelFile, MerchantAndOtherLetterNamedModelsMakeContainers) {
  for (int32_t type = 0; type < Parser::kModelTypes; ++type) {
    SCOPED_TRACE(type);
    Tree tree(Parse(kTiny), 0, type);
    // Types 7 and up give both containers part kind 7 and lower types give -1. The root keeps -1
    // for the whole range, so the mark belongs to the two containers only.
    const int32_t kind = type >= 7 ? 7 : -1;
    EXPECT_EQ(tree.Hull().PartKind(), kind);
    EXPECT_EQ(tree.Sails().PartKind(), kind);
    EXPECT_EQ(tree.root->PartKind(), -1);
  }
}

// The name ends one character before the first V, and blanks at its end go too. In HULLV that
// character is the second L, leaving HUL; in DAVIT the first V is inside the word, leaving D and
// no readable counts. Counts have at most two digits here, so 99 is accepted and 100 is not.
TEST(ModelFile, TheObjectHeaderGivesNameAndCounts) {
  struct Case {
    const char* value;
    bool ok;
    const char* name;
    uint32_t v, t, p;
  } cases[] = {
      {"HULL V 4 T 4 P 2", true, "HULL", 4, 4, 2},
      {"MAST   V 10 T 0 P 99", true, "MAST", 10, 0, 99},
      {"HULLV 4 T 4 P 2", true, "HUL", 4, 4, 2},  // the character before the V is dropped
      {"DAVIT V 3 T 0 P 1", false, "D", 0, 0, 0},  // cut before its own V: the counts do not read
      {"HULL V 4 T 4 P 100", false, "HULL", 0, 0, 0},
      {"HULL V 4 T 4", false, "", 0, 0, 0},
      {"HULL V -4 T 4 P 2", false, "HULL", 0, 0, 0},
      {"HULL V 4 T 4 P 2 PIECES", false, "HULL", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Made anew for each case, so a name or count left by an earlier header cannot satisfy a later
    // check. The name is compared for refused headers too, since the parser may fill it before it
    // reaches the counts.
    Parser::CObjectHeader header;
    std::string error;
    EXPECT_EQ(Parser::ParseObjectHeader(c.value, header, error), c.ok) << error;
    EXPECT_EQ(header.name, c.name);
    if (!c.ok) continue;
    EXPECT_EQ(header.vertices, c.v);
    EXPECT_EQ(header.texCoords, c.t);
    EXPECT_EQ(header.polygons, c.p);
  }
}

// --- Refused files ---------------------------------------------------------------------------------

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  // Only the first match is replaced. In kTiny that means a phrase such as V 3 T 3 P 1 hits the
  // HULLBODY block. The check that the phrase exists matters: without it, a reworded kTiny would
  // hand a refusal case an undamaged file and the cause would be hard to see.
  const size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// Most cases make one change to a good file. What gets reported is where the parser gave up, which
// need not be where the change was: with P 2 and one polygon line, OBJECT_END is read as the
// second polygon and the complaint is about vertex indices. A count of 5 asks for 5 - 2 = 3
// blocks, so block 3 is the one reported missing.
TEST(BadModelFile, IsRefusedWithItsReason) {
  // Serves the last case: a NAME line of more than 2000 characters, which must exceed the longest
  // line the parser takes.
  const std::string longLine(2000, '1');
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
      {"an empty file", "", "NUMBER_OF_OBJECTS"},
      {"no object count", Replace(kTiny, "NUMBER_OF_OBJECTS 4", ""), "NUMBER_OF_OBJECTS"},
      {"a count that is no number", Replace(kTiny, "NUMBER_OF_OBJECTS 4", "NUMBER_OF_OBJECTS four"), "not a count"},
      {"a huge material list", Replace(kTiny, "MATERIAL_LIST 2", "MATERIAL_LIST 99999999"), "MATERIAL_LIST"},
      {"a material number past the list", Replace(kTiny, "MATERIAL 1", "MATERIAL 2"), "material number"},
      // Its search runs on into the next block, which then misses its own.
      {"a material without a diffuse colour", Replace(kTiny, "DIFFUSE 0.4 0.5 0.6\n", ""), "before \"MATERIAL\""},
      {"a colour of two numbers", Replace(kTiny, "DIFFUSE 0.4 0.5 0.6", "DIFFUSE 0.4 0.5"), "three numbers"},
      {"a colour with a word", Replace(kTiny, "DIFFUSE 0.4 0.5 0.6", "DIFFUSE 0.4 red 0.6"), "three numbers"},
      {"a material block without its empty line",
       Replace(kTiny, "SPECULAR 0 0 0\n\n", "SPECULAR 0 0 0\n"), "no empty line"},
      {"a file ending inside the materials", std::string(kTiny).substr(0, kTiny.find("MATERIAL 1")) + "MATERIAL 1\n",
       "NAME"},
      {"no hierarchy", Replace(kTiny, "HIERARCHY_LIST\n0 G Tiny", "0 G Tiny"), "HIERARCHY_LIST"},
      {"a root line too short for a name", Replace(kTiny, "0 G Tiny", "0 G"), "root line"},
      {"a node line too short for a name", Replace(kTiny, "  1 O M1S1", "  1 O"), "too short"},
      {"a node without its offset", Replace(kTiny, "  TRAN: 0 2 1\n", ""), "no TRAN:"},
      {"an offset of two numbers", Replace(kTiny, "TRAN: 0 2 1", "TRAN: 0 2"), "TRAN:"},
      {"no end of the hierarchy", Replace(kTiny, "END_HIERARCHY_LIST", ""), "no end"},
      {"a lower-case end of the hierarchy", Replace(kTiny, "END_HIERARCHY_LIST", "end_hierarchy_list"), "no end"},
      {"fewer blocks than counted", Replace(kTiny, "NUMBER_OF_OBJECTS 4", "NUMBER_OF_OBJECTS 5"), "object block 3"},
      {"a count of 100", Replace(kTiny, "V 3 T 3 P 1", "V 3 T 3 P 100"), "count after P"},
      {"a header without counts", Replace(kTiny, "HULLBODY V 3 T 3 P 1", "HULLBODY"), "V, T and P"},
      {"no material named", Replace(kTiny, "USES_MATERIAL 0", "USES_MATERIAL"), "USES_MATERIAL"},
      {"a material past the table", Replace(kTiny, "USES_MATERIAL 0", "USES_MATERIAL 3"), "past the material"},
      {"a material no block defines", Replace(kTiny, "MATERIAL 1", "MATERIAL 0"), "defines material 1"},
      {"fewer vertices than counted", Replace(kTiny, " 1 0 0\n 0 0 1\nTEXCOORD", " 1 0 0\nTEXCOORD"), "vertex"},
      {"a vertex with a word", Replace(kTiny, " 1 0 0\n", " 1 x 0\n"), "three numbers"},
      {"a vertex of two numbers", Replace(kTiny, " 1 0 0\n", " 1 0\n"), "three numbers"},
      {"a texture coordinate of one number", Replace(kTiny, " 1 0\n 0 1\n", " 1\n 0 1\n"), "two numbers"},
      {"a number too large", Replace(kTiny, " 1 0 0\n", " 100000 0 0\n"), "three numbers"},
      {"a run of digits too long", Replace(kTiny, " 1 0 0\n", " 1" + std::string(400, '9') + " 0 0\n"), "three"},
      {"an index past the vertices", Replace(kTiny, "V 0 2 1", "V 0 3 1"), "not below 3"},
      {"a polygon of two indices", Replace(kTiny, "V 0 2 1", "V 0 2"), "three vertex indices"},
      {"a negative index", Replace(kTiny, "V 0 2 1", "V 0 -2 1"), "three vertex indices"},
      {"more polygons than lines", Replace(kTiny, "V 3 T 3 P 1", "V 3 T 3 P 2"), "three vertex indices"},
      {"a block without its end", Replace(kTiny, "OBJECT_END\n\nOBJECT_START", "\nOBJECT_START"), "OBJECT_END"},
      {"the last block without its end", kTiny.substr(0, kTiny.rfind("OBJECT_END")), "OBJECT_END"},
      {"a block missing its polygons", Replace(kTiny, "POLYGON\n V 0 2 1\nOBJECT_END\n\n", ""), "POLYGON"},
      {"a line too long", Replace(kTiny, "NAME WOOD", "NAME " + longLine), "longer than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = Refusal(c.text);
    // Looking for a phrase, and not just for a refusal, shows that the file failed for the
    // intended reason. Phrases are kept short so that the rest of the message can be reworded.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// The text is complete once the last OBJECT_END is whole; the newline after it is optional, so the
// last two lengths parse and the shorter ones are refused.
TEST(BadModelFile, NoCutOfAGoodFileCrashesAndOnlyTheWholeLastBlockParses) {
  const size_t end = kTiny.rfind("OBJECT_END") + std::string("OBJECT_END").size();
  for (size_t length = 0; length <= kTiny.size(); ++length) {
    Parser::CParsedModel model;
    std::string error;
    // The cut is a view into kTiny, so the character after a short cut is the rest of the file and
    // not a terminating zero. The parser has to go by the length it is given.
    const bool parsed = Parser::ParseText(std::string_view(kTiny).substr(0, length), model, error);
    EXPECT_EQ(parsed, length >= end) << length << ": " << error;
  }
}

// A data folder of its own, on a program whose debugger output is captured.
class ModelFolder : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = harness::MakeTempFolder("models");
    // The folder is given with a trailing backslash, since paths are made by appending to it,
    // while Write puts the files down with forward slashes. Loading therefore also depends on the
    // separators being translated.
    data_ = folder_ + "/Baggage\\";
    // The refusals are expected, so they are kept out of the test's own output and captured for
    // DebugLines to count.
    system_.setDebugOutputToStderr(false);
    system_.captureDebugOutput(true);
  }
  // An ASSERT here leaves only this function, so the test that called it runs on and fails later
  // at its load.
  void Write(const std::string& below, const std::string& text) {
    std::string path = folder_ + "/Baggage/" + below;
    for (char& c : path)
      if (c == '\\') c = '/';
    ASSERT_TRUE(plat::createDirectories(plat::parentFolder(path)));
    ASSERT_TRUE(plat::writeFileAtomic(path, text));
  }
  // Reading also clears the capture, so each call returns the lines written since the last one. A
  // newline at the very end does not produce an extra empty line, because the loop stops when it
  // reaches the end of the text.
  std::vector<std::string> DebugLines() {
    std::vector<std::string> lines;
    std::string text = system_.capturedDebugOutput();
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find('\n', at);
      // When the last line has no newline, end is npos and the length becomes huge; substr cuts it
      // to what is left of the text.
      lines.push_back(text.substr(at, end - at));
      at = end == std::string::npos ? text.size() : end + 1;
    }
    system_.clearCapturedDebugOutput();
    return lines;
  }
  bool Load(int32_t nation, int32_t type, Parser::CModelCache* cache = nullptr) {
    RecordingSet hull{0, {}}, parts{0, {}};
    // A leftover tree is put in place before the load, so that a null root_ afterwards proves the
    // loader cleared it and was not just never set.
    root_.reset(new CD3DPolySet("stale", -1, 0));
    return ParseRTGFile(data_, nation, type, false, root_, hull.Adder(), parts.Adder(), cache);
  }

  // The system is built on a reference to the backend, so the backend must be declared first:
  // members are built in this order and destroyed in reverse.
  plat::HeadlessBackend backend_{plat::HeadlessOptions{}};
  plat::System system_{backend_};
  std::string folder_, data_;
  std::unique_ptr<CD3DPolySet> root_;
};

TEST_F(ModelFolder, ARefusedFileCostsItsTreeAndOneLineNamingIt) {
  // The file is written in mixed case and loaded as MobileModels\D\D74.rtg, so a complaint about
  // its index also proves that it was found whatever the case. Index 7 is refused because the
  // block has three vertices.
  Write("mobilemodels\\d\\d74.RTG", Replace(kTiny, "V 0 2 1", "V 0 7 1"));
  EXPECT_FALSE(Load(3, 2));
  EXPECT_EQ(root_, nullptr);
  const std::vector<std::string> lines = DebugLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("MobileModels\\D\\D74.rtg"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("not below 3"), std::string::npos) << lines[0];

  EXPECT_FALSE(Load(3, 3)) << "a file that is not there";
  EXPECT_EQ(DebugLines().size(), 1u);
  EXPECT_FALSE(Load(14, 0)) << "a nation out of range";
  EXPECT_EQ(DebugLines().size(), 1u);
}

TEST_F(ModelFolder, TheCacheParsesEachFileOnceAndReportsARefusalOnce) {
  Write("MobileModels\\A\\A120.rtg", kTiny);
  Write("MobileModels\\M\\Whale.rtg", "no model");
  Parser::CModelCache cache;
  ASSERT_TRUE(Load(0, 0, &cache));
  const std::string name = root_->Name();
  // Nations 2 and 10 share the folder; the file is not read again.
  Write("MobileModels\\A\\A120.rtg", "changed");
  // The file on disk now holds no model, so a second read would be refused. Success here can only
  // come from the cache.
  EXPECT_TRUE(Load(2, 0, &cache));
  EXPECT_TRUE(Load(10, 0, &cache));
  EXPECT_EQ(root_->Name(), name);
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_FALSE(Load(0, 12, &cache));
  // Type 12 uses one file for the nations, so this asks for the refused file again. The refusal is
  // remembered like a good model: it fails once more without a new debug line and takes up one
  // entry in the cache.
  EXPECT_FALSE(Load(5, 12, &cache));
  EXPECT_EQ(DebugLines().size(), 1u);
  EXPECT_EQ(cache.Size(), 2u);
  // Each mobile still gets a tree of its own.
  std::unique_ptr<CD3DPolySet> first = std::move(root_);
  ASSERT_TRUE(Load(0, 0, &cache));
  // The first tree is still held by first, so its memory cannot have been reused and equal
  // addresses would mean a shared tree.
  EXPECT_NE(first.get(), root_.get());
}

// --- Paths -----------------------------------------------------------------------------------------

TEST(ModelPaths, ModelFilesGoByFolderLetterAndTypeCode) {
  // Types 0 to 8 go by the nation's folder letter and a type code, so nation 4 with type 2 gives
  // R\R74. From type 9 on, the nation no longer matters and the name comes from folder M. A nation
  // or type out of range gives an empty path.
  struct Case {
    int32_t nation, type;
    const char* path;
  } cases[] = {
      {0, 0, "X\\MobileModels\\A\\A120.rtg"},   {1, 7, "X\\MobileModels\\D\\DM1.rtg"},
      {4, 2, "X\\MobileModels\\R\\R74.rtg"},    {12, 3, "X\\MobileModels\\M\\M38.rtg"},
      {6, 8, "X\\MobileModels\\N\\NM2.rtg"},    {8, 6, "X\\MobileModels\\O\\O10.rtg"},
      {5, 9, "X\\MobileModels\\M\\Launch.rtg"}, {3, 10, "X\\MobileModels\\M\\Canoe.rtg"},
      {0, 11, "X\\MobileModels\\M\\BigWhale.rtg"}, {9, 12, "X\\MobileModels\\M\\Whale.rtg"},
      {5, 13, "X\\MobileModels\\M\\lrgIce.rtg"}, {5, 14, "X\\MobileModels\\M\\smlIce.rtg"},
      {-1, 0, ""},                               {0, 15, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Parser::BuildModelPath("X\\", c.nation, c.type), c.path);
}

// A ghost's texture depends on the type alone: nation 4 with type 1 still gives 100\ghost100t.bmp.
// Types 9 and up mostly have one texture at the top of the folder for the nations.
TEST(ModelPaths, TexturesGoByNationAndTypeWithTheirDamagedTwins) {
  struct Case {
    bool ghost;
    int32_t nation, type;
    const char* path;
  } cases[] = {
      {false, 6, 3, "038\\zuu38t.bmp"},   {false, 0, 3, "038\\ang38t.bmp"},  {true, 4, 1, "100\\ghost100t.bmp"},
      {false, 0, 2, "074\\ang74t.bmp"},   {false, 1, 7, "M1\\drnM1t.bmp"},   {false, 7, 0, "038\\nat38t.bmp"},
      {false, 7, 11, "038\\nat38t.bmp"},  // kept quirk: natives take their ship texture whatever the model
      {false, 0, 9, "Launcht.bmp"},       {false, 3, 10, "Canoet.bmp"},      {false, 2, 13, "Icet.bmp"},
      {false, 2, 14, "Icet.bmp"},         {false, 13, 0, "120\\120t.bmp"},   {true, 0, 6, "010\\ghost010t.bmp"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Parser::BuildTexturePath("X\\", c.ghost, c.nation, c.type), std::string("X\\MobileTextures\\") + c.path);
  EXPECT_EQ(Parser::DamagedTexturePath("X\\MobileTextures\\100\\ghost100t.bmp"),
            "X\\MobileTextures\\100\\ghost100td.bmp");
  // The d goes before the last dot, the one of the extension; the dot in the folder name a.b must
  // be left alone.
  EXPECT_EQ(Parser::DamagedTexturePath("X\\a.b\\Icet.bmp"), "X\\a.b\\Icetd.bmp");
}

// --- The generated models ------------------------------------------------------------------------

// The generated sample data, made once for these tests.
const sample::BaggageContents& Contents() {
  // Built at the first call and kept until the program ends, so the pointers handed out by File
  // stay valid in the tests.
  static const sample::BaggageContents contents = sample::BuildSampleBaggage();
  return contents;
}

const sample::Member* File(const std::string& name) {
  // Names are compared exactly, with their backslashes and case, so the generated names have to be
  // spelt just as the path builders spell them. An unknown name gives null.
  for (const sample::Member& m : Contents().files)
    if (m.name == name) return &m;
  return nullptr;
}

struct Generated {
  int32_t nation, type;
  std::string path;
  Parser::CParsedModel model;
};

// Every model file the game can ask for, parsed, with the first nation that uses it.
const std::vector<Generated>& GeneratedModels() {
  static const std::vector<Generated> models = [] {
    std::vector<Generated> out;
    for (int32_t nation = 0; nation < Parser::kNations; ++nation) {
      for (int32_t type = 0; type < Parser::kModelTypes; ++type) {
        const std::string path = Parser::BuildModelPath("", nation, type);
        // Several nations lead to one file, so a path already taken is skipped and the entry keeps
        // the first nation that reached it. Later tests rely on this nation for the rectangle
        // comparison.
        bool seen = false;
        for (const Generated& g : out) seen = seen || g.path == path;
        if (seen) continue;
        const sample::Member* file = File(path);
        // A missing file is reported and left out, so the count of 69 fails as well. A file that
        // does not parse is reported but still added, with whatever was read of it.
        EXPECT_NE(file, nullptr) << path;
        if (file == nullptr) continue;
        Generated g{nation, type, path, {}};
        std::string error;
        EXPECT_TRUE(Parser::ParseText(std::string(file->bytes.begin(), file->bytes.end()), g.model, error))
            << path << ": " << error;
        out.push_back(std::move(g));
      }
    }
    return out;
  }();
  return models;
}

// A generated model's tree built as an image builds it: lists, pivots and classes.
struct Image {
  // Declared before the lists, so it is built first and destroyed last; the sets reached through
  // the lists belong to this tree.
  Tree tree;
  CD3DPolySetList hullList, partsList, sails, foreAft, byKind;

  // Classify runs on both branches with the same three lists, so they end up holding the hull's
  // sets and the sails' sets together: decks come from the first call and sails from the second.
  explicit Image(const Generated& g) : tree(g.model, g.nation, g.type) {
    tree.Hull().Build(&hullList);
    tree.Sails().Build(&partsList);
    tree.Sails().FindMastPivots();
    tree.Hull().Classify(sails, foreAft, byKind);
    tree.Sails().Classify(sails, foreAft, byKind);
  }
};

TEST(GeneratedModels, EveryModelTheGameNamesParsesIntoItsTree) {
  ASSERT_EQ(GeneratedModels().size(), 63u + 6u) << "seven folders of nine ships, and the shared six";
  for (const Generated& g : GeneratedModels()) {
    SCOPED_TRACE(g.path);
    Image image(g);
    // The root's name must be the file name without folder and extension: MobileModels\A\A120.rtg
    // gives A120.
    const std::string file = g.path.substr(g.path.rfind('\\') + 1);
    EXPECT_EQ(image.tree.root->Name(), file.substr(0, file.find('.')));
    EXPECT_GT(image.hullList.Count(), 0);
    for (const CD3DPolySet* set : image.hullList) EXPECT_LT(set->TriangleCount(), 100) << set->Name();
    if (g.type <= 8) {
      // Three masts, each with one to three sails, and decks whose damage shows.
      for (const char* mast : {"M1", "M2", "M3"}) EXPECT_NE(image.tree.Sails().FindByName(mast), nullptr) << mast;
      for (int m = 1; m <= 3; ++m) {
        // The counts cover the sails and not the mast itself: A120 has M1 and three sails on it,
        // which would make four.
        EXPECT_GE(image.byKind.KindCount(m), 1u) << m;
        EXPECT_LE(image.byKind.KindCount(m), 3u) << m;
      }
      EXPECT_GE(image.byKind.KindCount(0), 1u);
      const bool merchant = g.type >= 7;
      // Types 0 to 6 have one set each of kinds 5 and 6, and types 7 and 8 have none.
      EXPECT_EQ(image.byKind.KindCount(5), merchant ? 0u : 1u);
      EXPECT_EQ(image.byKind.KindCount(6), merchant ? 0u : 1u);
      if (!merchant) {
        const CD3DPolySet* course = image.tree.Sails().FindByName("M2S1");
        ASSERT_NE(course, nullptr);
        EXPECT_EQ(course->PolyCount(), 32u) << "the two halves of the main course in one set";
      }
    } else if (g.type == 11 || g.type == 12) {
      EXPECT_EQ(image.sails.Count(), 1) << "the flukes";
    } else {
      EXPECT_EQ(image.partsList.Count(), 0) << "boats and icebergs are all hull";
    }
  }
}

// The sets are compared by position, so the order in the file is part of what is fixed here, along
// with names and triangle counts.
TEST(GeneratedModels, TheTreesHoldTheirNamedSets) {
  using Sets = std::vector<std::pair<std::string, size_t>>;  // name, triangles
  struct Case {
    const char* path;
    Sets hull, sails;
  } cases[] = {
      {"MobileModels\\A\\A120.rtg",
       {{"HULLBODY", 40}, {"DECK", 12}, {"QUARTERDECK", 12}},
       {{"M1", 12}, {"M1S1", 16}, {"M1S2", 16}, {"M1S3", 16}, {"M2", 12}, {"M2S1", 32}, {"M2S2", 16},
        {"M2S3", 16}, {"M3", 12}, {"M3S1", 16}, {"M3S2", 16}, {"FORJIB", 4}, {"AFTSPANKER", 4}}},
      {"MobileModels\\D\\DM1.rtg",
       {{"HULLBODY", 40}, {"DECK", 12}},
       {{"M1", 12}, {"M1S1", 4}, {"M1S2", 4}, {"M2", 12}, {"M2S1", 4}, {"M3", 12}, {"M3S1", 4}}},
      {"MobileModels\\M\\Launch.rtg", {{"LAUNCHBODY", 40}, {"BOARDS", 12}}, {}},
      {"MobileModels\\M\\Whale.rtg", {{"WHALEBODY", 60}}, {{"M2S1", 4}}},
      {"MobileModels\\M\\lrgIce.rtg", {{"ICEBERG", 56}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Generated* g = nullptr;
    for (const Generated& m : GeneratedModels())
      if (m.path == c.path) g = &m;
    ASSERT_NE(g, nullptr);
    Tree tree(g->model, g->nation, g->type);
    for (const auto& [set, expected] : {std::pair{&tree.Hull(), &c.hull}, std::pair{&tree.Sails(), &c.sails}}) {
      // Fatal, because the loop below indexes the children by the expected count and would run
      // past the end of a shorter list.
      ASSERT_EQ(set->ChildCount(), expected->size()) << set->Name();
      for (size_t i = 0; i < expected->size(); ++i) {
        EXPECT_EQ(set->Child(i).Name(), (*expected)[i].first);
        EXPECT_EQ(set->Child(i).PolyCount(), (*expected)[i].second) << (*expected)[i].first;
      }
    }
  }
}

TEST(GeneratedModels, EverySailTurnsAboutAnAxisItTouches) {
  for (const Generated& g : GeneratedModels()) {
    SCOPED_TRACE(g.path);
    Image image(g);
    for (const CD3DPolySet* sail : image.sails) {
      // This element is the z translation of the pivot matrix. A sail whose mast was not found has
      // 0 here, so a mast standing exactly at z = 0 would look the same; the generated masts have
      // to keep off that plane.
      const float pivot = sail->MastPivot()._43;
      EXPECT_NE(pivot, 0.0f) << sail->Name() << ": its mast was found";
      bool touches = false;
      for (size_t i = 0; i < sail->VertexCount(); ++i) {
        const D3DLVERTEX& v = sail->Vertices()[i];
        // One vertex on the axis is enough: x must be exactly 0 and z within 0.00001 of the pivot.
        // A sail without such a vertex would swing around its mast at a distance when turned.
        touches = touches || (v.x == 0.0f && std::fabs(v.z - pivot) < 1e-5f);
      }
      EXPECT_TRUE(touches) << sail->Name();
    }
  }
}

TEST(GeneratedModels, OutwardFacesAreWoundClockwiseOnScreen) {
  // Seen from the view (above and south), an outward face's (b - a) x (c - a) points at the
  // viewer, which is clockwise on the screen: closed parts enclose a positive volume, sheets
  // are two-sided, and decks and a boat's boards face up.
  for (const Generated& g : GeneratedModels()) {
    SCOPED_TRACE(g.path);
    Image image(g);
    for (const CD3DPolySetList* list : {&image.hullList, &image.partsList}) {
      for (const CD3DPolySet* set : *list) {
        const D3DLVERTEX* v = set->Vertices();
        double cx = 0, cy = 0, cz = 0;
        // The centre of the vertices becomes the origin for the sums below, which keeps the
        // numbers small and gives closed parts a reference point of their own.
        for (size_t i = 0; i < set->VertexCount(); ++i) cx += v[i].x, cy += v[i].y, cz += v[i].z;
        const double n = static_cast<double>(set->VertexCount());
        cx /= n, cy /= n, cz /= n;
        double volume = 0, area[3] = {0, 0, 0};
        bool up = true;
        // The vertices are unshared, three in a row to a triangle, hence the step of 3.
        for (size_t i = 0; i < set->VertexCount(); i += 3) {
          const double a[3] = {v[i].x - cx, v[i].y - cy, v[i].z - cz};
          const double b[3] = {v[i + 1].x - cx, v[i + 1].y - cy, v[i + 1].z - cz};
          const double c[3] = {v[i + 2].x - cx, v[i + 2].y - cy, v[i + 2].z - cz};
          const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
          const double e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
          const double cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                   e1[0] * e2[1] - e1[1] * e2[0]};
          // This adds six times the signed volume of the tetrahedron between the centre and the
          // face. Over a closed part the sum is positive when the faces are wound outward; only
          // the sign is used, so the factor stays in.
          volume += a[0] * cross[0] + a[1] * cross[1] + a[2] * cross[2];
          // The cross products add up to twice the total area vector. In a two-sided sheet, a
          // triangle with cross product (0, 0, 2) has a twin with (0, 0, -2), so the sums come to
          // zero.
          for (int k = 0; k < 3; ++k) area[k] += cross[k];
          // One triangle facing sideways or down is enough to clear this, so a deck cannot pass on
          // its average direction.
          up = up && cross[1] > 0;
        }
        const int32_t kind = set->PartKind();
        if (kind >= 1 && kind <= 6) {
          for (double component : area) EXPECT_NEAR(component, 0.0, 1e-9) << set->Name() << " is two-sided";
        } else if (set->Name() == "DECK" || set->Name() == "BOARDS") {
          EXPECT_TRUE(up) << set->Name();
        } else {
          EXPECT_GT(volume, 0.0) << set->Name();
        }
      }
    }
  }
}

// The surface point of a model-space point, as the 3-D handlers' view and viewport place it:
// turned 65 degrees about x, one model unit to 144 pixels, the origin at (72, 72).
void Project(const float p[3], double& x, double& y) {
  const double view = 65.0 * 3.14159265358979323846 / 180.0;
  // Half a model unit above the origin and a quarter to the right, (0.25, 0.5, 0), lands at x = 72
  // + 36 = 108 and y = 72 - 144 * 0.5 * 0.4226, about 41.6. Surface rows count downward, so higher
  // points get a smaller y.
  x = 72.0 + 144.0 * p[0];
  y = 72.0 - 144.0 * (p[1] * std::cos(view) + p[2] * std::sin(view));
}

TEST(GeneratedModels, EveryPoseStaysInsideTheModelRectangle) {
  // Every heading (in steps of 20 degrees), heels both ways, sails turned both ways and
  // sinking upright; what lies at or below the water is not drawn.
  const float rad = 3.14159265358979f / 180.0f;
  struct Pose {
    float heel, sink;
  } poses[] = {{0, 0}, {12.5f, 0}, {-12.5f, 0}, {0, 0.04f}, {0, 0.12f}};
  for (int32_t nation = 0; nation < Parser::kNations; ++nation) {
    for (int32_t type = 0; type < Parser::kModelTypes; ++type) {
      const std::string path = Parser::BuildModelPath("", nation, type);
      const Generated* g = nullptr;
      for (const Generated& m : GeneratedModels())
        if (m.path == path) g = &m;
      ASSERT_NE(g, nullptr);
      const sample::ModelRectangle box = sample::ModelRectangleOf(nation, type);
      const sample::ModelRectangle first = sample::ModelRectangleOf(g->nation, g->type);
      // The poses are run once per file, for the nation that was parsed with it. For the other
      // nations it is enough that their rectangle agrees.
      if (nation != g->nation) {
        // Nations that share a model file share its rectangle.
        EXPECT_EQ(box.left, first.left);
        EXPECT_EQ(box.bottom, first.bottom);
        continue;
      }
      SCOPED_TRACE(path);
      Image image(*g);
      // The extremes start inverted so that the first drawn point replaces them. If nothing were
      // drawn they would stay inverted and pass the four limits, but the fill check at the end
      // would then fail on a negative size.
      double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
      for (int heading = 0; heading < 360; heading += 20) {
        for (const Pose& pose : poses) {
          for (float turn : {-90.0f, 0.0f, 90.0f}) {
            D3DMATRIX h, heel, sailTurn, identity;
            RotateYMatrix(h, -heading * rad);
            RotateXMatrix(heel, -pose.heel * rad);
            // In the table of poses a hull either heels or sinks, and a shift along y is
            // unaffected by a turn about y, so the place of the translation in the product makes
            // no difference here. A pose with both would depend on it.
            image.tree.root->LocalMatrix() = Translation(0, -pose.sink, 0) * h * heel;
            image.sails.SetSailTransforms(RotateYMatrix(sailTurn, -turn * rad), IdentityMatrix(identity));
            CD3DMatrixStack stack;
            // Has to follow both matrix settings, since the vertices read below are the result of
            // this pass.
            image.tree.root->Transform(stack);
            for (const CD3DPolySetList* list : {&image.hullList, &image.partsList}) {
              for (const CD3DPolySet* set : *list) {
                const D3DLVERTEX* v = set->Vertices();
                for (size_t i = 0; i < set->VertexCount(); i += 3) {
                  // The drawn part of the triangle: its corners above the water and where its
                  // edges cross it.
                  for (int e = 0; e < 3; ++e) {
                    // The edge runs from corner e to the next one, with 2 wrapping to 0. Each
                    // corner is the start of one edge, so it is considered once, and each crossing
                    // is found once per triangle.
                    const D3DLVERTEX& a = v[i + e];
                    const D3DLVERTEX& b = v[i + (e + 1) % 3];
                    std::vector<std::array<float, 3>> points;
                    if (a.y > 0) points.push_back({a.x, a.y, a.z});
                    if ((a.y > 0) != (b.y > 0)) {
                      // The share of the edge at which it meets y = 0: from a height of 0.3 to
                      // -0.1 it is -0.3 / -0.4 = 0.75. The divisor cannot be zero, because one end
                      // is above the water and the other is not.
                      const float t = (0 - a.y) / (b.y - a.y);
                      points.push_back({a.x + (b.x - a.x) * t, 0.0f, a.z + (b.z - a.z) * t});
                    }
                    for (const auto& p : points) {
                      double x, y;
                      Project(p.data(), x, y);
                      minX = std::min(minX, x), maxX = std::max(maxX, x);
                      minY = std::min(minY, y), maxY = std::max(maxY, y);
                    }
                  }
                }
              }
            }
          }
        }
      }
      EXPECT_GE(minX, box.left);
      EXPECT_LE(maxX, box.right);
      EXPECT_GE(minY, box.top);
      EXPECT_LE(maxY, box.bottom);
      // And the model fills a good part of it.
      EXPECT_GT(std::max((maxX - minX) / (box.right - box.left), (maxY - minY) / (box.bottom - box.top)), 0.6);
    }
  }
}

TEST(GeneratedModels, EveryTextureTheGameNamesHasItsDamagedTwinAndNoKeyColour) {
  std::vector<std::string> paths;
  for (int32_t type = 0; type < Parser::kModelTypes; ++type) {
    for (int32_t nation = 0; nation < Parser::kNations; ++nation)
      paths.push_back(Parser::BuildTexturePath("", false, nation, type));
    // Ghost textures exist for types 0 to 8 only and do not depend on the nation, so one nation
    // stands for the rest.
    if (type <= 8) paths.push_back(Parser::BuildTexturePath("", true, 0, type));
  }
  for (const std::string& path : paths) {
    for (const std::string& name : {path, Parser::DamagedTexturePath(path)}) {
      SCOPED_TRACE(name);
      // A search from the end limited to position 0 finds the text only at the start, so this is a
      // test of the prefix.
      EXPECT_EQ(name.rfind("MobileTextures\\", 0), 0u);
      EXPECT_NE(File(name), nullptr);
    }
  }
  size_t textures = 0;
  for (const sample::Member& m : Contents().files) {
    if (m.name.rfind("MobileTextures\\", 0) != 0) continue;
    SCOPED_TRACE(m.name);
    ++textures;
    plat::BmpImage image;
    std::string error;
    ASSERT_TRUE(plat::decodeBmp(m.bytes, image, &error)) << error;
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 64);
    // Fatal, so that a wrongly coloured texture stops at its first pixel and does not report up to
    // 64 * 64 = 4096 failures.
    for (uint16_t p : image.pixels) ASSERT_NE(p, 0x07E0);
  }
  EXPECT_EQ(textures % 2, 0u);
  // The sum is 108 + 2 + 9 + 5 = 124 textures, doubled for the damaged twins to at least 248
  // files.
  EXPECT_GE(textures, 2 * (12u * 9u + 2u + 9u + 5u));
}

TEST(GeneratedModels, LoadFromTheWrittenDataFolder) {
  // The generated folder as the game finds it: through the model paths, any case.
  const std::string folder = harness::MakeTempFolder("generated-models");
  for (const sample::Member& m : Contents().files) {
    // Only the models are written out. The loads still succeed without the textures, because the
    // recording sets merely note the paths they are given.
    if (m.name.rfind("MobileModels\\", 0) != 0) continue;
    std::string path = folder + "/" + m.name;
    for (char& c : path)
      if (c == '\\') c = '/';
    ASSERT_TRUE(plat::createDirectories(plat::parentFolder(path)));
    ASSERT_TRUE(plat::writeFileAtomic(path, m.bytes));
  }
  Parser::CModelCache cache;
  for (int32_t nation = 0; nation < Parser::kNations; ++nation) {
    for (int32_t type = 0; type < Parser::kModelTypes; ++type) {
      RecordingSet hull{0, {}}, parts{0, {}};
      std::unique_ptr<CD3DPolySet> root;
      // Nation 3 is loaded as a ghost, so the ghost branch runs over the generated files too.
      // Ghosts use the same model files, which is why the cache count below is not affected.
      EXPECT_TRUE(ParseRTGFile(folder + "/", nation, type, nation == 3, root, hull.Adder(), parts.Adder(), &cache))
          << nation << " " << type;
    }
  }
  // The nations and types together reach 63 ship files and 6 shared ones; a larger number would
  // mean that a file was stored under more than one key.
  EXPECT_EQ(cache.Size(), 69u);
}

}  // namespace
