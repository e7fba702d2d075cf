// The built-in table of hull outlines and its one-time, thread-safe build.
#include <atomic>
#include <map>

#include "sim/OutlineMgr.h"

namespace {

using Pair = double[2];

struct OutlineSource {
  int32_t nation;  // -1 for the classes 10..14, which every nation shares
  int32_t classCode;
  int count;       // 6: port side only, mirrored; 10: both sides
  const Pair* points;
};

// --- Given hulls -------------------------------------------------------------------------------
constexpr Pair kN0C0[] = {{0, 30.78}, {-7.79, 25.42}, {-11.24, 12.55}, {-11.24, -9.02}, {-7.73, -36.63}, {0, -37.63}};
constexpr Pair kN0C6[] = {{0, 13.87}, {-3.51, 11.45}, {-5.06, 5.65}, {-5.06, -4.06}, {-3.48, -16.45}, {0, -16.95}};
constexpr Pair kN0C9[] = {{0, 4.67}, {-1.53, 4.67}, {-1.96, -2.03}, {-1.31, -4.19}, {-1.53, -4.67}, {0, -5.29}};
constexpr Pair kC10[] = {{0.03, 7.91}, {-0.55, 5.74}, {-1.05, 3.49}, {-1.06, -2.8}, {-0.03, -7.91},
                         {0.03, -7.51}, {0.7, -5.8},   {1.06, -2.8},  {1.0, 3.49},   {0.55, 5.74}};
constexpr Pair kC11[] = {{0, 43.74},      {-9.0, 40.6},  {-15.32, 17.9}, {-14.57, 2.64}, {-11.18, -13.17},
                         {0, -22.69},     {11.18, -13.17}, {14.57, 2.64}, {15.32, 17.9},  {9.0, 40.6}};
constexpr Pair kC13[] = {{0, 42.71},        {-17.31, 41.7},  {-37.6, 11.27}, {-37.1, -28.32}, {-27.2, -37.32},
                         {-17.31, -45.61},  {13.23, -35.46}, {28.1, -19.32}, {43.57, 1.12},   {23.28, 41.7}};

// --- Our own hulls -----------------------------------------------------------------------------
// The table above holds only some of the game's outlines; the rest are ours. The given warship
// hulls are one shape at different scales (the 10-gunner is the 120-gunner at 0.45), so ours keep
// that shape, scaled by each class's size in the class tables (mass and crew): 100-gunner 0.9,
// 74-gunner 0.8, 38-gunner 0.66, 18-gunner 0.56, 12-gunner 0.5. The merchants are fuller
// (large: beam 0.8, length 0.72 of the 120-gunner, for its mass of 95; small: 0.56 and 0.52).
// Nation 1 builds a little longer and narrower (beam x 0.95, length x 1.04), nation 4 beamier
// and shorter, nation 5 sharper at the bow, nation 8 fuller at the stern. Nation 7 sails
// broad-waisted native craft given on both sides. The small whale is the large one at 0.7; the
// small iceberg is a shape of its own about half the large one's size.
constexpr Pair kN0C1[] = {{0, 27.7}, {-7.01, 22.88}, {-10.12, 11.3}, {-10.12, -8.12}, {-6.96, -32.97}, {0, -33.87}};
constexpr Pair kN0C2[] = {{0, 24.62}, {-6.23, 20.34}, {-8.99, 10.04}, {-8.99, -7.22}, {-6.18, -29.3}, {0, -30.1}};
constexpr Pair kN0C3[] = {{0, 20.31}, {-5.14, 16.78}, {-7.42, 8.28}, {-7.42, -5.95}, {-5.1, -24.18}, {0, -24.84}};
constexpr Pair kN0C4[] = {{0, 17.24}, {-4.36, 14.24}, {-6.29, 7.03}, {-6.29, -5.05}, {-4.33, -20.51}, {0, -21.07}};
constexpr Pair kN0C5[] = {{0, 15.39}, {-3.9, 12.71}, {-5.62, 6.28}, {-5.62, -4.51}, {-3.87, -18.32}, {0, -18.82}};
constexpr Pair kN0C7[] = {{0, 20.39}, {-6.23, 16.84}, {-8.99, 9.04}, {-8.99, -6.49}, {-6.18, -25.32}, {0, -26.01}};
constexpr Pair kN0C8[] = {{0, 14.73}, {-4.36, 12.16}, {-6.29, 6.53}, {-6.29, -4.69}, {-4.33, -18.29}, {0, -18.78}};

constexpr Pair kN1C0[] = {{0, 32.97}, {-7.4, 27.23}, {-10.68, 13.05}, {-10.68, -9.38}, {-7.34, -38.1}, {0, -39.14}};
constexpr Pair kN1C1[] = {{0, 29.67}, {-6.66, 24.51}, {-9.61, 11.75}, {-9.61, -8.44}, {-6.61, -34.29}, {0, -35.22}};
constexpr Pair kN1C2[] = {{0, 26.38}, {-5.92, 21.78}, {-8.54, 10.44}, {-8.54, -7.5}, {-5.87, -30.48}, {0, -31.31}};
constexpr Pair kN1C3[] = {{0, 21.76}, {-4.88, 17.97}, {-7.05, 8.61}, {-7.05, -6.19}, {-4.85, -25.14}, {0, -25.83}};
constexpr Pair kN1C4[] = {{0, 18.46}, {-4.14, 15.25}, {-5.98, 7.31}, {-5.98, -5.25}, {-4.11, -21.33}, {0, -21.92}};
constexpr Pair kN1C5[] = {{0, 16.49}, {-3.7, 13.61}, {-5.34, 6.53}, {-5.34, -4.69}, {-3.67, -19.05}, {0, -19.57}};
constexpr Pair kN1C6[] = {{0, 14.84}, {-3.33, 12.25}, {-4.81, 5.87}, {-4.81, -4.22}, {-3.3, -17.14}, {0, -17.61}};
constexpr Pair kN1C7[] = {{0, 21.9}, {-5.92, 18.08}, {-8.54, 9.4}, {-8.54, -6.75}, {-5.87, -26.33}, {0, -27.05}};
constexpr Pair kN1C8[] = {{0, 15.81}, {-4.14, 13.06}, {-5.98, 6.79}, {-5.98, -4.88}, {-4.11, -19.02}, {0, -19.54}};
constexpr Pair kN1C9[] = {{0, 4.9}, {-1.45, 4.9}, {-1.86, -2.13}, {-1.24, -4.4}, {-1.45, -4.9}, {0, -5.55}};

constexpr Pair kN4C3[] = {{0, 19.11}, {-5.4, 15.79}, {-7.79, 8.03}, {-7.79, -5.77}, {-5.36, -23.45}, {0, -24.09}};
constexpr Pair kN4C4[] = {{0, 16.22}, {-4.58, 13.39}, {-6.61, 6.82}, {-6.61, -4.9}, {-4.55, -19.9}, {0, -20.44}};
constexpr Pair kN4C5[] = {{0, 14.48}, {-4.09, 11.96}, {-5.9, 6.09}, {-5.9, -4.37}, {-4.06, -17.77}, {0, -18.25}};
constexpr Pair kN4C7[] = {{0, 19.18}, {-6.54, 15.84}, {-9.44, 8.76}, {-9.44, -6.3}, {-6.49, -24.56}, {0, -25.23}};
constexpr Pair kN4C9[] = {{0, 4.53}, {-1.61, 4.53}, {-2.06, -1.97}, {-1.38, -4.06}, {-1.61, -4.53}, {0, -5.13}};

constexpr Pair kN5C3[] = {{0, 22.18}, {-4.99, 18.32}, {-7.2, 8.53}, {-7.2, -6.13}, {-4.95, -24.9}, {0, -25.58}};
constexpr Pair kN5C4[] = {{0, 18.82}, {-4.23, 15.54}, {-6.11, 7.24}, {-6.11, -5.2}, {-4.2, -21.13}, {0, -21.7}};
constexpr Pair kN5C5[] = {{0, 16.8}, {-3.78, 13.88}, {-5.45, 6.46}, {-5.45, -4.65}, {-3.75, -18.86}, {0, -19.38}};
constexpr Pair kN5C7[] = {{0, 22.26}, {-6.05, 18.38}, {-8.72, 9.31}, {-8.72, -6.69}, {-6, -26.08}, {0, -26.79}};
constexpr Pair kN5C9[] = {{0, 4.81}, {-1.48, 4.81}, {-1.9, -2.09}, {-1.27, -4.32}, {-1.48, -4.81}, {0, -5.45}};

constexpr Pair kN8C3[] = {{0, 20.31}, {-5.24, 16.78}, {-7.57, 8.28}, {-7.57, -5.95}, {-5.2, -22.73}, {0, -23.35}};
constexpr Pair kN8C4[] = {{0, 17.24}, {-4.45, 14.24}, {-6.42, 7.03}, {-6.42, -5.05}, {-4.42, -19.28}, {0, -19.81}};
constexpr Pair kN8C7[] = {{0, 20.39}, {-6.36, 16.84}, {-9.17, 9.04}, {-9.17, -6.49}, {-6.31, -23.74}, {0, -24.38}};
constexpr Pair kN8C8[] = {{0, 14.73}, {-4.45, 12.16}, {-6.42, 6.53}, {-6.42, -4.69}, {-4.42, -17.14}, {0, -17.61}};
constexpr Pair kN8C9[] = {{0, 4.67}, {-1.56, 4.67}, {-2, -2.03}, {-1.34, -4.19}, {-1.56, -4.67}, {0, -5.29}};

constexpr Pair kN7C3[] = {{0, 18.48}, {-6.27, 13.86}, {-8.32, 4.29}, {-7.99, -7.92}, {-5.54, -20.13},
                          {0, -21.78}, {5.54, -20.13},  {7.99, -7.92}, {8.32, 4.29},  {6.27, 13.86}};
constexpr Pair kN7C4[] = {{0, 15.68}, {-5.32, 11.76}, {-7.06, 3.64}, {-6.78, -6.72}, {-4.7, -17.08},
                          {0, -18.48}, {4.7, -17.08},   {6.78, -6.72}, {7.06, 3.64},  {5.32, 11.76}};
constexpr Pair kN7C7[] = {{0, 21.84}, {-7.41, 16.38}, {-9.83, 5.07}, {-9.44, -9.36}, {-6.55, -23.79},
                          {0, -25.74}, {6.55, -23.79},  {9.44, -9.36}, {9.83, 5.07},  {7.41, 16.38}};
constexpr Pair kC12[] = {{0, 30.62}, {-6.3, 28.42}, {-10.72, 12.53}, {-10.2, 1.85}, {-7.83, -9.22},
                         {0, -15.88}, {7.83, -9.22},  {10.2, 1.85},    {10.72, 12.53}, {6.3, 28.42}};
constexpr Pair kC14[] = {{2.4, 24.1},  {-9.8, 22.6}, {-21.3, 8.4}, {-20.2, -13.9}, {-12.7, -22.4},
                         {-1.9, -25.8}, {11.6, -21},  {20.9, -6.3}, {22.8, 9.7},    {13.5, 21.9}};

// The 43 outlines, in the order they are built.
constexpr OutlineSource kOutlineSources[] = {
    {0, 0, 6, kN0C0}, {0, 1, 6, kN0C1}, {0, 2, 6, kN0C2}, {0, 3, 6, kN0C3}, {0, 4, 6, kN0C4},
    {0, 5, 6, kN0C5}, {0, 6, 6, kN0C6}, {0, 7, 6, kN0C7}, {0, 8, 6, kN0C8}, {0, 9, 6, kN0C9},
    {1, 0, 6, kN1C0}, {1, 1, 6, kN1C1}, {1, 2, 6, kN1C2}, {1, 3, 6, kN1C3}, {1, 4, 6, kN1C4},
    {1, 5, 6, kN1C5}, {1, 6, 6, kN1C6}, {1, 7, 6, kN1C7}, {1, 8, 6, kN1C8}, {1, 9, 6, kN1C9},
    {4, 3, 6, kN4C3}, {4, 4, 6, kN4C4}, {4, 5, 6, kN4C5}, {4, 7, 6, kN4C7}, {4, 9, 6, kN4C9},
    {5, 3, 6, kN5C3}, {5, 4, 6, kN5C4}, {5, 5, 6, kN5C5}, {5, 7, 6, kN5C7}, {5, 9, 6, kN5C9},
    {8, 3, 6, kN8C3}, {8, 4, 6, kN8C4}, {8, 7, 6, kN8C7}, {8, 8, 6, kN8C8}, {8, 9, 6, kN8C9},
    {7, 3, 10, kN7C3}, {7, 4, 10, kN7C4}, {7, 7, 10, kN7C7},
    {-1, 10, 10, kC10}, {-1, 11, 10, kC11}, {-1, 12, 10, kC12}, {-1, 13, 10, kC13}, {-1, 14, 10, kC14},
};

using OutlineMap = std::map<int32_t, COutlineMgr::COutline>;

OutlineMap MakeTable() {
  OutlineMap table;
  for (const OutlineSource& s : kOutlineSources) {
    const int32_t key = s.nation < 0 ? s.classCode : COutlineMgr::GetNationBase(s.nation) + s.classCode;
    table.emplace(key, COutlineMgr::COutline(s.count, s.points, key));
  }
  return table;
}

std::atomic<bool> gBuilt{false};

// Built on first use (the language makes that one-time and thread-safe) and never changed after.
const OutlineMap& Table() {
  static const OutlineMap table = MakeTable();
  gBuilt = true;
  return table;
}

}  // namespace

bool COutlineMgr::BuildOutlines() {
  Table();
  return true;
}

// Mended: freeing the table when one application exits would pull it from under the other games
// still running in the process; the constants stay until the process ends.
void COutlineMgr::FreeOutlines() {}

bool COutlineMgr::OutlinesBuilt() { return gBuilt; }

const COutlineMgr::COutline* COutlineMgr::FindOutline(int32_t key) {
  const OutlineMap& table = Table();
  auto it = table.find(key);
  return it != table.end() ? &it->second : nullptr;
}
