// Sample sailing tables of the text archive: the wind modifiers and the base sailing factors.
#include <array>
#include <cmath>
#include <string>

#include "sim/SailingTables.h"
#include "tools/sample/SampleBaggage.h"

namespace sample {
namespace {

// Every number below is ours, made up so that the wind matters. The wind's direction is where
// it blows (smoke drifts along it), so relative sector 0 is running before the wind and 8 is
// head to wind, in irons.

// The share of the wind's help by relative sector, fastest running, slowest in irons.
constexpr std::array<double, sailing::kWindSectors> kSectorSpeed = {1.00, 0.97, 0.92, 0.85, 0.76, 0.64, 0.48, 0.28, 0.08};
constexpr std::array<double, sailing::kWindSectors> kSectorAccel = {1.00, 0.95, 0.90, 0.82, 0.72, 0.60, 0.45, 0.26, 0.10};
constexpr std::array<const char*, sailing::kWindSectors> kSectorNames = {
    "running before the wind", "running, quarter off", "broad reach",        "broad reach, close",
    "beam reach",              "close reach",          "close hauled, free", "close hauled",
    "in irons"};

// The wind's help grows with its strength: a fifth of it in a calm, all of it in a gale.
double StrengthShare(int strength) { return 0.2 + 0.8 * strength / (sailing::kWindStrengths - 1); }

std::string WindModText(bool speed) {
  // A speed value v gives the factor v / 24, an acceleration value v x 0.04 (v / 25).
  const double full = speed ? 24.0 : 25.0;
  // Written with Windows line ends; the base files below use bare ones, and both must read.
  std::string text = speed ? "# Wind modifiers, speed: factor = value / 24.\r\n"
                           : "# Wind modifiers, acceleration: factor = value x 0.04.\r\n";
  text += "# Sample data of our own. Sector 0 runs before the wind, sector 8 is in irons.\r\n";
  for (int s = 0; s < sailing::kWindSectors; ++s) {
    text += "Name = sector " + std::to_string(s) + ", " + kSectorNames[static_cast<size_t>(s)] + "\r\n";
    const double share = (speed ? kSectorSpeed : kSectorAccel)[static_cast<size_t>(s)];
    for (int w = 0; w < sailing::kWindStrengths; ++w) {
      const long value = std::lround(full * share * StrengthShare(w));
      text += "strength " + std::to_string(w) + " = " + std::to_string(value) + "\r\n";
    }
  }
  return text;
}

struct ClassFactors {
  const char* name;
  int manoeuvre;
  int speed;
  int acceleration;
};
// Per class code 0..14: big ships are fast on a straight course but slow to turn and to gather
// way; boats turn on the spot; icebergs barely move.
constexpr std::array<ClassFactors, sailing::kBaseClasses> kClassFactors = {{
    {"120-gunner", 50, 70, 50},
    {"100-gunner", 55, 72, 55},
    {"74-gunner", 60, 75, 60},
    {"38-gunner", 70, 80, 70},
    {"18-gunner", 80, 85, 80},
    {"12-gunner", 85, 88, 85},
    {"10-gunner", 90, 90, 90},
    {"Large merchant", 55, 65, 50},
    {"Small merchant", 75, 75, 70},
    {"Launch", 100, 60, 100},
    {"Canoe", 100, 70, 100},
    {"Large whale", 60, 50, 60},
    {"Small whale", 70, 55, 70},
    {"Large iceberg", 10, 10, 10},
    {"Small iceberg", 15, 12, 15},
}};

// What each nation family adds to every class: the Darn build for speed, the northern
// pirates for handling, everyone else a little behind.
struct FamilyAdjustment {
  const char* nations;
  int manoeuvre;
  int speed;
  int acceleration;
};
constexpr std::array<FamilyAdjustment, sailing::kBaseFamilies> kFamilies = {{
    {"Anglish", 0, 0, 0},
    {"Darn", -3, 5, 0},
    {"North Pirate", 5, 3, 5},
    {"South Pirate", 2, 0, 3},
    {"other nations", -5, -5, -5},
}};

std::string BaseFactorText(int family) {
  const FamilyAdjustment& f = kFamilies[static_cast<size_t>(family)];
  std::string text = std::string("# Base sailing factors of the ") + f.nations + " ships: factor = value x 0.01.\n";
  text += "# Sample data of our own, one class a block in class order.\n";
  for (const ClassFactors& c : kClassFactors) {
    text += std::string("Name = ") + c.name + "\n";
    text += "Manoeuvre = " + std::to_string(c.manoeuvre + f.manoeuvre) + "\n";
    text += "Speed = " + std::to_string(c.speed + f.speed) + "\n";
    text += "Acceleration = " + std::to_string(c.acceleration + f.acceleration) + "\n";
  }
  return text;
}

}  // namespace

void AddWorldTablesContent(BaggageContents& contents) {
  contents.AddText(sailing::kWindModSpeedFile, WindModText(true));
  contents.AddText(sailing::kWindModAccelFile, WindModText(false));
  for (int family = 0; family < sailing::kBaseFamilies; ++family)
    contents.AddText(sailing::kBaseFactorFiles[static_cast<size_t>(family)], BaseFactorText(family));
}

}  // namespace sample
