// The simulation's trigonometry: Taylor polynomials on a reduced range, evaluated in plain IEEE
// double arithmetic. The constants are ours: pi's multiples split into exact parts, the
// inverse factorials and odd reciprocals rounded to double, written in hex so no decimal
// conversion can move them.
#include "base/Trig.h"

#include <cmath>
#include <limits>

namespace trig {

namespace {

// pi / 2 as three parts of at most 33 significant bits (so n x part is exact for |n| < 2^20)
// and the rest.
constexpr double kPio2Part1 = 0x1.921fb54400000p+0;
constexpr double kPio2Part2 = 0x1.0b4611a600000p-34;
constexpr double kPio2Part3 = 0x1.3198a2e000000p-69;
constexpr double kPio2Rest = 0x1.b839a252049c1p-104;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kPio4 = 0x1.921fb54442d18p-1;
// pi and pi / 2 as the nearest double and what it misses.
constexpr double kPiHi = 0x1.921fb54442d18p+1;
constexpr double kPiLo = 0x1.1a62633145c07p-53;
constexpr double kPio2Hi = 0x1.921fb54442d18p+0;
constexpr double kPio2Lo = 0x1.1a62633145c07p-54;
// Below this size sin x is x and cos x is 1 to the last bit.
constexpr double kTiny = 0x1p-27;

// (-1)^k / (2k + 1)! for k = 1..8: on |x| <= pi / 4 the first term left out is below 2^-62 of
// the sine.
constexpr double kSin[] = {-0x1.5555555555555p-3, 0x1.1111111111111p-7,  -0x1.a01a01a01a01ap-13,
                           0x1.71de3a556c734p-19, -0x1.ae64567f544e4p-26, 0x1.6124613a86d09p-33,
                           -0x1.ae7f3e733b81fp-41, 0x1.952c77030ad4ap-49};
// (-1)^k / (2k)! for k = 2..8.
constexpr double kCos[] = {0x1.5555555555555p-5,  -0x1.6c16c16c16c17p-10, 0x1.a01a01a01a01ap-16,
                           -0x1.27e4fb7789f5cp-22, 0x1.1eed8eff8d898p-29,  -0x1.93974a8c07c9dp-37,
                           0x1.ae7f3e733b81fp-45};
// (-1)^k / (2k + 1) for k = 1..6: on |u| <= 1/16 the first term left out is below 2^-56 of
// the arc tangent.
constexpr double kAtan[] = {-0x1.5555555555555p-2, 0x1.999999999999ap-3, -0x1.2492492492492p-3,
                            0x1.c71c71c71c71cp-4,  -0x1.745d1745d1746p-4, 0x1.3b13b13b13b14p-4};
// atan(k / 8) for k = 0..8 as the nearest double and what it misses.
constexpr double kAtanHi[] = {0.0,
                              0x1.fd5ba9aac2f6ep-4,
                              0x1.f5b75f92c80ddp-3,
                              0x1.6f61941e4def1p-2,
                              0x1.dac670561bb4fp-2,
                              0x1.1e00babdefeb4p-1,
                              0x1.4978fa3269ee1p-1,
                              0x1.700a7c5784634p-1,
                              0x1.921fb54442d18p-1};
constexpr double kAtanLo[] = {0.0,
                              -0x1.cd37686760c17p-59,
                              0x1.8ab6e3cf7afbdp-57,
                              -0x1.c63aae6f6e918p-56,
                              0x1.a2b7f222f65e2p-56,
                              -0x1.928df287a668fp-58,
                              0x1.2419a87f2a458p-56,
                              -0x1.8c34d25aadef6p-56,
                              0x1.1a62633145c07p-55};

// sin(x + y) for |x| <= pi / 4 and y far below x's last bit.
double SinKernel(double x, double y) {
  const double z = x * x;
  double p = kSin[7];
  for (int k = 6; k >= 0; --k) p = kSin[k] + z * p;
  return x + (x * z * p + y * (1.0 - 0.5 * z));
}

// cos(x + y) for |x| <= pi / 4: 1 - z/2 is split so that its rounding is added back.
double CosKernel(double x, double y) {
  const double z = x * x;
  double q = kCos[6];
  for (int k = 5; k >= 0; --k) q = kCos[k] + z * q;
  const double half = 0.5 * z;
  const double w = 1.0 - half;
  return w + (((1.0 - w) - half) + (z * z * q - x * y));
}

// x - n pi / 2 as r + tail with |r| <= pi / 4 (a little more at the ends), and n mod 4.
int Reduce(double x, double& r, double& tail) {
  if (std::fabs(x) <= kPio4) {
    r = x;
    tail = 0.0;
    return 0;
  }
  const double n = std::floor(x * kTwoOverPi + 0.5);
  const double a = x - n * kPio2Part1;  // exact: the product is, and a lies near x
  double w = n * kPio2Part2;
  const double b = a - w;
  // What the subtraction lost, and the third part.
  w = n * kPio2Part3 - ((a - b) - w);
  r = b - w;
  tail = ((b - r) - w) - n * kPio2Rest;
  const double quadrant = n - 4.0 * std::floor(n * 0.25);
  return static_cast<int>(quadrant);
}

// atan(t) for t in [0, 1]: atan(c) + atan((t - c) / (1 + c t)) with c the nearest eighth.
double AtanUnit(double t) {
  const int k = static_cast<int>(t * 8.0 + 0.5);
  const double c = k * 0.125;
  const double u = (t - c) / (1.0 + c * t);  // t - c is exact
  const double u2 = u * u;
  double p = kAtan[5];
  for (int i = 4; i >= 0; --i) p = kAtan[i] + u2 * p;
  return kAtanHi[k] + (kAtanLo[k] + (u + u * u2 * p));
}

}  // namespace

double Sin(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < kTiny) return x;
  double r = 0.0, tail = 0.0;
  switch (Reduce(x, r, tail)) {
    case 0: return SinKernel(r, tail);
    case 1: return CosKernel(r, tail);
    case 2: return -SinKernel(r, tail);
    default: return -CosKernel(r, tail);
  }
}

double Cos(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < kTiny) return 1.0;
  double r = 0.0, tail = 0.0;
  switch (Reduce(x, r, tail)) {
    case 0: return CosKernel(r, tail);
    case 1: return -SinKernel(r, tail);
    case 2: return -CosKernel(r, tail);
    default: return SinKernel(r, tail);
  }
}

double Tan(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < kTiny) return x;
  double r = 0.0, tail = 0.0;
  const int quadrant = Reduce(x, r, tail);
  const double s = SinKernel(r, tail);
  const double c = CosKernel(r, tail);
  return quadrant % 2 == 0 ? s / c : -c / s;
}

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ay = std::fabs(y);
  const double ax = std::fabs(x);
  // Straight up or down, whichever way x's sign points.
  if (ay != 0.0 && (ax == 0.0 || (std::isinf(ay) && !std::isinf(ax)))) return std::copysign(kPio2Hi, y);
  double a = 0.0;  // the angle of (|x|, |y|), in [0, pi / 2)
  if (ay == 0.0) a = 0.0;
  else if (std::isinf(ay)) a = kPio4;
  else if (std::isinf(ax)) a = 0.0;
  else if (ay <= ax) a = AtanUnit(ay / ax);
  else a = (kPio2Hi - AtanUnit(ax / ay)) + kPio2Lo;
  if (std::signbit(x)) a = (kPiHi - a) + kPiLo;
  return std::signbit(y) ? -a : a;
}

double Acos(double x) {
  if (std::isnan(x)) return x;
  if (std::fabs(x) > 1.0) return std::numeric_limits<double>::quiet_NaN();
  return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

}  // namespace trig
