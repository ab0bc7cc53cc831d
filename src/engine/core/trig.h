// Sine, cosine, tangent and the arc functions of the engine's own, for every result that reaches a
// level's layout, a replay or a scenario. The C libraries differ in the last bits of their sinf, cosf and
// atan2 (glibc against musl, say), which moves hills and woods and changes which of them fit; these are
// built from IEEE additions, multiplications and divisions only (computed in double, then rounded), so they
// give the same bits on every platform that builds without fused multiply-add. Accurate to about one unit
// in the last place of a float; arguments are radians, in the range of a float's exact multiples of pi/2
// (|x| < 1.6e6) for full accuracy and still the same on every platform beyond it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tw {

float Sin(float radians);
float Cos(float radians);
float Tan(float radians);
// The angle of (x, y) from +x, in [-pi, pi], with the signs of zeros and infinities as std::atan2 has them.
float Atan2(float y, float x);
// In [-pi/2, pi/2] and [0, pi]; arguments outside [-1, 1] give NaN.
float Asin(float x);
float Acos(float x);

double Sin(double radians);
double Cos(double radians);
double Atan2(double y, double x);

// The rotation of `radians` about `axis` (a unit vector), as glm::angleAxis builds it.
glm::quat AngleAxis(float radians, glm::vec3 axis);
// `m` times the rotation of `radians` about `axis`, as glm::rotate builds it.
glm::mat4 Rotate(const glm::mat4& m, float radians, glm::vec3 axis);
// Spherical interpolation from `a` to `b` by `t`, along the shorter arc, as glm::slerp(a, b, t) does.
glm::quat Slerp(glm::quat a, glm::quat b, float t);

}  // namespace tw
