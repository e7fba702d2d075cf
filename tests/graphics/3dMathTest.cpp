// 3-D maths against known rotations, translations and vector rules.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/3dMath.h"

namespace {

// Checks matrix and vector arithmetic against hand-worked results. Computed points go through
// ExpectNear, whose 1e-6 margin absorbs rounding from sines, cosines and square roots, while
// values expected to be exact use EXPECT_EQ. The last test allows no margin at all and compares
// two ways of building a z rotation bit by bit.
void ExpectNear(const C3dVector& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, 1e-6);
  EXPECT_NEAR(v.y, y, 1e-6);
  EXPECT_NEAR(v.z, z, 1e-6);
}

TEST(Matrix, RotationAboutTheVerticalAxisByKnownAngles) {
  struct Case {
    double angle;
    C3dVector in;
    double x, y, z;
  } cases[] = {
      {90, C3dVector(1, 0, 0), 0, 1, 0},
      {90, C3dVector(0, 1, 0), -1, 0, 0},
      {180, C3dVector(1, 2, 3), -1, -2, 3},
      {-90, C3dVector(0, 1, 0), 1, 0, 0},
      {45, C3dVector(1, 0, 0), 0.70710678, 0.70710678, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    C3dMatrix m;
    m.Rotate(0, 0, c.angle);
    ExpectNear(TransformVector(c.in, m), c.x, c.y, c.z);
  }
}

TEST(Matrix, RotationsAboutXAndYFollowTheRowVectorConvention) {
  C3dMatrix rx;
  rx.Rotate(90, 0, 0);
  // A positive quarter turn about x takes +y to +z; the one about y below takes +x to -z, so a
  // flipped sign or a transposed matrix fails here.
  ExpectNear(TransformVector(C3dVector(0, 1, 0), rx), 0, 0, 1);
  C3dMatrix ry;
  ry.Rotate(0, 90, 0);
  ExpectNear(TransformVector(C3dVector(1, 0, 0), ry), 0, 0, -1);
}

TEST(Matrix, TranslateThenRotateRotatesTheTranslatedPointAboutTheOrigin) {
  C3dMatrix m;
  // Chained calls act on a point in the order written: the origin moves to (10, 0, 0), then turns
  // to (0, 10, 0). Rotating first would leave it at (10, 0, 0).
  m.Translate(10, 0, 0).Rotate(0, 0, 90);
  ExpectNear(TransformVector(C3dVector(0, 0, 0), m), 0, 10, 0);
  C3dMatrix t(1.0f, 2.0f, 3.0f);
  ExpectNear(TransformVector(C3dVector(1, 1, 1), t), 2, 3, 4);
}

TEST(Matrix, ProductSumScaleAndFloats) {
  C3dMatrix a;
  a.Scale(2, 3, 4);
  C3dMatrix b(1.0f, 1.0f, 1.0f);
  // The left factor acts first: (1, 1, 1) scales to (2, 3, 4), then shifts to (3, 4, 5).
  C3dMatrix p = a * b;
  ExpectNear(TransformVector(C3dVector(1, 1, 1), p), 3, 4, 5);
  C3dMatrix s = a + a;
  EXPECT_EQ(s.m[0][0], 4.0);
  // The sum is taken entry by entry, so the corner becomes 1 + 1 = 2.
  EXPECT_EQ(s.m[3][3], 2.0);
  float f[16];
  p.GetFloats(f);
  // The floats run row by row: index 12 is row 3, column 0, the x translation, and index 5 is the
  // y scale.
  EXPECT_EQ(f[12], 1.0f);
  EXPECT_EQ(f[5], 3.0f);
}

TEST(Vector, DefaultsNormalisingAndTests) {
  C3dVector v;
  EXPECT_EQ(v.x, 1.0f);
  EXPECT_EQ(v.y, 1.0f);
  EXPECT_EQ(v.z, 1.0f);
  C3dVector zero(0, 0, 0);
  // A zero vector has no direction, so Normalize reports false and must leave it zero.
  EXPECT_FALSE(zero.Normalize());
  EXPECT_TRUE(zero.IsZero());
  C3dVector w(3, 4, 0);
  EXPECT_EQ(w.Length(), 5.0);
  EXPECT_TRUE(w.Normalize());
  ExpectNear(w, 0.6, 0.8, 0);
  EXPECT_TRUE(C3dVector(2, 0, 0).SameDirection(C3dVector(5, 0, 0)));
  EXPECT_FALSE(C3dVector(2, 0, 0).SameDirection(C3dVector(-5, 0, 0)));
  C3dVector sum(1, 2, 3);
  sum += C3dVector(1, 1, 1);
  sum -= C3dVector(0, 0, 1);
  sum *= 2;
  ExpectNear(sum, 4, 6, 6);
  ExpectNear(-sum, -4, -6, -6);
  EXPECT_EQ(C3dVector(1, 2, 3).Dot(C3dVector(4, 5, 6)), 32.0);
  ExpectNear(C3dVector(0, 5, 0).VerticalAxisSubstitute(), 1, 0, 0);
  ExpectNear(C3dVector(1, 0, 0).VerticalAxisSubstitute(), 2, 1, 0);
}

// The rotation about z alone must give every bit Rotate(0, 0, c) gives from the identity: the
// outlines turn by it, and the lock-step compares their points.
TEST(Matrix, TheRotationAboutZAloneHasTheBitsOfTheFullRotation) {
  std::vector<double> angles = {0.0, -0.0, 90.0, -90.0, 180.0, 360.0, 720.5, -1e-300, 5e-324, 1e300, -1e300,
                                std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  // Every 1/1000 of a degree round the circle both ways, and a spread of magnitudes.
  for (int i = -360000; i <= 360000; ++i) angles.push_back(i / 1000.0);
  for (int e = -60; e <= 60; ++e) angles.push_back(std::ldexp(1.2345, e));
  for (double c : angles) {
    C3dMatrix full;
    full.Rotate(0.0, 0.0, c);
    const C3dMatrix alone = C3dMatrix::RotationAboutZ(c);
    // Comparing bits tells 0.0 from -0.0, which == treats as equal, and lets identical NaNs match,
    // which == never does.
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        ASSERT_EQ(std::bit_cast<uint64_t>(alone.m[i][j]), std::bit_cast<uint64_t>(full.m[i][j]))
            << "angle " << c << ", entry " << i << "," << j;
  }
}

}  // namespace
