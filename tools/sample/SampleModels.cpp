// The sample 3-D models and their textures: every model file the game asks for, built from a
// few parametric templates of our own (warship, merchant, boat, whale, iceberg), each scaled to
// its screen rectangle, and a texture with its damaged twin for every texture path.
#include "tools/sample/SampleModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/ShipModel.h"
#include "platform/BmpFile.h"
#include "platform/Surface.h"
#include "tools/sample/Canvas.h"
#include "tools/sample/SampleBaggage.h"

namespace sample {

namespace {

// --- Geometry ------------------------------------------------------------------------------------

struct P3 {
  double x, y, z;
};
struct UV {
  double u, v;
};
using Tri = std::array<int, 3>;

constexpr double kPi = 3.14159265358979323846;

// How a piece's triangles are wound. Outward faces are clockwise on screen, which for these
// coordinates (x east, y up, z north) is a right-handed normal (b - a) x (c - a) pointing out.
enum class Faces {
  kClosed,    // a closed convex piece: each triangle turned to face away from the piece's centre
  kUp,        // a flat piece seen from above
  kTwoSided,  // a sheet seen from both sides (sails, flukes)
};

struct Piece {
  std::string name;
  int material = 0;
  std::vector<P3> points;  // relative to the node's offset
  std::vector<UV> uvs;     // empty for an untextured piece
  std::vector<Tri> triangles;
  Faces faces = Faces::kClosed;
  P3 offset{0, 0, 0};  // the node's offset; hull parts have none
  bool hullPart = false;
  // A sail turns about the vertical axis through (0, pivotZ) in model space.
  bool turns = false;
  double pivotZ = 0.0;

  int Add(const P3& p, const UV& uv) {
    points.push_back(p);
    uvs.push_back(uv);
    return static_cast<int>(points.size()) - 1;
  }
  int Add(const P3& p) {
    points.push_back(p);
    return static_cast<int>(points.size()) - 1;
  }
  void Quad(int a, int b, int c, int d) {
    triangles.push_back({a, b, c});
    triangles.push_back({a, c, d});
  }
};

P3 Sub(const P3& a, const P3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 Cross(const P3& a, const P3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Winds every triangle of the piece as its kind asks.
void Orient(Piece& piece) {
  if (piece.faces == Faces::kTwoSided) {
    const size_t n = piece.triangles.size();
    for (size_t i = 0; i < n; ++i) {
      const Tri t = piece.triangles[i];
      piece.triangles.push_back({t[0], t[2], t[1]});
    }
    return;
  }
  P3 centre{0, 0, 0};
  for (const P3& p : piece.points) centre = {centre.x + p.x, centre.y + p.y, centre.z + p.z};
  const double n = static_cast<double>(piece.points.size());
  centre = {centre.x / n, centre.y / n, centre.z / n};
  for (Tri& t : piece.triangles) {
    const P3& a = piece.points[t[0]];
    const P3 normal = Cross(Sub(piece.points[t[1]], a), Sub(piece.points[t[2]], a));
    const P3 out = piece.faces == Faces::kUp
                       ? P3{0, 1, 0}
                       : Sub(P3{(a.x + piece.points[t[1]].x + piece.points[t[2]].x) / 3,
                                (a.y + piece.points[t[1]].y + piece.points[t[2]].y) / 3,
                                (a.z + piece.points[t[1]].z + piece.points[t[2]].z) / 3},
                             centre);
    if (Dot(normal, out) < 0) std::swap(t[1], t[2]);
  }
}

// The texture regions of a ship's texture (u and v from 0 at the left and top).
struct Region {
  double u0, v0, u1, v1;
  UV At(double fu, double fv) const { return {u0 + (u1 - u0) * fu, v0 + (v1 - v0) * fv}; }
};
constexpr Region kHullRegion{0.02, 0.02, 0.98, 0.48};
constexpr Region kDeckRegion{0.02, 0.52, 0.48, 0.98};
constexpr Region kSailRegion{0.52, 0.52, 0.98, 0.98};
constexpr Region kWholeTexture{0.02, 0.02, 0.98, 0.98};

// A hull from stations along z: each station's half-beam at the top, its top and its bottom.
struct Station {
  double z, halfBeam, top, bottom;
};

// The hull body (closed, open only where the deck lies on it) and its deck.
void AddHull(std::vector<Piece>& pieces, const std::string& bodyName, const std::string& deckName,
             const std::vector<Station>& stations, double bottomWidth, int material, const Region& region) {
  const double zMin = stations.front().z, zMax = stations.back().z;
  Piece body;
  body.name = bodyName;
  body.material = material;
  body.hullPart = true;
  std::vector<std::array<int, 4>> rings;  // top left, top right, bottom right, bottom left
  for (const Station& s : stations) {
    const double u = (s.z - zMin) / (zMax - zMin);
    rings.push_back({body.Add({-s.halfBeam, s.top, s.z}, region.At(u, 0.0)),
                     body.Add({s.halfBeam, s.top, s.z}, region.At(u, 0.0)),
                     body.Add({s.halfBeam * bottomWidth, s.bottom, s.z}, region.At(u, 1.0)),
                     body.Add({-s.halfBeam * bottomWidth, s.bottom, s.z}, region.At(u, 1.0))});
  }
  for (size_t i = 0; i + 1 < rings.size(); ++i) {
    const auto& a = rings[i];
    const auto& b = rings[i + 1];
    body.Quad(a[1], b[1], b[2], a[2]);  // starboard
    body.Quad(a[0], a[3], b[3], b[0]);  // port
    body.Quad(a[3], a[2], b[2], b[3]);  // bottom
  }
  body.Quad(rings.front()[0], rings.front()[1], rings.front()[2], rings.front()[3]);
  body.Quad(rings.back()[0], rings.back()[1], rings.back()[2], rings.back()[3]);
  pieces.push_back(std::move(body));
  if (deckName.empty()) return;

  Piece deck;
  deck.name = deckName;
  deck.material = material;
  deck.hullPart = true;
  deck.faces = Faces::kUp;
  double widest = 0;
  for (const Station& s : stations) widest = std::max(widest, s.halfBeam);
  std::vector<std::array<int, 2>> edges;
  for (const Station& s : stations) {
    const double u = (s.z - zMin) / (zMax - zMin);
    const double lift = 0.004;
    edges.push_back({deck.Add({-s.halfBeam, s.top + lift, s.z}, kDeckRegion.At(u, 0.5 - s.halfBeam / widest / 2)),
                     deck.Add({s.halfBeam, s.top + lift, s.z}, kDeckRegion.At(u, 0.5 + s.halfBeam / widest / 2))});
  }
  for (size_t i = 0; i + 1 < edges.size(); ++i) deck.Quad(edges[i][0], edges[i][1], edges[i + 1][1], edges[i + 1][0]);
  pieces.push_back(std::move(deck));
}

// A closed box, all its corners given.
Piece Box(const std::string& name, int material, const P3& lo, const P3& hi, const Region& region, bool hullPart) {
  Piece box;
  box.name = name;
  box.material = material;
  box.hullPart = hullPart;
  int c[8];
  for (int i = 0; i < 8; ++i) {
    const P3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    c[i] = box.Add(p, region.At(i & 1 ? 1.0 : 0.0, i & 4 ? 1.0 : 0.0));
  }
  box.Quad(c[0], c[1], c[3], c[2]);
  box.Quad(c[4], c[5], c[7], c[6]);
  box.Quad(c[0], c[1], c[5], c[4]);
  box.Quad(c[2], c[3], c[7], c[6]);
  box.Quad(c[0], c[2], c[6], c[4]);
  box.Quad(c[1], c[3], c[7], c[5]);
  return box;
}

// A mast: a diamond prism from the deck up, corners on the centre line fore and aft of it.
Piece Mast(const std::string& name, int material, double deckY, double z, double height, double thickness) {
  Piece mast;
  mast.name = name;
  mast.material = material;
  mast.offset = {0, deckY, z};
  int ring[2][4];
  for (int level = 0; level < 2; ++level) {
    const double t = level == 0 ? thickness : thickness * 0.6;
    const double y = level == 0 ? 0.0 : height;
    ring[level][0] = mast.Add({t, y, 0});
    ring[level][1] = mast.Add({0, y, t});
    ring[level][2] = mast.Add({-t, y, 0});
    ring[level][3] = mast.Add({0, y, -t});
  }
  for (int i = 0; i < 4; ++i) mast.Quad(ring[0][i], ring[0][(i + 1) % 4], ring[1][(i + 1) % 4], ring[1][i]);
  mast.Quad(ring[1][0], ring[1][1], ring[1][2], ring[1][3]);
  mast.Quad(ring[0][0], ring[0][1], ring[0][2], ring[0][3]);
  return mast;
}

// A square sail hanging below its yard at (0, yardY, z), from x0 to x1 across the ship, with
// its foot bellied forward.
Piece SquareSail(const std::string& name, int material, double yardY, double z, double x0, double x1, double width,
                 double height) {
  Piece sail;
  sail.name = name;
  sail.material = material;
  sail.faces = Faces::kTwoSided;
  sail.offset = {0, yardY, z};
  sail.turns = true;
  sail.pivotZ = z;
  int grid[3][3];
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const double x = x0 + (x1 - x0) * column / 2.0;
      const double fy = row / 2.0;
      const double across = x / width;
      const double belly = 0.12 * height * (1.0 - across * across) * fy;
      grid[row][column] = sail.Add({x, -height * fy, belly}, kSailRegion.At((across + 1.0) / 2.0, fy));
    }
  }
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column)
      sail.Quad(grid[row][column], grid[row][column + 1], grid[row + 1][column + 1], grid[row + 1][column]);
  return sail;
}

// A fore-and-aft sail in the plane x = 0: its luff on the mast at z = 0 of the node, reaching
// `reach` along z (negative: aft) at the head and footReach at the foot.
Piece PlaneSail(const std::string& name, int material, const P3& offset, double reach, double footReach, double height,
                bool turns) {
  Piece sail;
  sail.name = name;
  sail.material = material;
  sail.faces = Faces::kTwoSided;
  sail.offset = offset;
  sail.turns = turns;
  sail.pivotZ = offset.z;
  const int head = sail.Add({0, 0, 0}, kSailRegion.At(0, 0));
  const int peak = sail.Add({0, -0.05 * height, reach}, kSailRegion.At(1, 0));
  const int clew = sail.Add({0, -height, footReach}, kSailRegion.At(1, 1));
  const int tack = sail.Add({0, -height, 0}, kSailRegion.At(0, 1));
  if (std::fabs(reach) < 1e-9) {
    sail.triangles.push_back({head, clew, tack});
    sail.triangles.push_back({head, peak, clew});
  } else {
    sail.Quad(head, peak, clew, tack);
  }
  return sail;
}

// A closed body of revolution-like rings along z (ellipses of the given half-width and
// half-height around a centre line), closed by a point at each end.
Piece RingBody(const std::string& name, int material, const std::vector<std::array<double, 4>>& rings, int sides,
               const P3& tail, const P3& nose) {
  Piece body;
  body.name = name;
  body.material = material;
  body.hullPart = true;
  const double zMin = tail.z, zMax = nose.z;
  const int first = body.Add(tail, kWholeTexture.At(0, 0.5));
  std::vector<int> previous(static_cast<size_t>(sides), first);
  for (const auto& ring : rings) {  // z, centre y, half-width, half-height
    std::vector<int> current;
    for (int i = 0; i < sides; ++i) {
      const double a = 2 * kPi * i / sides;
      current.push_back(body.Add({ring[2] * std::sin(a), ring[1] + ring[3] * std::cos(a), ring[0]},
                                 kWholeTexture.At((ring[0] - zMin) / (zMax - zMin), (1 - std::cos(a)) / 2)));
    }
    for (int i = 0; i < sides; ++i) {
      const int j = (i + 1) % sides;
      if (previous[0] == first) {
        body.triangles.push_back({first, current[i], current[j]});
      } else {
        body.Quad(previous[i], previous[j], current[j], current[i]);
      }
    }
    previous = current;
  }
  const int last = body.Add(nose, kWholeTexture.At(1, 0.5));
  for (int i = 0; i < sides; ++i) body.triangles.push_back({previous[i], previous[(i + 1) % sides], last});
  return body;
}

// --- The templates -------------------------------------------------------------------------------

// A material block: its name, diffuse colour and whether it takes the model's texture.
struct MaterialSpec {
  const char* name;
  double r, g, b;
  bool textured;
};

struct Model {
  std::string root;
  std::vector<MaterialSpec> materials;
  std::vector<Piece> pieces;
  bool flag = false;  // a "FLAG" block, which the game skips
};

constexpr int kTextured = 0;  // planking, canvas and every textured surface
constexpr int kSpars = 1;     // masts: bare wood, untextured
// The top of a boat's hull: boards across it, which the boat texture's deck part draws.
constexpr const char* kBoatBoards = "BOARDS";
// The thwarts across a boat's boards, where the boat texture's deck part shows them (u of the
// deck part, stern to bow), and their width there in texels.
constexpr double kThwartsAt[3] = {0.25, 0.5, 0.75};
constexpr int kThwartTexels = 3;

// The rig of a sailing ship's model type: sails on masts 1..3 (fore to aft), the gun decks
// painted on its texture, and its hull's proportions.
struct Rig {
  int sails[3];
  int gunDecks;
  double halfBeam;  // of a hull half a unit long
  double deckHeight;
  double mastHeight;  // of the main mast above the deck
  bool quarterDeck;
};
constexpr Rig kRigs[9] = {
    {{3, 3, 2}, 3, 0.24, 0.20, 1.25, true},   // 120
    {{3, 3, 2}, 3, 0.23, 0.19, 1.22, true},   // 100
    {{3, 3, 2}, 2, 0.22, 0.16, 1.20, true},   // 74
    {{3, 3, 2}, 1, 0.20, 0.13, 1.15, true},   // 38
    {{2, 2, 2}, 1, 0.20, 0.12, 1.05, false},  // 18
    {{2, 2, 1}, 1, 0.19, 0.11, 1.00, false},  // 12
    {{2, 2, 1}, 1, 0.19, 0.10, 0.95, false},  // 10
    {{2, 1, 1}, 0, 0.26, 0.12, 1.00, false},  // small merchant
    {{1, 2, 1}, 0, 0.27, 0.14, 1.05, true},   // large merchant
};

std::vector<Station> ShipStations(double halfBeam, double deckHeight, double keel) {
  // Stern to bow: the beam swells to the middle and runs out to a sharp bow; the deck rises a
  // little at both ends.
  constexpr double z[7] = {-1.0, -0.7, -0.35, 0.0, 0.35, 0.7, 1.0};
  constexpr double beam[7] = {0.62, 0.9, 1.0, 1.0, 0.95, 0.7, 0.06};
  constexpr double sheer[7] = {0.04, 0.015, 0.0, 0.0, 0.0, 0.015, 0.035};
  constexpr double rise[7] = {0.6, 1.0, 1.0, 1.0, 1.0, 0.8, 0.3};
  std::vector<Station> stations;
  for (int i = 0; i < 7; ++i) stations.push_back({z[i], halfBeam * beam[i], deckHeight + sheer[i], -keel * rise[i]});
  return stations;
}

Model SailingShip(int modelType, const std::string& root) {
  const Rig& rig = kRigs[modelType];
  const bool merchant = modelType >= 7;
  Model model;
  model.root = root;
  model.materials = {{"PLANKING", 0.62, 0.44, 0.26, true}, {"SPARS", 0.36, 0.24, 0.12, false}};
  model.flag = !merchant;
  const double keel = 0.12;
  AddHull(model.pieces, "HULLBODY", "DECK", ShipStations(rig.halfBeam * 2, rig.deckHeight, keel), 0.45, kTextured,
          kHullRegion);
  if (rig.quarterDeck) {
    model.pieces.push_back(Box("QUARTERDECK", kTextured, {-rig.halfBeam * 1.3, rig.deckHeight, -0.95},
                               {rig.halfBeam * 1.3, rig.deckHeight + 0.07, -0.6}, kDeckRegion, true));
  }

  // Masts fore to aft; sails stacked from the course up, each hanging below its yard.
  constexpr double mastZ[3] = {0.45, 0.0, -0.45};
  constexpr double heightOf[3] = {0.92, 1.0, 0.8};
  const double thickness = 0.025;
  for (int m = 0; m < 3; ++m) {
    const std::string mast = "M" + std::to_string(m + 1);
    const double height = rig.mastHeight * heightOf[m];
    model.pieces.push_back(Mast(mast, kSpars, rig.deckHeight, mastZ[m], height, thickness));
    const int sails = rig.sails[m];
    const double band = (height - 0.12) / sails;
    for (int k = 0; k < sails; ++k) {
      const std::string name = mast + "S" + std::to_string(k + 1);
      const double yard = rig.deckHeight + 0.12 + band * (k + 1) - 0.02;
      const double sailHeight = band * 0.88;
      if (!merchant) {
        // The pivot is the mast's forward corner, where its sails hang.
        const double z = mastZ[m] + thickness;
        const double width = 0.36 * (1.0 - 0.18 * k) * (m == 2 ? 0.8 : 1.0);
        if (m == 1 && k == 0) {
          // The main course is written as two halves, which the game joins into one set.
          model.pieces.push_back(SquareSail(name + "#1", kTextured, yard, z, -width, 0.0, width, sailHeight));
          model.pieces.push_back(SquareSail(name + "#2", kTextured, yard, z, 0.0, width, width, sailHeight));
        } else {
          model.pieces.push_back(SquareSail(name, kTextured, yard, z, -width, width, width, sailHeight));
        }
      } else {
        // Mast 1's sails reach forward from its aft corner, the others aft from their own
        // corner: the corners the game pivots them about.
        const bool forward = m == 0;
        const double z = forward ? mastZ[m] + thickness : mastZ[m] - thickness;
        const double reach = (forward ? 1.0 : -1.0) * (m == 2 ? 0.32 : 0.38) * (1.0 - 0.25 * k);
        model.pieces.push_back(PlaneSail(name, kTextured, {0, yard, z}, reach * 0.7, reach, sailHeight, true));
      }
    }
  }
  if (!merchant) {
    // The jib from the fore mast to the bow, and the spanker abaft the mizzen.
    const double foreTop = rig.deckHeight + rig.mastHeight * heightOf[0] * 0.7;
    model.pieces.push_back(PlaneSail("FORJIB", kTextured, {0, foreTop, mastZ[0] + thickness}, 0.0, 0.5,
                                     foreTop - rig.deckHeight - 0.06, false));
    const double gaff = rig.deckHeight + rig.mastHeight * heightOf[2] * 0.6;
    model.pieces.push_back(PlaneSail("AFTSPANKER", kTextured, {0, gaff, mastZ[2] - thickness}, -0.3, -0.38,
                                     gaff - rig.deckHeight - 0.08, false));
  }
  return model;
}

Model Boat(bool canoe) {
  Model model;
  model.root = canoe ? "Canoe" : "Launch";
  model.materials = {{"BOARDS", 0.55, 0.38, 0.2, true}, {"TRIM", 0.3, 0.45, 0.25, false}};
  const double halfBeam = canoe ? 0.2 : 0.36;
  std::vector<Station> stations = ShipStations(halfBeam, 0.1, 0.08);
  if (canoe) stations.front().halfBeam = stations.back().halfBeam;  // pointed at both ends
  // The planking part of the texture: natives' canoes take their nation's ship texture.
  // Mended: an open hull, narrower at the keel, turned every face away from the view. Boards
  // close it, the thwarts painted on them (a thwart of its own would go under the boards in half
  // the painter's orders).
  AddHull(model.pieces, canoe ? "CANOEBODY" : "LAUNCHBODY", kBoatBoards, stations, 0.4, kTextured, kHullRegion);
  return model;
}

Model Whale(const std::string& root) {
  Model model;
  model.root = root;
  model.materials = {{"SKIN", 0.3, 0.34, 0.4, true}};
  // z, centre y, half-width, half-height: the head forward, the body tapering to the flukes.
  const std::vector<std::array<double, 4>> rings = {{-0.7, -0.02, 0.06, 0.05}, {-0.4, 0.0, 0.16, 0.12},
                                                    {0.0, 0.01, 0.22, 0.15},   {0.4, 0.01, 0.21, 0.15},
                                                    {0.75, 0.0, 0.14, 0.11}};
  model.pieces.push_back(RingBody("WHALEBODY", kTextured, rings, 6, {0, -0.02, -0.78}, {0, -0.01, 1.0}));
  // The flukes swing with the whale's swimming: a sail of mast 2 to the game, pivoting at its
  // root on the centre line.
  Piece flukes;
  flukes.name = "M2S1";
  flukes.material = kTextured;
  flukes.faces = Faces::kTwoSided;
  flukes.offset = {0, -0.02, -0.74};
  flukes.turns = true;
  flukes.pivotZ = flukes.offset.z;
  const int root0 = flukes.Add({0, 0, 0}, kWholeTexture.At(0, 0.5));
  const int left = flukes.Add({-0.26, 0, -0.3}, kWholeTexture.At(0.1, 0));
  const int notch = flukes.Add({0, 0, -0.2}, kWholeTexture.At(0.1, 0.5));
  const int right = flukes.Add({0.26, 0, -0.3}, kWholeTexture.At(0.1, 1));
  flukes.triangles = {{root0, left, notch}, {root0, notch, right}};
  model.pieces.push_back(std::move(flukes));
  return model;
}

Model Iceberg(const std::string& root, int seed) {
  Model model;
  model.root = root;
  model.materials = {{"ICE", 0.85, 0.92, 1.0, true}};
  Piece ice;
  ice.name = "ICEBERG";
  ice.material = kTextured;
  ice.hullPart = true;
  constexpr int kSides = 7;
  constexpr double ringY[4] = {-0.3, 0.0, 0.35, 0.6};
  constexpr double ringR[4] = {0.85, 1.0, 0.7, 0.3};
  const int bottom = ice.Add({0, -0.4, 0}, kWholeTexture.At(0.5, 1));
  std::vector<int> previous;
  for (int level = 0; level < 4; ++level) {
    std::vector<int> current;
    for (int i = 0; i < kSides; ++i) {
      const double a = 2 * kPi * (i + 0.3 * level) / kSides;
      const double jitter = 0.9 + 0.1 * (((i * 7 + level * 3 + seed) % 5) / 4.0);
      const double r = ringR[level] * jitter;
      current.push_back(ice.Add({r * std::sin(a), ringY[level], r * std::cos(a)},
                                kWholeTexture.At(static_cast<double>(i) / kSides, 1 - level / 3.0)));
    }
    for (int i = 0; i < kSides; ++i) {
      const int j = (i + 1) % kSides;
      if (previous.empty()) {
        ice.triangles.push_back({bottom, current[i], current[j]});
      } else {
        ice.Quad(previous[i], previous[j], current[j], current[i]);
      }
    }
    previous = current;
  }
  const int top = ice.Add({0.05, 0.72, -0.05}, kWholeTexture.At(0.5, 0));
  for (int i = 0; i < kSides; ++i) ice.triangles.push_back({previous[i], previous[(i + 1) % kSides], top});
  model.pieces.push_back(std::move(ice));
  return model;
}

// --- Fitting to the rectangle --------------------------------------------------------------------

// How far the drawn model reaches from the surface's centre (72, 72), in surface pixels per
// model unit, over every heading and sail turn and heels up to kFittedHeel. The view turns the
// model 65 degrees about x: a point shows at x' = x and y' = y cos 65 + z sin 65 (up), and only
// what lies above the water (y > 0 after the pose) is drawn.
struct Reach {
  double side = 0, up = 0, down = 0;
};

Reach ReachOf(const Model& model) {
  constexpr double kView = 65.0 * kPi / 180.0;
  const double heel = kFittedHeel * kPi / 180.0;
  Reach reach;
  for (const Piece& piece : model.pieces) {
    std::vector<double> y, r;
    for (const P3& local : piece.points) {
      const P3 p{local.x + piece.offset.x, local.y + piece.offset.y, local.z + piece.offset.z};
      y.push_back(p.y);
      // The horizontal distance from the centre it can reach under any heading and turn.
      const double radius = piece.turns ? std::fabs(piece.pivotZ) + std::hypot(p.x, p.z - piece.pivotZ)
                                        : std::hypot(p.x, p.z);
      r.push_back(radius);
      reach.side = std::max(reach.side, radius);
    }
    // Heel h turns (y, z) about x, so a point shows up by y cos(65 + h) + z sin(65 + h) with
    // |z| <= r; h runs over +-kFittedHeel.
    for (const Tri& t : piece.triangles) {
      double lowest = 0, deepest = 0;
      for (int step = 0; step <= 50; ++step) {
        const double a = kView - heel + 2 * heel * step / 50.0;
        for (int i : t) {
          reach.up = std::max(reach.up, y[i] * std::cos(a) + r[i] * std::sin(a));
          lowest = std::max(lowest, r[i] * std::sin(a) - y[i] * std::cos(a));
        }
      }
      // What is drawn lies above the water, so it shows no lower than its nearest z, which a
      // heel moves by at most |y| sin(heel) (sinking upright moves no z at all).
      for (int i : t) deepest = std::max(deepest, std::sin(kView) * (r[i] + std::fabs(y[i]) * std::sin(heel)));
      reach.down = std::max(reach.down, std::min(lowest, deepest));
    }
  }
  constexpr double kPixelsPerUnit = 144.0;
  reach.side *= kPixelsPerUnit;
  reach.up *= kPixelsPerUnit;
  reach.down *= kPixelsPerUnit;
  return reach;
}

// Scales the model to the largest size that keeps it two pixels inside the rectangle.
void FitModel(Model& model, const ModelRectangle& box) {
  constexpr double kCentre = 72.0, kMargin = 2.0;
  const Reach reach = ReachOf(model);
  double scale = (kCentre - box.left - kMargin) / reach.side;
  scale = std::min(scale, (box.right - kCentre - kMargin) / reach.side);
  scale = std::min(scale, (kCentre - box.top - kMargin) / reach.up);
  scale = std::min(scale, (box.bottom - kCentre - kMargin) / reach.down);
  for (Piece& piece : model.pieces) {
    for (P3& p : piece.points) p = {p.x * scale, p.y * scale, p.z * scale};
    piece.offset = {piece.offset.x * scale, piece.offset.y * scale, piece.offset.z * scale};
    piece.pivotZ *= scale;
  }
}

// --- Writing the model file ----------------------------------------------------------------------

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", std::fabs(value) < 5e-7 ? 0.0 : value);
  return text;
}

std::string ModelText(Model model) {
  for (Piece& piece : model.pieces) Orient(piece);
  std::string out;
  const auto line = [&](const std::string& text) { out += text + "\n"; };
  // Root, the hull group, every piece and the flag.
  const size_t nodes = 2 + model.pieces.size() + (model.flag ? 1 : 0);
  line("NUMBER_OF_OBJECTS " + std::to_string(nodes));
  line("MATERIAL_LIST " + std::to_string(model.materials.size()));
  for (size_t i = 0; i < model.materials.size(); ++i) {
    const MaterialSpec& m = model.materials[i];
    line("MATERIAL " + std::to_string(i));
    line("NAME " + std::string(m.name));
    line("AMBIENT " + Number(m.r * 0.3) + " " + Number(m.g * 0.3) + " " + Number(m.b * 0.3));
    line("DIFFUSE " + Number(m.r) + " " + Number(m.g) + " " + Number(m.b));
    line("SPECULAR 0.1 0.1 0.1");
    if (m.textured) {
      line("TEXTURE");
      line(std::string(m.name) + ".bmp");
    }
    line("");
  }
  line("HIERARCHY_LIST");
  line("0 G " + model.root);
  line("TRAN: 0.0 0.0 0.0");
  line("  1 G HULL");
  line("  TRAN: 0.0 0.0 0.0");
  for (const Piece& piece : model.pieces) {
    if (!piece.hullPart) continue;
    line("    2 O " + piece.name);
    line("    TRAN: 0.0 0.0 0.0");
  }
  for (const Piece& piece : model.pieces) {
    if (piece.hullPart) continue;
    line("  1 O " + piece.name);
    line("  TRAN: " + Number(piece.offset.x) + " " + Number(piece.offset.y) + " " + Number(piece.offset.z));
  }
  if (model.flag) {
    line("  1 O FLAG");
    line("  TRAN: 0.0 0.0 0.0");
  }
  line("END_HIERARCHY_LIST");
  line("");
  for (const Piece& piece : model.pieces) {
    line("OBJECT_START " + piece.name + " V " + std::to_string(piece.points.size()) + " T " +
         std::to_string(piece.uvs.size()) + " P " + std::to_string(piece.triangles.size()));
    line("USES_MATERIAL " + std::to_string(piece.material));
    line("VERTEX");
    for (const P3& p : piece.points) line("  " + Number(p.x) + " " + Number(p.y) + " " + Number(p.z));
    line("TEXCOORD");
    for (const UV& uv : piece.uvs) line("  " + Number(uv.u) + " " + Number(uv.v));
    line("POLYGON");
    for (const Tri& t : piece.triangles)
      line("  V " + std::to_string(t[0]) + " " + std::to_string(t[1]) + " " + std::to_string(t[2]));
    line("OBJECT_END");
    if (&piece != &model.pieces.back() || model.flag) line("");
  }
  if (model.flag) {
    // A flag block the game passes over unread.
    line("OBJECT_START FLAG V 3 T 0 P 1");
    line("USES_MATERIAL 0");
    line("VERTEX");
    line("  0.0 0.0 0.0");
    line("  0.0 0.1 0.0");
    line("  0.0 0.0 0.1");
    line("TEXCOORD");
    line("POLYGON");
    line("  V 0 1 2");
    line("OBJECT_END");
  }
  return out;
}

// --- Textures ------------------------------------------------------------------------------------

// The nations' colours on hull and sails (ours): a band along the hull and a sail emblem.
struct NationColours {
  uint8_t band[3];
  uint8_t emblem[3];
};
constexpr NationColours kNationColours[14] = {
    {{176, 32, 32}, {200, 24, 24}},  {{24, 64, 160}, {240, 240, 240}}, {{200, 168, 40}, {160, 24, 24}},
    {{32, 112, 64}, {32, 40, 120}},  {{120, 40, 120}, {224, 192, 48}}, {{232, 120, 24}, {24, 24, 24}},
    {{150, 90, 40}, {200, 60, 20}},  {{90, 130, 60}, {120, 60, 20}},   {{40, 160, 176}, {176, 24, 88}},
    {{96, 96, 104}, {24, 104, 200}}, {{160, 48, 80}, {40, 120, 40}},   {{48, 48, 48}, {232, 232, 232}},
    {{200, 200, 200}, {16, 16, 16}}, {{112, 88, 64}, {96, 72, 56}},
};

uint16_t Colour(int r, int g, int b) {
  const auto clamp = [](int c) { return static_cast<uint8_t>(std::clamp(c, 0, 255)); };
  const uint16_t packed = plat::rgb565(clamp(r), clamp(g), clamp(b));
  // Pure green is the transparent key of the frame's copies; no texel may be it.
  return packed == 0x07E0 ? static_cast<uint16_t>(0x07E1) : packed;
}

// A small deterministic grain for wood, canvas and ice.
int Grain(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<int>((h ^ (h >> 16)) % 21) - 10;
}

constexpr int kTextureSize = 64;

// What a texture shows: a ship's planking, deck and canvas, or one skin over the whole.
enum class Skin { kShip, kGhost, kBoat, kWhale, kIce };

Canvas ShipTexture(Skin skin, const NationColours& colours, int gunDecks, bool damaged, int seed) {
  Canvas canvas(kTextureSize, kTextureSize);
  const int half = kTextureSize / 2;
  for (int y = 0; y < kTextureSize; ++y) {
    for (int x = 0; x < kTextureSize; ++x) {
      const int g = Grain(x, y, seed);
      int r = 0, gr = 0, b = 0;
      switch (skin) {
        case Skin::kShip:
        case Skin::kGhost:
          if (y < half) {  // planking, in strakes
            r = 118 + g, gr = 80 + g, b = 44 + g / 2;
            if (y % 4 == 0) r -= 30, gr -= 24, b -= 14;
            if (y >= 3 && y < 6) r = colours.band[0] + g, gr = colours.band[1] + g, b = colours.band[2] + g;
          } else if (x < half) {  // deck planks
            r = 184 + g, gr = 150 + g, b = 100 + g;
            if (x % 5 == 0) r -= 40, gr -= 36, b -= 28;
          } else {  // canvas
            r = 232 + g / 2, gr = 226 + g / 2, b = 204 + g / 2;
            const int cx = x - half - half / 2, cy = y - half - half / 2;
            if (std::abs(cx) < 3 || std::abs(cy) < 3)
              r = colours.emblem[0], gr = colours.emblem[1], b = colours.emblem[2];
          }
          if (skin == Skin::kGhost) {
            const int grey = (r + gr + b) / 3;
            r = grey * 3 / 4 + 40, gr = grey * 3 / 4 + 56, b = grey * 3 / 4 + 52;
          }
          break;
        case Skin::kBoat:
          r = 140 + g, gr = 98 + g, b = 56 + g;
          if (y % 6 == 0) r -= 36, gr -= 28, b -= 18;
          if (y >= half && x < half) {  // the boards, with the thwarts across them
            for (double u : kThwartsAt) {
              const double across = kDeckRegion.u0 + (kDeckRegion.u1 - kDeckRegion.u0) * u;
              const int at = static_cast<int>(std::lround(kTextureSize * across));
              if (std::abs(x - at) <= kThwartTexels / 2) r = 82 + g / 2, gr = 54 + g / 2, b = 28 + g / 2;
            }
          }
          break;
        case Skin::kWhale:
          r = 60 + g / 2, gr = 70 + g / 2, b = 88 + g / 2;
          if (y > kTextureSize * 2 / 3) r += 120, gr += 116, b += 104;  // the pale belly
          break;
        case Skin::kIce:
          r = 214 + g, gr = 232 + g, b = 250;
          if ((x + y) % 9 == 0) r -= 40, gr -= 24;
          break;
      }
      canvas.set(x, y, Colour(r, gr, b));
    }
  }
  if (skin == Skin::kShip || skin == Skin::kGhost) {
    // Gun ports in rows below the band, the lowest deck's nearest the water.
    for (int deck = 0; deck < gunDecks; ++deck) {
      const int row = 9 + deck * 7;
      for (int x = 4; x + 3 < kTextureSize - 4; x += 6) canvas.fillRect(x, row, 3, 3, Colour(24, 18, 14));
    }
  }
  if (damaged) {
    // Shot holes and scorching: dark blotches and a few black holes, torn canvas above.
    for (int i = 0; i < 14; ++i) {
      const int x = (i * 23 + seed * 7) % (kTextureSize - 6);
      const int y = (i * 37 + seed * 3) % (kTextureSize - 6);
      for (int dy = 0; dy < 6; ++dy) {
        for (int dx = 0; dx < 6; ++dx) {
          const uint16_t p = canvas.pixel(x + dx, y + dy);
          const int pr = (p >> 11) << 3, pg = ((p >> 5) & 63) << 2, pb = (p & 31) << 3;
          const bool hole = dx >= 2 && dx <= 3 && dy >= 2 && dy <= 3;
          canvas.set(x + dx, y + dy, hole ? Colour(8, 6, 4) : Colour(pr / 2, pg / 2, pb / 2));
        }
      }
    }
  }
  return canvas;
}

void AddTexture(BaggageContents& contents, const std::string& path, Skin skin, const NationColours& colours,
                int gunDecks, int seed) {
  for (bool damaged : {false, true}) {
    Canvas canvas = ShipTexture(skin, colours, gunDecks, damaged, seed);
    std::vector<uint16_t> pixels = canvas.pixels();
    const plat::PixelView view{pixels.data(), canvas.width(), canvas.width(), canvas.height()};
    // Most textures are 16-bit; the ghosts' are 24-bit, as a second depth for the loader.
    const std::string name = damaged ? CRTGFileParser::DamagedTexturePath(path) : path;
    contents.files.push_back({name, skin == Skin::kGhost ? plat::encodeBmp24(view) : plat::encodeBmp16(view)});
  }
}

}  // namespace

void AddModelContent(BaggageContents& contents) {
  // One model file per path: several nations share a folder, and every nation shares the
  // launch, canoe, whales and icebergs. Each is fitted to the rectangle of the first nation
  // that uses it, which every nation sharing its folder shares.
  std::vector<std::string> written;
  for (int32_t nation = 0; nation < CRTGFileParser::kNations; ++nation) {
    for (int32_t type = 0; type < CRTGFileParser::kModelTypes; ++type) {
      const std::string path = CRTGFileParser::BuildModelPath("", nation, type);
      if (std::find(written.begin(), written.end(), path) != written.end()) continue;
      written.push_back(path);
      const std::string file = path.substr(path.rfind('\\') + 1);
      const std::string root = file.substr(0, file.rfind('.'));
      Model model = type <= 8                                ? SailingShip(type, root)
                    : type == 9 || type == CRTGFileParser::kModelTypeCanoe ? Boat(type == CRTGFileParser::kModelTypeCanoe)
                    : type <= 12                             ? Whale(root)
                                                             : Iceberg(root, type);
      FitModel(model, ModelRectangleOf(nation, type));
      contents.AddFile(path, ModelText(std::move(model)));
    }
  }

  // Every texture path the game can ask for, each with its damaged twin.
  std::vector<std::string> textures;
  const auto texture = [&](const std::string& path, Skin skin, const NationColours& colours, int gunDecks) {
    if (std::find(textures.begin(), textures.end(), path) != textures.end()) return;
    textures.push_back(path);
    AddTexture(contents, path, skin, colours, gunDecks, static_cast<int>(textures.size()));
  };
  for (int32_t type = 0; type < CRTGFileParser::kModelTypes; ++type) {
    const Skin skin = type <= 8 ? Skin::kShip : type <= 10 ? Skin::kBoat : type <= 12 ? Skin::kWhale : Skin::kIce;
    const int gunDecks = type <= 8 ? kRigs[type].gunDecks : 0;
    for (int32_t nation = 0; nation < CRTGFileParser::kNations; ++nation)
      texture(CRTGFileParser::BuildTexturePath("", false, nation, type), skin, kNationColours[nation], gunDecks);
    if (type <= 8) texture(CRTGFileParser::BuildTexturePath("", true, 0, type), Skin::kGhost, kNationColours[12], gunDecks);
  }
}

}  // namespace sample
