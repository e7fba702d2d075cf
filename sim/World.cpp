// The sea-world state of a game: wind, nation relations, and the sea tests of world points.
#include "sim/World.h"

#include <cmath>

#include "core/Game.h"
#include "core/RandomTable.h"
#include "platform/System.h"
#include "sim/Land.h"
#include "sim/SimMath.h"

namespace {

// The game's default relations; row = own nation, 2 hostile, 1 friendly, 0 neutral.
constexpr std::array<std::array<uint32_t, CWorld::kNations>, CWorld::kNations> kDefaultRelations = {{
    {1, 2, 2, 1, 1, 2, 2, 1, 0, 1, 1, 1, 0, 0},
    {2, 1, 2, 2, 1, 1, 2, 2, 0, 0, 1, 1, 0, 0},
    {2, 2, 1, 2, 2, 1, 2, 2, 2, 2, 2, 2, 2, 0},
    {1, 2, 2, 1, 2, 0, 1, 2, 2, 2, 2, 2, 2, 1},
    {1, 1, 2, 2, 1, 2, 2, 0, 0, 0, 1, 1, 0, 0},
    {2, 1, 1, 1, 2, 1, 2, 2, 2, 2, 2, 0, 0, 0},
    {2, 2, 1, 1, 2, 2, 1, 2, 2, 2, 2, 2, 2, 0},
    {1, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
    {0, 0, 2, 2, 0, 2, 2, 0, 1, 2, 2, 2, 0, 0},
    {1, 0, 2, 2, 0, 2, 2, 0, 2, 1, 1, 0, 0, 0},
    {1, 1, 2, 2, 0, 2, 2, 0, 2, 1, 1, 0, 0, 1},
    {1, 1, 2, 2, 1, 0, 2, 0, 2, 0, 0, 1, 0, 0},
    {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
}};

constexpr int kSeaSearchTries = 72;
constexpr double kSeaSearchStepDegrees = 5.0;
constexpr int32_t kEdgeMargin = 240;

}  // namespace

CWorld::CWorld() : relations(kDefaultRelations) {}

bool CWorld::IsSeaAt(const IntPoint& point, bool exact) const {
  ProcessState* process = ProcOrNull();
  const CLand* land = process != nullptr && process->game != nullptr ? process->game->land : nullptr;
  return land == nullptr || land->IsSeaAt(point, exact ? 1 : 0);
}

IntPoint CWorld::FindSeaNear(const IntPoint& centre, double radius) const {
  const int32_t width = Proc().world.width;
  const int32_t height = Proc().world.height;
  // The bearing takes the next entry itself, outside the byte draw's first-draw rule.
  double bearing = static_cast<double>(static_cast<float>(GameRandomWord()) * kRandomWordScale) * kTwoPi;
  for (int tries = 1;; ++tries) {
    IntPoint p{RoundHalfAway(centre.x + radius * std::sin(bearing)), RoundHalfAway(centre.y - radius * std::cos(bearing))};
    if (p.x < 0) p.x += width;
    else if (p.x >= width) p.x -= width;
    if (p.y < 0) p.y = kEdgeMargin;
    else if (p.y >= height) p.y = height - kEdgeMargin;
    bearing += kSeaSearchStepDegrees * kDegreesToRadians;
    // Kept quirk: the count reaches its limit before the 72nd point is tested.
    if (tries >= kSeaSearchTries) {
      plat::debugOutput("Land everywhere around.. unable to find location on sea tile");
      return {-1, -1};
    }
    if (IsSeaAt(p, false)) return p;
  }
}

uint32_t CWorld::GetRelation(int32_t a, int32_t b) const {
  if (a < 0 || a >= kNations || b < 0 || b >= kNations) return 0;
  return relations[static_cast<size_t>(a)][static_cast<size_t>(b)];
}

void CWorld::SetRelation(int32_t a, int32_t b, uint32_t value) {
  if (a < 0 || a >= kNations || b < 0 || b >= kNations) return;
  relations[static_cast<size_t>(a)][static_cast<size_t>(b)] = value;
}
