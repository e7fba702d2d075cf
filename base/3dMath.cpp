// 3-D maths: a 4 x 4 double matrix for row vectors, and a three-float vector.
#include "base/3dMath.h"

#include <cmath>
#include <cstring>

namespace {
// The degrees-to-radians factor the rotation has always used.
constexpr double kRotateDegreesToRadians = 0.01745329251994;
}  // namespace

C3dMatrix::C3dMatrix() { SetIdentity(); }

C3dMatrix::C3dMatrix(float x, float y, float z) {
  SetIdentity();
  m[3][0] = x;
  m[3][1] = y;
  m[3][2] = z;
}

C3dMatrix::C3dMatrix(const double values[16]) { std::memcpy(m, values, sizeof m); }

void C3dMatrix::SetIdentity() {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0 : 0.0;
}

C3dMatrix C3dMatrix::operator+(const C3dMatrix& other) const {
  C3dMatrix r(*this);
  r += other;
  return r;
}

C3dMatrix& C3dMatrix::operator+=(const C3dMatrix& other) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] += other.m[i][j];
  return *this;
}

C3dMatrix C3dMatrix::operator*(const C3dMatrix& other) const {
  C3dMatrix r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += m[i][k] * other.m[k][j];
      r.m[i][j] = sum;
    }
  }
  return r;
}

C3dMatrix& C3dMatrix::operator*=(const C3dMatrix& other) {
  *this = *this * other;
  return *this;
}

void C3dMatrix::GetFloats(float out[16]) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[i * 4 + j] = static_cast<float>(m[i][j]);
}

C3dMatrix& C3dMatrix::Rotate(double a, double b, double c) {
  double sa = std::sin(a * kRotateDegreesToRadians), ca = std::cos(a * kRotateDegreesToRadians);
  double sb = std::sin(b * kRotateDegreesToRadians), cb = std::cos(b * kRotateDegreesToRadians);
  double sc = std::sin(c * kRotateDegreesToRadians), cc = std::cos(c * kRotateDegreesToRadians);
  const double rx[16] = {1, 0, 0, 0, 0, ca, sa, 0, 0, -sa, ca, 0, 0, 0, 0, 1};
  const double ry[16] = {cb, 0, -sb, 0, 0, 1, 0, 0, sb, 0, cb, 0, 0, 0, 0, 1};
  const double rz[16] = {cc, sc, 0, 0, -sc, cc, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  C3dMatrix product = C3dMatrix(rx) * C3dMatrix(ry);
  product *= C3dMatrix(rz);
  *this = *this * product;
  return *this;
}

C3dMatrix C3dMatrix::RotationAboutZ(double c) {
  C3dMatrix r;
  // Rotate's products are sums from +0 of a row times a column. The identity and the rotations
  // by 0 (sin 0 = +-0, cos 0 = 1) hold only 0, -0 and 1, so with finite factors every product
  // there is the other factor or a signed zero, and each sum is the one factor the identity picks
  // plus zeros: the same value, a -0 becoming +0 (+0 + -0 = +0). So the result is Rz(c) with each
  // entry added to +0. A factor that is not finite (sin and cos of an infinite or NaN angle)
  // spreads through the zero products, so that case takes the products themselves.
  if (!std::isfinite(c)) return r.Rotate(0.0, 0.0, c);
  const double sc = std::sin(c * kRotateDegreesToRadians), cc = std::cos(c * kRotateDegreesToRadians);
  r.m[0][0] = 0.0 + cc;
  r.m[0][1] = 0.0 + sc;
  r.m[1][0] = 0.0 + -sc;
  r.m[1][1] = 0.0 + cc;
  return r;
}

C3dMatrix& C3dMatrix::Translate(double x, double y, double z) {
  C3dMatrix t;
  t.m[3][0] = x;
  t.m[3][1] = y;
  t.m[3][2] = z;
  *this = *this * t;
  return *this;
}

C3dMatrix& C3dMatrix::Scale(double sx, double sy, double sz) {
  C3dMatrix s;
  s.m[0][0] = sx;
  s.m[1][1] = sy;
  s.m[2][2] = sz;
  *this = *this * s;
  return *this;
}

// -----------------------------------------------------------------------------------------------

C3dVector::C3dVector() : D3dVectorFloats{1.0f, 1.0f, 1.0f} {}
C3dVector::C3dVector(const D3dVectorFloats& v) : D3dVectorFloats(v) {}

C3dVector& C3dVector::operator=(const D3dVectorFloats& v) {
  x = v.x;
  y = v.y;
  z = v.z;
  return *this;
}

C3dVector& C3dVector::operator+=(const C3dVector& o) {
  x = static_cast<float>(static_cast<double>(x) + o.x);
  y = static_cast<float>(static_cast<double>(y) + o.y);
  z = static_cast<float>(static_cast<double>(z) + o.z);
  return *this;
}

C3dVector& C3dVector::operator-=(const C3dVector& o) {
  x = static_cast<float>(static_cast<double>(x) - o.x);
  y = static_cast<float>(static_cast<double>(y) - o.y);
  z = static_cast<float>(static_cast<double>(z) - o.z);
  return *this;
}

C3dVector C3dVector::operator-() const { return C3dVector(-static_cast<double>(x), -static_cast<double>(y), -static_cast<double>(z)); }

C3dVector& C3dVector::operator*=(double factor) {
  x = static_cast<float>(x * factor);
  y = static_cast<float>(y * factor);
  z = static_cast<float>(z * factor);
  return *this;
}

double C3dVector::Dot(const C3dVector& o) const {
  return static_cast<double>(x) * o.x + static_cast<double>(y) * o.y + static_cast<double>(z) * o.z;
}

double C3dVector::Length() const { return std::sqrt(Dot(*this)); }

bool C3dVector::Normalize() {
  double length = Length();
  if (length == 0.0) return false;
  x = static_cast<float>(x / length);
  y = static_cast<float>(y / length);
  z = static_cast<float>(z / length);
  return true;
}

bool C3dVector::SameDirection(const C3dVector& other) const {
  C3dVector a(*this), b(other);
  a.Normalize();
  b.Normalize();
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool C3dVector::IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }

C3dVector& C3dVector::AddThroughTranslation(const C3dVector& other) {
  *this = TransformVector(other, C3dMatrix(x, y, z));
  return *this;
}

C3dVector C3dVector::VerticalAxisSubstitute() {
  Normalize();
  if (x == 0.0f && z == 0.0f && (y == 1.0f || y == -1.0f)) return C3dVector(1.0, 0.0, 0.0);
  C3dVector result = TransformVector(*this, C3dMatrix(x, y, z));   // 2 x this
  return TransformVector(C3dVector(0.0, 1.0, 0.0), C3dMatrix(result.x, result.y, result.z));
}
