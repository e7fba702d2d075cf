// 3-D maths: a 4 x 4 double matrix for row vectors, and a three-float vector.
#pragma once

#include <cstdint>

// The three floats of a vector, as the 3-D layer keeps them.
struct D3dVectorFloats {
  float x;
  float y;
  float z;
};

// Row-major, for row vectors: a point (x, y, z, 1) is multiplied on the left, so the
// translation sits in row 3 and products apply left to right.
class C3dMatrix {
 public:
  C3dMatrix();  // identity
  // A translation.
  C3dMatrix(float x, float y, float z);
  explicit C3dMatrix(const double values[16]);
  virtual ~C3dMatrix() = default;
  C3dMatrix(const C3dMatrix&) = default;
  C3dMatrix& operator=(const C3dMatrix&) = default;

  C3dMatrix operator+(const C3dMatrix& other) const;
  C3dMatrix& operator+=(const C3dMatrix& other);
  C3dMatrix operator*(const C3dMatrix& other) const;
  C3dMatrix& operator*=(const C3dMatrix& other);

  void SetIdentity();
  void GetFloats(float out[16]) const;
  // this = this x Rx(a) x Ry(b) x Rz(c), angles in degrees.
  C3dMatrix& Rotate(double a, double b, double c);
  // The identity rotated by Rotate(0, 0, c), to the bit, without its rotations by 0 and its
  // three products while c is finite.
  static C3dMatrix RotationAboutZ(double c);
  C3dMatrix& Translate(double x, double y, double z);
  C3dMatrix& Scale(double sx, double sy, double sz);

  double m[4][4];
};

class C3dVector : public D3dVectorFloats {
 public:
  C3dVector();  // (1, 1, 1), not the origin
  C3dVector(const D3dVectorFloats& v);  // NOLINT: converts like the structure it extends
  C3dVector(double vx, double vy, double vz)
      : D3dVectorFloats{static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vz)} {}
  virtual ~C3dVector() = default;
  C3dVector(const C3dVector&) = default;
  C3dVector& operator=(const C3dVector&) = default;
  C3dVector& operator=(const D3dVectorFloats& v);

  C3dVector& operator+=(const C3dVector& other);
  C3dVector& operator-=(const C3dVector& other);
  C3dVector operator-() const;
  C3dVector& operator*=(double factor);

  double Dot(const C3dVector& other) const;
  double Length() const;
  // False (and unchanged) when the length is exactly 0.
  bool Normalize();
  bool SameDirection(const C3dVector& other) const;
  bool IsZero() const;
  // this = other + this, by the translation built from this.
  C3dVector& AddThroughTranslation(const C3dVector& other);
  // A vector that is never the vertical axis, used as a substitute "up".
  C3dVector VerticalAxisSubstitute();
};

// (x, y, z, 1) x matrix, without the division by the fourth component. Inline: the outlines
// turn fourteen points at every new heading.
inline C3dVector TransformVector(const C3dVector& v, const C3dMatrix& matrix) {
  const auto& m = matrix.m;
  double x = v.x, y = v.y, z = v.z;
  return C3dVector(x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0], x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1],
                   x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2]);
}
