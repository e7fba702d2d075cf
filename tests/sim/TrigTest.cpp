// The simulation's own trigonometry: its accuracy against the long double C library, the C
// library's answers at zeros and infinities, and the same bits on every build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "base/CyclicRedundancyCheck.h"
#include "base/Trig.h"

namespace {

// The distance from the reference in units of the last place of the double nearest it.
double Ulps(double result, long double reference) {
  const double nearest = static_cast<double>(reference);
  const double a = std::fabs(nearest);
  const double ulp = std::nextafter(a, std::numeric_limits<double>::infinity()) - a;
  return static_cast<double>(std::fabs(static_cast<long double>(result) - reference) / ulp);
}

struct Worst {
  double ulps = 0.0;
  double at = 0.0;
  void See(double e, double x) {
    if (e > ulps) {
      ulps = e;
      at = x;
    }
  }
};

TEST(Trig, IsWithinItsUlpsOfTheTrueValue) {
  std::mt19937_64 random(20251219);
  Worst sine, cosine, tangent, arc, arcCos;
  // Headings in radians, a few turns, and far out.
  for (double range : {0.8, 7.0, 100.0, 1e5}) {
    std::uniform_real_distribution<double> pick(-range, range);
    for (int i = 0; i < 300000; ++i) {
      const double x = pick(random);
      sine.See(Ulps(trig::Sin(x), sinl(x)), x);
      cosine.See(Ulps(trig::Cos(x), cosl(x)), x);
      tangent.See(Ulps(trig::Tan(x), tanl(x)), x);
    }
  }
  for (double range : {1e-3, 1.0, 1e4}) {
    std::uniform_real_distribution<double> pick(-range, range);
    for (int i = 0; i < 300000; ++i) {
      const double y = pick(random), x = pick(random);
      arc.See(Ulps(trig::Atan2(y, x), atan2l(y, x)), y / x);
    }
  }
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int i = 0; i < 300000; ++i) {
    const double x = unit(random);
    // Near the ends too, where acos is steepest.
    const double near = std::copysign(1.0 - std::ldexp(std::fabs(x), -20), x);
    arcCos.See(Ulps(trig::Acos(x), acosl(x)), x);
    arcCos.See(Ulps(trig::Acos(near), acosl(near)), near);
  }
  std::printf("ulps at most: sin %.2f, cos %.2f, tan %.2f, atan2 %.2f, acos %.2f\n", sine.ulps, cosine.ulps,
              tangent.ulps, arc.ulps, arcCos.ulps);
  EXPECT_LE(sine.ulps, 1.0) << sine.at;
  EXPECT_LE(cosine.ulps, 1.0) << cosine.at;
  EXPECT_LE(tangent.ulps, 2.5) << tangent.at;
  EXPECT_LE(arc.ulps, 3.5) << arc.at;
  EXPECT_LE(arcCos.ulps, 2.5) << arcCos.at;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

TEST(Trig, AnswersAsTheCLibraryAtZerosInfinitiesAndTheQuarterTurns) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double got, want;
  };
  const double pi = 0x1.921fb54442d18p+1;
  const Case cases[] = {
      {"sin +0", trig::Sin(0.0), 0.0},
      {"sin -0", trig::Sin(-0.0), -0.0},
      {"sin inf", trig::Sin(inf), nan},
      {"sin nan", trig::Sin(nan), nan},
      {"cos 0", trig::Cos(0.0), 1.0},
      {"cos -inf", trig::Cos(-inf), nan},
      {"tan -0", trig::Tan(-0.0), -0.0},
      {"atan2 +0 +0", trig::Atan2(0.0, 0.0), 0.0},
      {"atan2 -0 +0", trig::Atan2(-0.0, 0.0), -0.0},
      {"atan2 +0 -0", trig::Atan2(0.0, -0.0), pi},
      {"atan2 -0 -0", trig::Atan2(-0.0, -0.0), -pi},
      {"atan2 +0 -1", trig::Atan2(0.0, -1.0), pi},
      {"atan2 1 0", trig::Atan2(1.0, 0.0), pi / 2},
      {"atan2 -1 -0", trig::Atan2(-1.0, -0.0), -pi / 2},
      {"atan2 1 -inf", trig::Atan2(1.0, -inf), pi},
      {"atan2 -1 inf", trig::Atan2(-1.0, inf), -0.0},
      {"atan2 inf inf", trig::Atan2(inf, inf), pi / 4},
      {"atan2 -inf -inf", trig::Atan2(-inf, -inf), -0x1.2d97c7f3321d2p+1},
      {"atan2 nan 1", trig::Atan2(nan, 1.0), nan},
      {"atan2 1 1", trig::Atan2(1.0, 1.0), pi / 4},
      {"acos 1", trig::Acos(1.0), 0.0},
      {"acos -1", trig::Acos(-1.0), pi},
      {"acos 0", trig::Acos(0.0), pi / 2},
      {"acos 1.5", trig::Acos(1.5), nan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(SameBits(c.got, c.want)) << std::hexfloat << c.got << " for " << c.want;
  }
}

// The bits of 40000 answers folded into one word: the same in every build (GCC, clang, the
// sanitizers), which CI checks by running this test with each. A change here changes what
// every peer computes: the golden runs move with it.
TEST(Trig, GivesTheSameBitsOnEveryBuild) {
  CCyclicRedundancyCheck crc;
  auto fold = [&crc](double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    crc.AddDword(static_cast<uint32_t>(bits));
    crc.AddDword(static_cast<uint32_t>(bits >> 32));
  };
  for (int i = 0; i < 10000; ++i) {
    const double x = (i - 5000) * 0.0123456789;
    fold(trig::Sin(x));
    fold(trig::Cos(x));
    fold(trig::Atan2(x, 1.5 - i * 0.0007));
    fold(trig::Acos((i - 5000) / 5000.5));
  }
  if (std::getenv("SLT_PRINT_GOLDEN") != nullptr) std::printf("trig fold 0x%08X\n", ~crc.Register());
  EXPECT_EQ(~crc.Register(), 0x6B08F76Au);
}

}  // namespace
