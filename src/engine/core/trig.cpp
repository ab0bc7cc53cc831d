// The engine's own trigonometry (trig.h): double-precision polynomials after an exact reduction, so that
// every platform rounds the same operations in the same order.
#include "engine/core/trig.h"

#include <cmath>
#include <limits>

namespace tw {
namespace {

constexpr double kPi = 3.141592653589793;
// The two parts below serve the reduction, where this rounded value would lose digits for large k;
// Atan2Of uses it directly.
constexpr double kHalfPi = 1.5707963267948966;
// pi/2 in two parts: the first has 33 significant bits, so k times it is exact for |k| < 2^20.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 0.6366197723675814;

// atan(k / 8) for k = 0..8.
constexpr double kAtanEighths[9] = {0.0,
                                    0.12435499454676144,
                                    0.24497866312686414,
                                    0.35877067027057225,
                                    0.4636476090008061,
                                    0.5585993153435624,
                                    0.6435011087932844,
                                    0.7188299996216245,
                                    0.7853981633974483};

// Taylor series on |r| <= pi/4, Horner's rule; the dropped terms are below 1e-17.
double SinPoly(double r) {
    const double r2 = r * r;
    double p = 1.0 / 355687428096000.0;  // 1/17!
    p = p * r2 - 1.0 / 1307674368000.0;
    p = p * r2 + 1.0 / 6227020800.0;
    p = p * r2 - 1.0 / 39916800.0;
    p = p * r2 + 1.0 / 362880.0;
    p = p * r2 - 1.0 / 5040.0;
    p = p * r2 + 1.0 / 120.0;
    p = p * r2 - 1.0 / 6.0;
    // Adding r last keeps the rounding errors of the small correction out of the leading term.
    return r + r * r2 * p;
}

// The even counterpart of SinPoly, for the same range of r.
double CosPoly(double r) {
    const double r2 = r * r;
    double p = 1.0 / 6402373705728000.0;  // 1/18!
    p = p * r2 - 1.0 / 20922789888000.0;
    p = p * r2 + 1.0 / 87178291200.0;
    p = p * r2 - 1.0 / 479001600.0;
    p = p * r2 + 1.0 / 3628800.0;
    p = p * r2 - 1.0 / 40320.0;
    p = p * r2 + 1.0 / 720.0;
    p = p * r2 - 1.0 / 24.0;
    p = p * r2 + 0.5;
    return 1.0 - r2 * p;
}

// x = k * pi/2 + r with |r| <= pi/4 (a little more far out); returns k mod 4.
int Reduce(double x, double& r) {
    // The nearest multiple, not the one below, keeps r within pi/4 on either side. For x = 2, x *
    // 2/pi is 1.27, so k = 1 and r = 0.429.
    const double k = std::nearbyint(x * kTwoOverPi);
    // The order matters: the high part cancels the bulk of x first, then the low part supplies the
    // digits it lacks.
    r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
    // fmod comes before the cast because k can exceed the range of int. Adding 4 makes negatives
    // positive: k = -1 gives 3, and k = 4 gives 4, which the mask folds to 0.
    return int(std::fmod(k, 4.0) + 4.0) & 3;
}

// Each quarter turn swaps sine and cosine or flips a sign. For x = 2 the quadrant is 1, so the
// result is cos(0.429) = 0.909.
double SinOf(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0.0) return x;  // keeps the sign of zero
    double r;
    switch (Reduce(x, r)) {
        case 0:
            return SinPoly(r);
        case 1:
            return CosPoly(r);
        case 2:
            return -SinPoly(r);
        default:
            return -CosPoly(r);
    }
}

// Runs one quadrant ahead of SinOf, since cos(x) = sin(x + pi/2). Zero needs no special case here:
// the polynomial gives exactly 1.
double CosOf(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    double r;
    switch (Reduce(x, r)) {
        case 0:
            return CosPoly(r);
        case 1:
            return -SinPoly(r);
        case 2:
            return -CosPoly(r);
        default:
            return SinPoly(r);
    }
}

// atan(t) for t in [0, 1]: atan(c) + atan(u) with c the nearest eighth and |u| <= 1/16.
double AtanUnit(double t) {
    // Rounds to the nearest eighth: t = 0.7 gives k = 6, c = 0.75 and u = -0.0328, so the result
    // is 0.6435 - 0.0328 = 0.6107. t = 1 gives k = 8, the last entry of the table.
    const int k = int(t * 8.0 + 0.5);
    const double c = k / 8.0;
    const double u = (t - c) / (1.0 + t * c);
    const double u2 = u * u;
    double p = -1.0 / 15.0;
    p = p * u2 + 1.0 / 13.0;
    p = p * u2 - 1.0 / 11.0;
    p = p * u2 + 1.0 / 9.0;
    p = p * u2 - 1.0 / 7.0;
    p = p * u2 + 1.0 / 5.0;
    p = p * u2 - 1.0 / 3.0;
    return kAtanEighths[k] + (u + u * u2 * p);
}

// Finds the angle in the first quadrant from the absolute values, then mirrors it by the signs.
// For y = 1, x = -2 the first step gives 0.4636 and the mirror pi - 0.4636 = 2.678; y = -1 gives
// -2.678.
double Atan2Of(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
    const double ax = std::fabs(x), ay = std::fabs(y);
    double a;
    // Infinity over infinity would be NaN, so the diagonal is set by hand. A single infinity needs
    // no care: its quotient is 0.
    if (std::isinf(ax) && std::isinf(ay)) {
        a = kPi / 4.0;
    } else if (ay <= ax) {
        // Dividing the smaller by the larger keeps the quotient in [0, 1], as AtanUnit requires;
        // the test covers the origin, where both are zero.
        a = ax == 0.0 ? 0.0 : AtanUnit(ay / ax);
    } else {
        a = kHalfPi - AtanUnit(ax / ay);
    }
    // signbit also sees a negative zero, so y = 0 with x = -0 gives pi, which a test for x < 0
    // would miss.
    if (std::signbit(x)) a = kPi - a;
    return std::copysign(a, y);
}

}  // namespace

// The float versions compute in double and round once, at the end.
float Sin(float radians) {
    return float(SinOf(radians));
}
float Cos(float radians) {
    return float(CosOf(radians));
}
double Sin(double radians) {
    return SinOf(radians);
}
double Cos(double radians) {
    return CosOf(radians);
}
double Atan2(double y, double x) {
    return Atan2Of(y, x);
}

float Tan(float radians) {
    const double r = radians;
    // The quotient is taken in double, so sine and cosine are not rounded to float first.
    return float(SinOf(r) / CosOf(r));
}

float Atan2(float y, float x) {
    return float(Atan2Of(y, x));
}

float Asin(float x) {
    // Written as a negation so that a NaN argument is caught too.
    if (!(std::fabs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
    const double d = x;
    // The cosine comes from the factored form of 1 - d * d, which keeps its digits when d is near
    // 1 or -1. For x = 0.5 it is 0.866, and the angle is 0.5236.
    return float(Atan2Of(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float Acos(float x) {
    if (!(std::fabs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
    const double d = x;
    // Asin's two arguments swapped. The root is never negative, so the result falls in [0, pi].
    return float(Atan2Of(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

// A quaternion holds half the angle. The axis is not normalized here, unlike in Rotate, so a
// longer one would give a quaternion that is not of unit length.
glm::quat AngleAxis(float radians, glm::vec3 axis) {
    const float half = radians * 0.5f;
    return glm::quat(Cos(half), axis * Sin(half));
}

glm::mat4 Rotate(const glm::mat4& m, float radians, glm::vec3 axis) {
    const float c = Cos(radians), s = Sin(radians);
    const glm::vec3 a = glm::normalize(axis);
    const glm::vec3 t = (1.0f - c) * a;
    glm::mat3 r;
    r[0] = glm::vec3(c + t.x * a.x, t.x * a.y + s * a.z, t.x * a.z - s * a.y);
    r[1] = glm::vec3(t.y * a.x - s * a.z, c + t.y * a.y, t.y * a.z + s * a.x);
    r[2] = glm::vec3(t.z * a.x + s * a.y, t.z * a.y - s * a.x, c + t.z * a.z);
    glm::mat4 out;
    out[0] = m[0] * r[0][0] + m[1] * r[0][1] + m[2] * r[0][2];
    out[1] = m[0] * r[1][0] + m[1] * r[1][1] + m[2] * r[1][2];
    out[2] = m[0] * r[2][0] + m[1] * r[2][1] + m[2] * r[2][2];
    // The rotation has no translation of its own, so the last column passes through unchanged.
    out[3] = m[3];
    return out;
}

glm::quat Slerp(glm::quat a, glm::quat b, float t) {
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        // b and -b are the same rotation; the negated one lies on the shorter arc.
        b = -b;
        cosTheta = -cosTheta;
    }
    // For nearly equal inputs the division by Sin(angle) below would approach 0/0, and a dot
    // product rounded above 1 would make Acos return NaN. A linear blend, not renormalized,
    // replaces both steps.
    if (cosTheta > 1.0f - std::numeric_limits<float>::epsilon()) {
        return glm::quat(glm::mix(a.w, b.w, t), glm::mix(a.x, b.x, t), glm::mix(a.y, b.y, t),
                         glm::mix(a.z, b.z, t));
    }
    const float angle = Acos(cosTheta);
    // The weights are equal halfway: with a dot product of 0.7071 the angle is 45 degrees, and t =
    // 0.5 weighs each side 0.3827 / 0.7071 = 0.541.
    return (Sin((1.0f - t) * angle) * a + Sin(t * angle) * b) / Sin(angle);
}

}  // namespace tw
