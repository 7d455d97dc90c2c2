/*
 * Does the rotation and matrix arithmetic of the platform's value types, mostly in double,
 * narrowing to float at the end. Euler angles, look directions and 4x4 transforms all pass through
 * one 3x3 form, indexed by row and then column. Vectors are columns, so the right-hand factor of a
 * product acts first. Input without a direction or length gets a fixed answer, often the identity,
 * instead of a division by zero.
 */
#include "platform/core/math.h"

#include <numbers>

namespace orolume::platform {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kFullTurn = 360.0;

// Below this cos(pitch) the rotation is read as lying on a pole. A pitch of 90
// reached by composing rotations misses the pole by float rounding (about
// 1e-7), and reading yaw and roll apart there would only read that noise.
// Snapping moves the rotation by at most this many radians, 0.0006 degrees.
constexpr double kPoleCos = 1e-5;

// Above this cosine of half the angle, Slerp interpolates linearly: the sine
// it would divide by is too small to trust.
constexpr double kSlerpLinearDot = 0.9995;

struct Rotation3 {
  double m[3][3];
};

// Dividing by the squared length makes the result independent of the quaternion's scale: (0, 0, 2,
// 2) has n = 8 and s = 0.25 and gives the same quarter turn about z as its unit form. A zero
// quaternion gives the identity.
Rotation3 RotationOf(Quaternion q) {
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  const double n = x * x + y * y + z * z + w * w;
  const double s = n > 0 ? 2.0 / n : 0.0;
  return {{{1 - s * (y * y + z * z), s * (x * y - w * z), s * (x * z + w * y)},
           {s * (x * y + w * z), 1 - s * (x * x + z * z), s * (y * z - w * x)},
           {s * (x * z - w * y), s * (y * z + w * x), 1 - s * (x * x + y * y)}}};
}

// Expects a pure rotation. The branch taken is one whose component is large, so s is at least 2
// and the divisions stay accurate. A half turn about x has the diagonal (1, -1, -1) and trace -1,
// so the second branch runs with s = 4 and gives x = 1, w = 0.
Quaternion QuaternionOf(const Rotation3& r) {
  const auto& m = r.m;
  const double trace = m[0][0] + m[1][1] + m[2][2];
  double x, y, z, w;
  if (trace > 0) {
    const double s = std::sqrt(trace + 1) * 2;
    w = s / 4;
    x = (m[2][1] - m[1][2]) / s;
    y = (m[0][2] - m[2][0]) / s;
    z = (m[1][0] - m[0][1]) / s;
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    const double s = std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]) * 2;
    w = (m[2][1] - m[1][2]) / s;
    x = s / 4;
    y = (m[0][1] + m[1][0]) / s;
    z = (m[0][2] + m[2][0]) / s;
  } else if (m[1][1] > m[2][2]) {
    const double s = std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]) * 2;
    w = (m[0][2] - m[2][0]) / s;
    x = (m[0][1] + m[1][0]) / s;
    y = s / 4;
    z = (m[1][2] + m[2][1]) / s;
  } else {
    const double s = std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]) * 2;
    w = (m[1][0] - m[0][1]) / s;
    x = (m[0][2] + m[2][0]) / s;
    y = (m[1][2] + m[2][1]) / s;
    z = s / 4;
  }
  return Quaternion::Normalize({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                                static_cast<float>(w)});
}

// Into [0, 360) as a float: a value just below a full turn would round up to
// 360 in float, so it reads as 0, and -0 reads as 0.
float WrapDegrees(double degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
  double d = std::fmod(degrees, kFullTurn);
  if (d < 0) d += kFullTurn;
  const float f = static_cast<float>(d);
  return f >= static_cast<float>(kFullTurn) ? 0.0f : f + 0.0f;
}

// The axis must have unit length. A quaternion holds half the angle: 90 degrees about y gives (0,
// 0.7071, 0, 0.7071).
Quaternion AxisTurn(double degrees, double ax, double ay, double az) {
  const double half = degrees * kDegToRad / 2;
  const double s = std::sin(half);
  return {static_cast<float>(ax * s), static_cast<float>(ay * s), static_cast<float>(az * s),
          static_cast<float>(std::cos(half))};
}

}  // namespace

// Turns about z first, then x, then y. eulerAngles reads angles back by the same order, so the two
// have to change together.
Quaternion Quaternion::Euler(float x, float y, float z) {
  return AxisTurn(y, 0, 1, 0) * AxisTurn(x, 1, 0, 0) * AxisTurn(z, 0, 0, 1);
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
  const double length = std::hypot(double{axis.x}, double{axis.y}, double{axis.z});
  // An axis of no length names no direction, so there is no turn.
  if (length == 0) return identity();
  return AxisTurn(angle, axis.x / length, axis.y / length, axis.z / length);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  // The cross product vanishes if up is zero or parallel to forward, so world up is tried next,
  // and a fixed right if forward is vertical itself. For forward and up both (0, 1, 0), r is (1,
  // 0, 0) and u becomes (0, 0, -1).
  if (r == Vector3::zero()) r = Vector3::Cross(Vector3::up(), f).normalized();
  if (r == Vector3::zero()) r = Vector3::right();
  // Needs no normalising, since f and r are perpendicular unit vectors.
  const Vector3 u = Vector3::Cross(f, r);
  return QuaternionOf({{{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}}});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  const double s = Mathf::Clamp01(t);
  double d = Dot(a, b);
  double sign = 1;
  // A quaternion and its negative are the same rotation. A negative dot means the blend would take
  // the long way round, so b is flipped through the sign of its weight.
  if (d < 0) {
    d = -d;
    sign = -1;
  }
  double wa = 1 - s, wb = s;
  // This test also keeps a dot that rounding pushed above 1 away from acos. For rotations 90
  // degrees apart theta is 45 degrees, and t = 0.5 gives both weights 0.3827 / 0.7071 = 0.5412.
  if (d < kSlerpLinearDot) {
    const double theta = std::acos(d);
    wa = std::sin((1 - s) * theta) / std::sin(theta);
    wb = std::sin(s * theta) / std::sin(theta);
  }
  wb *= sign;
  // Linear weights leave the result slightly short, so it is brought back to unit length.
  return Normalize({static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                    static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w)});
}

// The conjugate over the squared length, which is right for quaternions of other lengths too. Zero
// has no inverse and comes back unchanged.
Quaternion Quaternion::Inverse(Quaternion q) {
  const float n = Dot(q, q);
  if (n == 0) return q;
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(Quaternion q) {
  // Squares are summed in double, where those of very small floats do not vanish.
  const double n = std::sqrt(double{q.x} * q.x + double{q.y} * q.y + double{q.z} * q.z + double{q.w} * q.w);
  if (n == 0) return identity();
  return {static_cast<float>(q.x / n), static_cast<float>(q.y / n), static_cast<float>(q.z / n),
          static_cast<float>(q.w / n)};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // From the relative rotation conj(a) * b; atan2 keeps small angles exact
  // where acos of a dot product near 1 would not.
  const double aw = a.w, ax = a.x, ay = a.y, az = a.z;
  const double bw = b.w, bx = b.x, by = b.y, bz = b.z;
  const double w = aw * bw + ax * bx + ay * by + az * bz;
  const double x = aw * bx - bw * ax - (ay * bz - az * by);
  const double y = aw * by - bw * ay - (az * bx - ax * bz);
  const double z = aw * bz - bw * az - (ax * by - ay * bx);
  // The absolute value treats a quaternion and its negative alike and keeps the result within 0 to
  // 180. The length of the inputs cancels out in atan2.
  return static_cast<float>(2 * std::atan2(std::hypot(x, y, z), std::fabs(w)) * kRadToDeg);
}

Vector3 Quaternion::eulerAngles() const {
  // With R = Ry * Rx * Rz: m12 = -sin x, (m10, m11) = cos x (sin z, cos z),
  // (m02, m22) = cos x (sin y, cos y).
  const auto& m = RotationOf(*this).m;
  // Never negative, so pitch comes out between -90 and 90 before wrapping, and a pitch of -30
  // reads as 330.
  const double cosX = std::hypot(m[1][0], m[1][1]);
  double x, y, z;
  if (cosX < kPoleCos) {
    // With z = 0, (m00, m20) = (cos y, -sin y) whatever the pitch.
    x = m[1][2] < 0 ? 90 : -90;
    // On a pole, yaw and roll turn about the same line, so the whole turn is given to yaw:
    // Euler(90, 30, 10) reads back as (90, 20, 0).
    y = std::atan2(-m[2][0], m[0][0]) * kRadToDeg;
    z = 0;
  } else {
    x = std::atan2(-m[1][2], cosX) * kRadToDeg;
    y = std::atan2(m[0][2], m[2][2]) * kRadToDeg;
    z = std::atan2(m[1][0], m[1][1]) * kRadToDeg;
  }
  return {WrapDegrees(x), WrapDegrees(y), WrapDegrees(z)};
}

Matrix4x4 Matrix4x4::inverse() const {
  // Cofactors in double: a perspective matrix loses too much in float.
  double a[16];
  for (int i = 0; i < 16; ++i) a[i] = elements[i];
  double inv[16];
  // The cofactors are stored already transposed, so dividing by the determinant gives the inverse.
  // The formula holds for row-wise and column-wise storage alike.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first four elements and reuses the cofactors above.
  const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // A matrix without a usable determinant yields a default-constructed one, so callers get no
  // infinities from the division.
  if (det == 0 || !std::isfinite(det)) return r;
  for (int i = 0; i < 16; ++i) r.elements[i] = static_cast<float>(inv[i] / det);
  return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  // Binding the reference to the member keeps the temporary Rotation3 alive to the end of the
  // function.
  const auto& rot = RotationOf(q).m;
  Matrix4x4 r = identity();
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) r.m(row, col) = static_cast<float>(rot[row][col]);
  }
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
  Matrix4x4 r = Rotate(rot);
  const float s[3] = {scale.x, scale.y, scale.z};
  // Scaling columns makes the scale act before the rotation, and the position is added last. With
  // scale 2, a quarter turn about z and position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0),
  // then (0, 2, 0), then (5, 2, 0).
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 3; ++row) r.m(row, col) *= s[col];
  }
  r.m(0, 3) = pos.x;
  r.m(1, 3) = pos.y;
  r.m(2, 3) = pos.z;
  return r;
}

// The view looks along negative z, and near and far must differ. A field of view of 90 degrees
// gives f = 1.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float near, float far) {
  const double f = 1.0 / std::tan(fovYDegrees * kDegToRad / 2);
  const double n = near, fa = far;
  Matrix4x4 r;
  r.m(0, 0) = static_cast<float>(f / aspect);
  r.m(1, 1) = static_cast<float>(f);
  // Maps depth to -1 at near and 1 at far after the division by w = -z. For near 1 and far 3 the
  // two terms are -2 and -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
  r.m(2, 2) = static_cast<float>((fa + n) / (n - fa));
  r.m(2, 3) = static_cast<float>(2 * fa * n / (n - fa));
  r.m(3, 2) = -1;
  return r;
}

}  // namespace orolume::platform
