// Poly sets and their lists, the matrix stack and the single-precision matrix functions, on
// values worked out by hand (row vectors: a point is transformed as p x M).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "graphics/D3DPolySet.h"

namespace {

// Checks a tree of named triangle sets and the matrices that move it. Sets are filled and joined
// into a tree, Build makes their vertex buffers and bounds, and Transform then walks the tree with
// a matrix stack and writes moved corners. For ship models, the names sort the sets into kinds,
// FindMastPivots finds where sails turn, and damage values become levels that shorten sails.
// Expected numbers are small enough to follow by hand, and the helpers below build the triangles
// and trees.
constexpr float kPi = 3.14159265358979f;
// Absorbs single-precision rounding: the cosine of kPi / 2 comes out as a tiny number and not
// exactly 0.
constexpr float kEps = 1e-5f;

// p is a copy that serves as both source and target, so the caller's point stays as it was.
D3DVECTOR Apply(const D3DMATRIX& m, D3DVECTOR p) { return TransformPoint(p, p, m); }

void ExpectPoint(const D3DVECTOR& p, float x, float y, float z) {
  EXPECT_NEAR(p.x, x, kEps);
  EXPECT_NEAR(p.y, y, kEps);
  EXPECT_NEAR(p.z, z, kEps);
}

D3DVERTEX Corner(float x, float y, float z, float u = 0, float v = 0) {
  D3DVERTEX c;
  c.x = x, c.y = y, c.z = z, c.tu = u, c.tv = v;
  return c;
}

// Each triangle is made on the heap because AddPoly takes over its ownership.
std::unique_ptr<CD3DPoly> Triangle(const D3DVERTEX& a, const D3DVERTEX& b, const D3DVERTEX& c) {
  return std::make_unique<CD3DPoly>(a, b, c);
}

// A set holding one triangle with the given corners.
std::unique_ptr<CD3DPolySet> SetWith(const std::string& name, std::initializer_list<D3DVERTEX> corners,
                                     int32_t kindFlag = 0) {
  auto set = std::make_unique<CD3DPolySet>(name, 3, kindFlag);
  std::vector<D3DVERTEX> c(corners);
  // Takes corners in threes, so six corners make two triangles and a leftover one or two are
  // dropped. Writing i + 2 on the left avoids an unsigned underflow for short lists.
  for (size_t i = 0; i + 2 < c.size(); i += 3) set->AddPoly(Triangle(c[i], c[i + 1], c[i + 2]));
  return set;
}

// --- Matrix functions --------------------------------------------------------------------------

TEST(MatrixFunctions, RotationsPlaceTheirSinesAsGiven) {
  // At 30 degrees the sine (0.5) and cosine (0.866) differ, so swapped entries or a wrong sign
  // can't go unnoticed.
  const float a = 30.0f * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
  D3DMATRIX m;
  RotateXMatrix(m, a);
  EXPECT_FLOAT_EQ(m._22, c);
  EXPECT_FLOAT_EQ(m._23, -s);
  EXPECT_FLOAT_EQ(m._32, s);
  EXPECT_FLOAT_EQ(m._33, c);
  EXPECT_EQ(m._11, 1.0f);
  RotateYMatrix(m, a);
  EXPECT_FLOAT_EQ(m._11, c);
  EXPECT_FLOAT_EQ(m._13, s);
  EXPECT_FLOAT_EQ(m._31, -s);
  EXPECT_EQ(m._22, 1.0f);
  RotateZMatrix(m, a);
  EXPECT_FLOAT_EQ(m._12, -s);
  EXPECT_FLOAT_EQ(m._21, s);
  EXPECT_EQ(m._33, 1.0f);
  EXPECT_EQ(m._44, 1.0f);
  // Row vectors: a quarter turn about y takes x to z, about x takes y to -z, about z x to -y.
  const float q = kPi / 2;
  // The functions return the matrix they write, so m can be refilled inside each call. With row
  // vectors, (1, 0, 0) picks out the first row, here (cos, 0, sin) = (0, 0, 1).
  ExpectPoint(Apply(RotateYMatrix(m, q), {1, 0, 0}), 0, 0, 1);
  ExpectPoint(Apply(RotateXMatrix(m, q), {0, 1, 0}), 0, 0, -1);
  ExpectPoint(Apply(RotateZMatrix(m, q), {1, 0, 0}), 0, -1, 0);
}

TEST(MatrixFunctions, TranslationScaleAndIdentityWriteTheWholeMatrix) {
  D3DMATRIX m;
  // Fills every element with 9 so that one the function fails to write shows up.
  for (int i = 0; i < 16; ++i) m.at(i / 4, i % 4) = 9.0f;
  TranslateMatrixV(m, {1, 2, 3});
  EXPECT_EQ(m._41, 1.0f);
  EXPECT_EQ(m._42, 2.0f);
  EXPECT_EQ(m._43, 3.0f);
  EXPECT_EQ(m._14, 0.0f);
  EXPECT_EQ(m._44, 1.0f);
  ExpectPoint(Apply(m, {1, 1, 1}), 2, 3, 4);
  ExpectPoint(Apply(ScaleMatrix(m, 2, 3, 4), {1, 1, 1}), 2, 3, 4);
  ExpectPoint(Apply(ScaleMatrixV(m, {2, 3, 4}), {1, 0, 0}), 2, 0, 0);
  ExpectPoint(Apply(ScaleMatrixUniform(m, 5), {1, 1, 1}), 5, 5, 5);
  // m held a translation before the scalings, so this proves that they replace the fourth row too.
  EXPECT_EQ(m._41, 0.0f);
  ZeroMatrix(m);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.at(i / 4, i % 4), 0.0f);
  IdentityMatrix(m);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.at(i / 4, i % 4), i / 4 == i % 4 ? 1.0f : 0.0f);
}

TEST(MatrixFunctions, TheProductTakesItsSecondMatrixFirst) {
  // out = b x a: the point is turned by b, then moved by a.
  D3DMATRIX a, b, out;
  TranslateMatrix(a, 1, 0, 0);
  RotateYMatrix(b, kPi / 2);
  // (1, 0, 0) turns to (0, 0, 1) and is then moved to (1, 0, 1).
  MultiplyMatrix(out, a, b);
  ExpectPoint(Apply(out, {1, 0, 0}), 1, 0, 1);
  // The other order moves first, then turns.
  MultiplyMatrix(out, b, a);
  // Here the point moves to (2, 0, 0) first, and the turn carries it to (0, 0, 2).
  ExpectPoint(Apply(out, {1, 0, 0}), 0, 0, 2);
  // The reading-order product agrees.
  ExpectPoint(Apply(b * a, {1, 0, 0}), 1, 0, 1);
}

TEST(MatrixFunctions, TheProductMayWriteOverEitherFactor) {
  D3DMATRIX a, b, expected;
  TranslateMatrix(a, 1, 2, 3);
  RotateZMatrix(b, 0.3f);
  MultiplyMatrix(expected, a, b);
  D3DMATRIX left = a, right = b;
  // The output is also an input, so the product must be complete before it is stored; otherwise
  // later elements would be computed from overwritten ones.
  MultiplyMatrix(left, left, b);
  MultiplyMatrix(right, a, right);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(left.at(i / 4, i % 4), expected.at(i / 4, i % 4));
    EXPECT_EQ(right.at(i / 4, i % 4), expected.at(i / 4, i % 4));
  }
}

TEST(MatrixFunctions, ThePointIsDividedByItsFourthComponent) {
  D3DMATRIX m;
  ScaleMatrix(m, 1, 1, 1);
  // With _44 = 2 and no other entries in the fourth column, w is 2 for every point, which halves
  // (2, 4, 6).
  m._44 = 2.0f;
  ExpectPoint(Apply(m, {2, 4, 6}), 1, 2, 3);
  // Mended: at w = 0 the point keeps its coordinates rather than becoming infinite.
  m._44 = 0.0f;
  ExpectPoint(Apply(m, {2, 4, 6}), 2, 4, 6);
}

TEST(MatrixStack, PopsWhatWasPushedAndIdentityOnceEmpty) {
  CD3DMatrixStack stack;
  EXPECT_TRUE(stack.Empty());
  EXPECT_EQ(stack.Current()._11, 1.0f);
  EXPECT_EQ(stack.Current()._41, 0.0f);
  stack.Push(Translation(1, 0, 0));
  stack.Push(Translation(2, 0, 0));
  EXPECT_EQ(stack.Depth(), 2u);
  // Push stores the matrix as given and does not multiply it by the one below: the top moves by 2,
  // not by 3.
  EXPECT_EQ(stack.Top()._41, 2.0f);
  EXPECT_EQ(stack.Pop()._41, 2.0f);
  EXPECT_EQ(stack.Pop()._41, 1.0f);
  // Popping an empty stack is allowed and gives identity, so the translation row is 0 and _44 is
  // 1.
  const D3DMATRIX none = stack.Pop();
  EXPECT_EQ(none._41, 0.0f);
  EXPECT_EQ(none._44, 1.0f);
}

// --- Poly sets -----------------------------------------------------------------------------------

TEST(PolySetKind, TheNameGivesThePartKind) {
  struct Case {
    const char* name;
    int32_t flag;
    int32_t kind;
  } cases[] = {
      {"M3S2", 0, 3},         {"M1S1", 0, 1},          {"M4S3", 1, 4},    {"MAST", 0, -1},  {"M1", 0, -1},
      {"M1", 1, 7},           {"M5S1", 0, -1},         {"M1DECK", 0, -1},  // an M name never is a deck
      {"FORDECK", 0, 5},      {"AFTDECK", 0, 6},       {"QUARTERDECK", 0, 0}, {"DECK", 1, 0}, {"HULLBODY", 0, -1},
      {"Sails", 1, 7},        {"FORJIB", 0, 5},        {"AFTSPANKER", 0, 6},  {"m1s1", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name decides first and the flag counts only when the name gives no kind: M4S3 with flag
    // 1 stays 4, while M1 with flag 1 becomes 7. FOR and AFT win over DECK, mast numbers end at 4,
    // and lower-case m1s1 doesn't match.
    EXPECT_EQ(CD3DPolySet(c.name, -1, c.flag).PartKind(), c.kind);
  }
}

TEST(PolySet, BuildFillsTheVertexBufferAndBoundsChildrenFirst) {
  auto root = std::make_unique<CD3DPolySet>("Root", -1, 0);
  auto empty = std::make_unique<CD3DPolySet>("EMPTY", -1, 0);
  auto child = SetWith("CHILD", {Corner(1, 2, 3, 0.25f, 0.5f), Corner(-1, 0, 4, 1, 0), Corner(0, 5, -2, 0, 1),
                                 Corner(0, 0, 0), Corner(0, 1, 0), Corner(1, 0, 0)});
  // TriangleCount changes meaning at Build: before it, two triangles give index 1; afterwards it
  // gives the count 2. An empty set reports -1 both times.
  EXPECT_EQ(child->TriangleCount(), 1) << "while loading: the last triangle's index";
  EXPECT_EQ(empty->TriangleCount(), -1);
  // Keeps a plain pointer for the checks, because the move below hands ownership to root; it is
  // valid only while root lives.
  CD3DPolySet* childSet = child.get();
  root->AddChild(std::move(empty));
  root->AddChild(std::move(child));
  root->AddPoly(Triangle(Corner(0, 0, 0), Corner(0, 0, 1), Corner(1, 0, 0)));

  CD3DPolySetList list;
  root->Build(&list);
  ASSERT_EQ(list.Count(), 2) << "the sets holding triangles, children first";
  EXPECT_EQ(list[0], childSet);
  EXPECT_EQ(list[1], root.get());
  // The empty set is built as well but is left out of the list.
  EXPECT_TRUE(root->Child(0).IsBuilt());
  EXPECT_EQ(root->Child(0).TriangleCount(), -1);
  EXPECT_EQ(childSet->TriangleCount(), 2);
  // Corners are not shared between triangles: two triangles always take 2 x 3 = 6 vertices.
  ASSERT_EQ(childSet->VertexCount(), 6u);
  const D3DLVERTEX& v = childSet->Vertices()[0];
  EXPECT_EQ(v.x, 1.0f);
  EXPECT_EQ(v.y, 2.0f);
  EXPECT_EQ(v.z, 3.0f);
  EXPECT_EQ(v.tu, 0.25f);
  EXPECT_EQ(v.tv, 0.5f);
  // Joining the three fields with OR gives 0 only if each of them is 0.
  EXPECT_EQ(v.reserved | v.color | v.specular, 0u);
  EXPECT_EQ(childSet->Poly(1).index, 1);
  EXPECT_EQ(childSet->Poly(1).owner, childSet);
  const float* b = childSet->Bounds();
  // The order is smallest x, y, z and then largest x, y, z. The y range 0 to 5, for example, comes
  // from corners (-1, 0, 4) and (0, 5, -2).
  const float expected[6] = {-1, 0, -2, 1, 5, 4};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(b[i], expected[i]) << i;
  EXPECT_EQ(childSet->MaxY(), 5.0f);
  EXPECT_EQ(childSet->MaxZ(), 4.0f);
}

TEST(PolySet, FindByNameLooksAtChildrenFirstIgnoringCaseAndSkipsEmptySets) {
  auto root = SetWith("SAIL", {Corner(0, 0, 0), Corner(0, 1, 0), Corner(1, 0, 0)});
  auto inner = std::make_unique<CD3DPolySet>("GROUP", -1, 0);
  auto deep = SetWith("sail", {Corner(0, 0, 0), Corner(0, 1, 0), Corner(1, 0, 0)});
  CD3DPolySet* deepSet = deep.get();
  inner->AddChild(std::make_unique<CD3DPolySet>("SAIL", -1, 0));  // empty: never found
  inner->AddChild(std::move(deep));
  root->AddChild(std::move(inner));
  // Both the root and the deep set match when case is ignored; the deep one wins because children
  // are searched before their parent.
  EXPECT_EQ(root->FindByName("Sail"), deepSet);
  // GROUP has no triangles of its own, so it can't be found itself, yet the search still passes
  // through it to its children.
  EXPECT_EQ(root->FindByName("GROUP"), nullptr);
  EXPECT_EQ(root->FindByName("SAILS"), nullptr);
}

TEST(PolySet, TransformComposesEachLevelBelowItsParent) {
  // Root moved by (10, 0, 0); its child turned a quarter about y first. A child corner at
  // (1, 0, 0) turns to (0, 0, 1), then moves to (10, 0, 1).
  auto root = SetWith("ROOT", {Corner(0, 0, 0), Corner(0, 1, 0), Corner(1, 0, 0)});
  auto child = SetWith("CHILD", {Corner(1, 0, 0), Corner(0, 1, 0), Corner(0, 0, 1)});
  CD3DPolySet* childSet = child.get();
  root->AddChild(std::move(child));
  // Build accepts null when no list of the sets is wanted.
  root->Build(nullptr);
  root->LocalMatrix() = Translation(10, 0, 0);
  RotateYMatrix(childSet->LocalMatrix(), kPi / 2);

  CD3DMatrixStack stack;
  // The transform writes its result twice, into each triangle's transformed corners and into the
  // vertex buffer, and both are checked below.
  root->Transform(stack);
  ExpectPoint(childSet->Poly(0).transformed[0], 10, 0, 1);
  const D3DLVERTEX& v = childSet->Vertices()[0];
  ExpectPoint({v.x, v.y, v.z}, 10, 0, 1);
  ExpectPoint(root->Poly(0).transformed[1], 10, 1, 0);
  EXPECT_EQ(root->Poly(0).model[1].x, 0.0f) << "the model positions stay";
  EXPECT_TRUE(stack.Empty());
  EXPECT_EQ(stack.Current()._41, 0.0f) << "the pass leaves identity current";
  // A second pass gives the same, not a doubled move.
  root->Transform(stack);
  // This holds because each pass starts from the model corners; starting from the transformed ones
  // would move the child to x = 20.
  ExpectPoint(childSet->Poly(0).transformed[0], 10, 0, 1);
}

// A "Sails" subtree: the masts M1..M3 (or a merchant's sails) and their sails.
struct Rig {
  // Owns the whole subtree, while sets holds plain pointers in the order of the Add calls, valid
  // only as long as this tree lives.
  std::unique_ptr<CD3DPolySet> sails;
  std::vector<CD3DPolySet*> sets;

  CD3DPolySet* Add(const std::string& name, std::initializer_list<D3DVERTEX> corners) {
    auto set = SetWith(name, corners);
    // The pointer is noted before the move, since set is null afterwards.
    sets.push_back(set.get());
    sails->AddChild(std::move(set));
    return sets.back();
  }
};

TEST(MastPivots, AWarshipPivotsAtItsMastsLargestZ) {
  Rig rig{std::make_unique<CD3DPolySet>("Sails", -1, 0), {}};
  rig.Add("M1", {Corner(0.1f, 0, 2), Corner(0, 1, 2.5f), Corner(-0.1f, 0, 2.2f)});
  CD3DPolySet* sail = rig.Add("M1S1", {Corner(-1, 0, 3), Corner(1, 0, 3), Corner(0, -1, 3)});
  CD3DPolySet* orphan = rig.Add("M2S1", {Corner(-1, 0, 0), Corner(1, 0, 0), Corner(0, -1, 0)});
  CD3DPolySet* mast = rig.sets[0];
  rig.sails->Build(nullptr);
  // Pivots are looked for after Build, once the whole subtree is in place. M1 has z values 2, 2.5
  // and 2.2, so its sail pivots at 2.5 and not at the sail's own z of 3.
  rig.sails->FindMastPivots();
  EXPECT_EQ(sail->MastPivot()._43, 2.5f);
  // The inverse undoes the shift to the mast, so the two must stay opposite for a turn to leave
  // the mast in place.
  EXPECT_EQ(sail->InverseMastPivot()._43, -2.5f);
  EXPECT_EQ(orphan->MastPivot()._43, 0.0f) << "no M2: no pivot";
  EXPECT_EQ(mast->MastPivot()._43, 0.0f) << "a mast is no sail";
}

TEST(MastPivots, AMerchantPivotsOnTheCentreLine) {
  // Merchant-type: masts 1 and 2 by their first sails, 3 by its mast; only corners on x = 0
  // count, smallest z for masts 1 and 3, largest for mast 2.
  Rig rig{std::make_unique<CD3DPolySet>("Sails", -1, 1), {}};
  CD3DPolySet* s1 = rig.Add("M1S1", {Corner(0, 0, 5), Corner(0, 1, 4), Corner(0.5f, 0, 1)});
  CD3DPolySet* s2 = rig.Add("M2S1", {Corner(0, 0, -1), Corner(0, 1, -3), Corner(0.5f, 0, 9)});
  rig.Add("M3", {Corner(0, 0, -4), Corner(0.3f, 1, -9), Corner(0, 1, -5)});
  CD3DPolySet* s3 = rig.Add("M3S2", {Corner(0, 0, 0), Corner(0, 1, 0), Corner(1, 0, 0)});
  rig.sails->Build(nullptr);
  rig.sails->FindMastPivots();
  // M1S1 has z 5 and 4 on the centre line and takes 4; its corner with z = 1 is off the line. M2S1
  // takes -1 over -3 and ignores 9.
  EXPECT_EQ(s1->MastPivot()._43, 4.0f);
  EXPECT_EQ(s2->MastPivot()._43, -1.0f);
  // The pivot comes from the mast M3, not from the sail M3S2, whose own z values are all 0. On M3,
  // -5 beats -4, and the -9 at x = 0.3 doesn't count.
  EXPECT_EQ(s3->MastPivot()._43, -5.0f);
}

TEST(MastPivots, AMerchantCornerOffTheCentreLineStaysWhenItStartsTheSearch) {
  // Kept quirk: the first corner is the starting choice even off x = 0.
  Rig rig{std::make_unique<CD3DPolySet>("Sails", -1, 1), {}};
  CD3DPolySet* s1 = rig.Add("M1S1", {Corner(0.5f, 0, -7), Corner(0, 1, 4), Corner(0, 0, 2)});
  rig.sails->Build(nullptr);
  rig.sails->FindMastPivots();
  // The first corner's -7 is smaller than both centre-line values, 4 and 2, so no later corner
  // replaces it.
  EXPECT_EQ(s1->MastPivot()._43, -7.0f);
}

// The parts-by-kind list of a model with decks, sails on three masts and fore and aft parts.
struct Classified {
  // Owns the sets, while the three lists refer to them. It is declared first and so destroyed
  // last, after the lists.
  std::unique_ptr<CD3DPolySet> root = std::make_unique<CD3DPolySet>("Sails", -1, 0);
  CD3DPolySetList sails, foreAft, byKind;

  explicit Classified(std::initializer_list<const char*> names) {
    for (const char* name : names) root->AddChild(SetWith(name, {Corner(0, 0, 0), Corner(0, 1, 0), Corner(1, 0, 0)}));
    root->Build(nullptr);
    root->Classify(sails, foreAft, byKind);
  }
  // Reads through the search result unchecked, so the name must be one of those given to the
  // constructor.
  int32_t LevelOf(const std::string& name) { return root->FindByName(name)->Level(); }
};

TEST(Classify, SetsJoinTheListsOfTheirKinds) {
  Classified c({"DECK", "M1", "M1S1", "M1S2", "M2S1", "FORJIB", "AFTSPANKER", "HULLBODY"});
  EXPECT_EQ(c.sails.Count(), 3);
  EXPECT_EQ(c.foreAft.Count(), 2);
  EXPECT_EQ(c.byKind.Count(), 6);
  // Indexed by kind from 0 to 6, and the sum is the list's 6 entries. M1 and HULLBODY have no kind
  // here and join no list.
  const uint32_t counts[7] = {1, 2, 1, 0, 0, 1, 1};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(c.byKind.KindCount(k), counts[k]) << k;
  EXPECT_EQ(c.sails.KindCount(1), 0u) << "only the parts-by-kind list counts";
}

TEST(SailLevels, DamageFillsWholeSailsFromTheStartSail) {
  struct Case {
    const char* what;
    int32_t start;
    float value;
    int32_t levels[3];  // M1S1, M1S2, M1S3
  } cases[] = {
      {"half of three sails: the start sail whole, the next half", 0, 0.5f, {6, 3, 0}},
      {"a fifth: the start sail a fifth, not three fifths", 0, 0.2f, {1, 0, 0}},
      {"the next sail wraps to the first", 2, 0.5f, {3, 0, 6}},
      {"all of it", 1, 1.0f, {6, 6, 6}},
      {"none", 1, 0.0f, {0, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Classified c({"M1S1", "M1S2", "M1S3"});
    c.byKind.SetStartIndex(1, k.start);
    // The values are indexed by kind, so only mast 1 is damaged.
    const float values[7] = {0, k.value, 0, 0, 0, 0, 0};
    // Value times sail count is shared out from the start sail onwards: 0.5 x 3 = 1.5 gives one
    // whole sail and one half. If the product is below 1, as in 0.2 x 3 = 0.6, the start sail
    // takes the plain value 0.2 instead.
    c.byKind.SetSailLevels(values);
    EXPECT_EQ(c.LevelOf("M1S1"), k.levels[0]);
    EXPECT_EQ(c.LevelOf("M1S2"), k.levels[1]);
    EXPECT_EQ(c.LevelOf("M1S3"), k.levels[2]);
  }
}

TEST(SailLevels, DecksSingleSailsAndForeAndAftPartsTakeTheirValues) {
  Classified c({"DECK", "M2S1", "FORJIB", "AFTSPANKER", "M3S1", "M3S2"});
  c.byKind.SetStartIndex(3, 1);
  const float values[7] = {0.5f, 0.0f, 0.3f, 0.25f, 0.0f, 1.0f, 0.99f};
  // The expected levels agree with seven equal steps, fraction dropped and capped at 6: 0.3 gives
  // 2.1 and so 2, while 0.99 gives 6.93 and so 6.
  c.byKind.SetSailLevels(values);
  EXPECT_EQ(c.LevelOf("DECK"), 3);
  EXPECT_EQ(c.LevelOf("M2S1"), 2);
  EXPECT_EQ(c.LevelOf("FORJIB"), 6);
  EXPECT_EQ(c.LevelOf("AFTSPANKER"), 6);
  // Two sails at 0.25: n x f = 0.5 < 1, so only the start sail (the second) takes 0.25.
  EXPECT_EQ(c.LevelOf("M3S1"), 0);
  EXPECT_EQ(c.LevelOf("M3S2"), 1);
}

TEST(SailLevels, AMastOfMoreThanThreeSailsKeepsThreeSlots) {
  // Mended: four sails on one mast fill three slots and the fourth shares the third's.
  Classified c({"M4S1", "M4S2", "M4S3", "M4S4", "M1S1"});
  // Index 3 modulo three is 0, so filling starts at the first sail.
  c.byKind.SetStartIndex(4, 3);  // past the slots: taken modulo three
  const float values[7] = {0, 0.1f, 0, 0, 1.0f, 0, 0};
  c.byKind.SetSailLevels(values);
  for (const char* name : {"M4S1", "M4S2", "M4S3", "M4S4"}) EXPECT_EQ(c.LevelOf(name), 6) << name;
  // M1S1 has a small value of its own, 0.1, which is too little for level 1, so a level of 6
  // spilling over from mast 4 would show.
  EXPECT_EQ(c.LevelOf("M1S1"), 0) << "the next mast's slots are untouched";
}

TEST(SailLevels, ValuesOutsideZeroToOneGiveTheEndLevels) {
  Classified c({"DECK", "FORJIB", "AFTSPANKER"});
  // NaN fails every ordered comparison, so simple limits on both sides can let it through, and
  // converting it to an integer is undefined. It has to end at level 0.
  const float values[7] = {-0.5f, 0, 0, 0, 0, 3.0f, std::nanf("")};
  c.byKind.SetSailLevels(values);
  EXPECT_EQ(c.LevelOf("DECK"), 0);
  EXPECT_EQ(c.LevelOf("FORJIB"), 6);
  EXPECT_EQ(c.LevelOf("AFTSPANKER"), 0);
}

TEST(SailLevels, StartIndicesStayWithinEachKindsCount) {
  Classified c({"M1S1", "M1S2", "M1S3", "DECK"});
  // The picks may vary, so mast 1 is checked only for its range 0 to 2. The single deck leaves 0
  // as the only choice.
  c.byKind.PickStartIndices();
  EXPECT_GE(c.byKind.StartIndex(1), 0);
  EXPECT_LT(c.byKind.StartIndex(1), 3);
  EXPECT_EQ(c.byKind.StartIndex(0), 0);
  EXPECT_EQ(c.byKind.StartIndex(2), -1) << "a kind without sets keeps -1";
}

TEST(SailTransform, ASailShortensAboutItsYardThenTurnsAboutItsMast) {
  // A sail whose yard is at y = 2 hangs on a mast at z = 1; its corner (1, 1, 1) is one below
  // the yard and one to starboard of the mast.
  Rig rig{std::make_unique<CD3DPolySet>("Sails", -1, 0), {}};
  rig.Add("M1", {Corner(0, 0, 1), Corner(0, 3, 1), Corner(0, 0, 0)});
  CD3DPolySet* sail = rig.Add("M1S1", {Corner(1, 1, 1), Corner(-1, 2, 1), Corner(1, 2, 1)});
  // The y part of this matrix, 2, becomes the height offset, the line towards which the sail
  // shrinks.
  const D3DMATRIX key = Translation(0, 2, 1);
  sail->SetDamagedMaterial(-1, &key);
  EXPECT_EQ(sail->HeightOffset(), 2.0f);
  rig.sails->Build(nullptr);
  rig.sails->FindMastPivots();

  // The corner hangs 1 below the yard, so its height is 2 - level factor x setting: level 3 at
  // half setting gives 2 - 0.6 x 0.5 = 1.7. Level 1 still has full height. For the turn, (1, 0) in
  // x and z from the mast becomes (0, 1), which puts z at 2.
  struct Case {
    int32_t level;
    float setting;
    float turnDegrees;
    float x, y, z;
  } cases[] = {
      {0, 1.0f, 0, 1, 1, 1},
      {1, 1.0f, 0, 1, 1, 1},
      {3, 1.0f, 0, 1, 1.4f, 1},      // 0.6 of its height
      {6, 1.0f, 0, 1, 2, 1},         // shrunk to its yard
      {0, 0.5f, 0, 1, 1.5f, 1},      // half set
      {3, 0.5f, 0, 1, 1.7f, 1},      // both
      {0, 1.0f, 90, 0, 1, 2},        // a quarter turn about the mast at z = 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.setting) + " " + std::to_string(c.turnDegrees));
    sail->SetLevel(c.level);
    D3DMATRIX turn, setting;
    RotateYMatrix(turn, c.turnDegrees * kPi / 180.0f);
    ScaleMatrix(setting, 1, c.setting, 1);
    CD3DPolySetList list;
    list.Add(sail);
    // Must come after SetLevel and before Transform, so that each case's level and setting reach
    // the corners. Each case replaces the previous matrices and does not add to them.
    list.SetSailTransforms(turn, setting);
    CD3DMatrixStack stack;
    rig.sails->Transform(stack);
    ExpectPoint(sail->Poly(0).transformed[0], c.x, c.y, c.z);
  }
}

TEST(SailTransform, ForeAndAftPartsOnlyShortenAndTakeTheSetting) {
  auto jib = SetWith("FORJIB", {Corner(0, 1, 1), Corner(0, 3, 1), Corner(0, 3, 2)});
  const D3DMATRIX key = Translation(0, 3, 0);
  jib->SetDamagedMaterial(-1, &key);
  jib->SetLevel(4);  // 0.4 of its height
  jib->Build(nullptr);
  CD3DPolySetList list;
  list.Add(jib.get());
  D3DMATRIX setting;
  // No turn matrix is passed and no mast pivots are looked for: these parts only scale in height,
  // so x and z stay as modelled.
  list.SetScaleTransforms(ScaleMatrix(setting, 1, 0.5f, 1));
  CD3DMatrixStack stack;
  jib->Transform(stack);
  // The corner lies 2 below the yard at y = 3; 2 x 0.4 x 0.5 = 0.4 remains, which gives 2.6.
  ExpectPoint(jib->Poly(0).transformed[0], 0, 3 - 2 * 0.4f * 0.5f, 1);
}

TEST(PolySet, TheHeightRangeSpansEverySetWithTriangles) {
  auto root = std::make_unique<CD3DPolySet>("Sails", -1, 0);
  root->AddChild(SetWith("A", {Corner(0, -1, 0), Corner(0, 2, 0), Corner(1, 0, 0)}));
  root->AddChild(SetWith("B", {Corner(0, 0.5f, 0), Corner(0, 4, 0), Corner(1, 1, 0)}));
  root->Build(nullptr);
  // The starting values lie inside the sets' range of -1 to 4, so both ends must change for the
  // checks to pass. The root has no triangles and must not affect the result.
  float range[2] = {0.0f, 3.0f};
  root->GetHeightRange(range);
  EXPECT_EQ(range[0], -1.0f);
  EXPECT_EQ(range[1], 4.0f);
}

}  // namespace
