// The simulation's trigonometry: one implementation of our own, so that peers built with other
// compilers or C libraries compute the same bits.
#pragma once

// Only additions, multiplications, divisions, square roots and floors, each rounded once as IEEE
// 754 rounds it (the build forbids fused multiply-adds), so every peer gets the same double.
// Within 1 ulp of the true value for sin and cos, 2.5 for tan and acos and 3.5 for atan2
// (tests/sim/TrigTest.cpp measures it), for arguments below 2^20 x pi/2 in size; past that sin,
// cos and tan lose accuracy but stay the same on every peer. NaN, infinities and signed zeros
// give what the C library gives.
namespace trig {

double Sin(double x);
double Cos(double x);
double Tan(double x);
// The angle of (x, y) in [-pi, pi], with the C library's rules for zeros and infinities.
double Atan2(double y, double x);
// In [0, pi]; NaN outside [-1, 1].
double Acos(double x);

}  // namespace trig
