// The range of values a transform takes from scene data and from the console: each position coordinate
// within ±kMaxCoordinate, each scale factor within ±kMaxScale, Euler angles within ±kMaxDegrees and
// quaternions finite and of non-zero length. Inside it, sums and products of poses down a hierarchy stay
// far from float overflow; the physics world leaves anything beyond its own extent out of its trees.
#pragma once

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tw {

inline constexpr float kMaxCoordinate = 1.0e6f;
inline constexpr float kMaxScale = 1.0e4f;
inline constexpr float kMaxDegrees = 1.0e6f;

namespace pose_detail {
template <int N>
bool Within(const glm::vec<N, float>& v, float limit) {
    for (int i = 0; i < N; ++i)
        if (!(std::fabs(v[i]) <= limit)) return false;  // NaN fails too
    return true;
}
}  // namespace pose_detail

inline bool PositionInRange(const glm::vec3& p) { return pose_detail::Within(p, kMaxCoordinate); }
inline bool ScaleInRange(const glm::vec3& s) { return pose_detail::Within(s, kMaxScale); }
inline bool EulerInRange(const glm::vec3& degrees) { return pose_detail::Within(degrees, kMaxDegrees); }
// A quaternion that normalises to a rotation.
inline bool RotationUsable(const glm::quat& q) {
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return std::isfinite(len) && len > 1.0e-6f;
}

}  // namespace tw
