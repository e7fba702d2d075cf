// The two sailing-performance tables of the text archive: wind modifiers and base sailing factors.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace sailing {

// The wind-modifier table: relative-wind sector 0..8 (0 the wind's own compass point, 8 the
// opposite one) by wind strength 0..12, record sector x 13 + strength.
inline constexpr int kWindSectors = 9;
inline constexpr int kWindStrengths = 13;
inline constexpr int kWindModRecords = kWindSectors * kWindStrengths;

// The base-factor table: nation family 0..4 (Anglish, Darn, North Pirate, South Pirate, every
// other nation) by class 0..14, record family x 15 + class.
inline constexpr int kBaseFamilies = 5;
inline constexpr int kBaseClasses = 15;
inline constexpr int kBaseRecords = kBaseFamilies * kBaseClasses;
inline constexpr float kStartBaseFactor = 0.75f;

// A wind-file value v gives the speed factor v / 24 and the acceleration factor v x 0.04; a
// base-file value v gives v x 0.01.
inline constexpr double kWindSpeedDivisor = 24.0;
inline constexpr double kWindAccelScale = 0.04;
inline constexpr double kBaseFactorScale = 0.01;

// Our own bound: a longer line is reported and its value is not read.
inline constexpr size_t kMaxLineLength = 255;

// The members of the text archive, in reading order.
inline constexpr const char* kWindModSpeedFile = "Data Files\\windmods_speed.txt";
inline constexpr const char* kWindModAccelFile = "Data Files\\windmods_accel.txt";
inline constexpr std::array<const char*, kBaseFamilies> kBaseFactorFiles = {
    "Data Files\\basesam_angland.txt",      "Data Files\\basesam_Darn.txt",  "Data Files\\basesam_North_Pirate.txt",
    "Data Files\\basesam_South_Pirate.txt", "Data Files\\basesam_Other.txt",
};

}  // namespace sailing

// How much of its speed and acceleration a sailing ship takes from the wind at one relative
// sector and strength.
struct WindMod {
  // Neutral, our own choice for a table whose files are missing or unreadable: factor 1.0, so
  // a ship sails as if the wind had no effect on its speed and acceleration.
  double speed = 1.0;
  double acceleration = 1.0;
};
using WindModTable = std::array<WindMod, sailing::kWindModRecords>;

// The base manoeuvre, speed and acceleration factors of one nation family and class.
struct BaseFactors {
  float manoeuvre = sailing::kStartBaseFactor;
  float speed = sailing::kStartBaseFactor;
  float acceleration = sailing::kStartBaseFactor;
};
using BaseFactorTable = std::array<BaseFactors, sailing::kBaseRecords>;

enum class WindModColumn { kSpeed, kAcceleration };

// The record of a sector and strength; null outside the table.
const WindMod* FindWindMod(const WindModTable& table, int32_t sector, int32_t strength);
// The family whose base factors a nation sails with: the nation itself below 4, else 4.
inline int32_t GetBaseFamily(int32_t nation) {
  return nation >= 0 && nation < sailing::kBaseFamilies - 1 ? nation : sailing::kBaseFamilies - 1;
}

// The readers parse the text of one member. Each line is lower-cased; a line holding "#" is a
// comment. A wind file is nine blocks, each a line holding "name" and thirteen values; a base
// file is fifteen classes, each a line starting with "n" followed by lines starting with "m",
// "s" and "a". A value is the text after the first "=" (the whole line without one), read as a
// decimal integer as the C library's conversion reads it (no digits, an empty line too: 0).
// Every line whose value is not plainly a number, or that is missing or one too many, is
// described on the debugger output with the source and line number; a missing or extra line,
// or one beyond our own bounds, leaves the record it would have set as it was. Both return the
// number of problems described.
int ReadWindModText(std::string_view text, WindModColumn column, std::string_view source, WindModTable& table);
int ReadBaseFactorText(std::string_view text, int32_t family, std::string_view source, BaseFactorTable& table);

// The loaders read the members from the text archive ("Bag1.slt") of the calling thread's
// game; false as soon as one is missing (after the archive's " file not found in slt
// baggage." line), and the later members are then not read.
// The speed file, then the acceleration file.
bool LoadWindModTable(WindModTable& table);
// The five family files in family order.
bool LoadBaseFactorTable(BaseFactorTable& table);
