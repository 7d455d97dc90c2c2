#pragma once
// The engine's maths: vectors, rotations, matrices, colours and scalar helpers.
// World space is left-handed with y up, x east and z north. Euler angles are in
// degrees: x pitch (positive looks down), y yaw (positive turns clockwise seen
// from above), z roll; Euler(x, y, z) applies z, then x, then y.
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orolume::platform {

struct Mathf {
  static constexpr float kPI = 3.14159265358979323846f;
  static constexpr float kDeg2Rad = kPI / 180.0f;
  static constexpr float kRad2Deg = 180.0f / kPI;
  static constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

  // Half to even under the default rounding mode, as the phone rounds.
  static float RoundToEven(float v) { return std::nearbyint(v); }
  static double RoundToEven(double v) { return std::nearbyint(v); }
  static float Truncate(float v) { return std::trunc(v); }
  static double Truncate(double v) { return std::trunc(v); }

  // Total for every input, so values from sensors, fixes, files or the
  // command line never reach an undefined conversion: truncates towards zero,
  // saturates like the phone's ARM conversion (+inf and anything above INT_MAX
  // give INT_MAX, -inf and anything below INT_MIN give INT_MIN), and NaN gives 0.
  static int FloatToInt(double v) {
    constexpr double kAboveMax = 2147483648.0;
    constexpr double kBelowMin = -2147483649.0;
    if (std::isnan(v)) return 0;
    if (v >= kAboveMax) return INT_MAX;
    if (v <= kBelowMin) return INT_MIN;
    return static_cast<int>(v);
  }
  // Rounded (half to even), floored or ceiled first, then as FloatToInt. The
  // double forms round in double: narrowing to float first could land a value
  // on the next integer or outside the float range.
  static int RoundToInt(float v) { return FloatToInt(RoundToEven(v)); }
  static int RoundToInt(double v) { return FloatToInt(RoundToEven(v)); }
  static int FloorToInt(float v) { return FloatToInt(std::floor(v)); }
  static int FloorToInt(double v) { return FloatToInt(std::floor(v)); }
  static int CeilToInt(float v) { return FloatToInt(std::ceil(v)); }
  static int CeilToInt(double v) { return FloatToInt(std::ceil(v)); }

  // With lo > hi the low bound wins for small values; never undefined.
  static constexpr float Clamp(float v, float lo, float hi) {
    if (v < lo) {
      v = lo;
    } else if (v > hi) {
      v = hi;
    }
    return v;
  }
  static constexpr int Clamp(int v, int lo, int hi) {
    if (v < lo) {
      v = lo;
    } else if (v > hi) {
      v = hi;
    }
    return v;
  }
  static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  static constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
  static constexpr float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
  }

  // In [0, length].
  static float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }
  // Shortest signed turn from a to b, in (-180, 180].
  static float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
  }

  static bool Approximately(float a, float b) {
    constexpr float kRelative = 1e-6f;
    constexpr float kFloor = kEpsilon * 8.0f;
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(kRelative * scale, kFloor);
  }
  static constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  static float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
  }
};

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x, float y) : x(x), y(y) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 right() { return {1, 0}; }
  static constexpr Vector2 left() { return {-1, 0}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  constexpr Vector2& operator*=(float s) { return *this = *this * s; }
  constexpr Vector2& operator/=(float s) { return *this = *this / s; }
  constexpr bool operator==(const Vector2&) const = default;

  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // In double so that huge or tiny components neither overflow nor vanish.
  float magnitude() const { return static_cast<float>(std::hypot(double{x}, double{y})); }
  Vector2 normalized() const {
    const double m = std::hypot(double{x}, double{y});
    if (m == 0) return zero();
    return {static_cast<float>(x / m), static_cast<float>(y / m)};
  }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
  constexpr explicit Vector3(Vector2 v, float z = 0) : x(v.x), y(v.y), z(z) {}
  constexpr Vector2 xy() const { return {x, y}; }

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr Vector3& operator/=(float s) { return *this = *this / s; }
  constexpr bool operator==(const Vector3&) const = default;

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return static_cast<float>(std::hypot(double{x}, double{y}, double{z})); }
  Vector3 normalized() const {
    const double m = std::hypot(double{x}, double{y}, double{z});
    if (m == 0) return zero();
    return {static_cast<float>(x / m), static_cast<float>(y / m), static_cast<float>(z / m)};
  }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Cross(right, up) == forward in this left-handed frame.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  constexpr Vector4(Vector3 v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}
  constexpr bool operator==(const Vector4&) const = default;
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  // Defaults to the identity rather than to the unusable zero quaternion.
  constexpr Quaternion() = default;
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
  // A zero axis gives the identity.
  static Quaternion AngleAxis(float angle, Vector3 axis);
  // Forward along `forward`, up as close to `up` as possible. When the two are
  // parallel, the roll is taken as if up were world up, or failing that, with
  // right kept as world right.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);

  // a * b applies b first, then a.
  constexpr Quaternion operator*(Quaternion b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  constexpr Vector3 operator*(Vector3 v) const {
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }

  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static Quaternion Inverse(Quaternion q);
  // A zero quaternion gives the identity.
  static Quaternion Normalize(Quaternion q);
  // The smallest rotation, in degrees, that turns a into b.
  static float Angle(Quaternion a, Quaternion b);

  // x in [0, 90] or [270, 360) (a pitch within +-90 degrees), y and z in [0, 360).
  // At the poles (x = 90 or 270) all yaw and roll is read into y and z is 0.
  Vector3 eulerAngles() const;
};

struct Matrix4x4 {
  // Column-major, as graphics interfaces take it.
  std::array<float, 16> elements{};

  static constexpr Matrix4x4 identity() {
    Matrix4x4 r;
    r.elements[0] = r.elements[5] = r.elements[10] = r.elements[15] = 1;
    return r;
  }

  constexpr float& m(int row, int col) { return elements[col * 4 + row]; }
  constexpr float m(int row, int col) const { return elements[col * 4 + row]; }

  constexpr Matrix4x4 operator*(const Matrix4x4& b) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 4; ++col) {
        r.m(row, col) = m(row, 0) * b.m(0, col) + m(row, 1) * b.m(1, col) + m(row, 2) * b.m(2, col) +
                        m(row, 3) * b.m(3, col);
      }
    }
    return r;
  }
  constexpr Vector4 operator*(Vector4 v) const {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z + m(0, 3) * v.w,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z + m(1, 3) * v.w,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z + m(2, 3) * v.w,
            m(3, 0) * v.x + m(3, 1) * v.y + m(3, 2) * v.z + m(3, 3) * v.w};
  }
  constexpr bool operator==(const Matrix4x4&) const = default;

  constexpr Vector3 MultiplyPoint(Vector3 p) const {
    const Vector4 r = *this * Vector4(p, 1);
    return Vector3{r.x, r.y, r.z} / r.w;
  }
  constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
    const Vector4 r = *this * Vector4(p, 1);
    return {r.x, r.y, r.z};
  }
  constexpr Vector3 MultiplyVector(Vector3 v) const {
    const Vector4 r = *this * Vector4(v, 0);
    return {r.x, r.y, r.z};
  }

  // A singular matrix gives the zero matrix.
  Matrix4x4 inverse() const;
  constexpr Matrix4x4 transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 4; ++col) r.m(row, col) = m(col, row);
    }
    return r;
  }

  static Matrix4x4 Rotate(Quaternion q);
  static constexpr Matrix4x4 Scale(Vector3 s) {
    Matrix4x4 r;
    r.m(0, 0) = s.x;
    r.m(1, 1) = s.y;
    r.m(2, 2) = s.z;
    r.m(3, 3) = 1;
    return r;
  }
  static constexpr Matrix4x4 Translate(Vector3 t) {
    Matrix4x4 r = identity();
    r.m(0, 3) = t.x;
    r.m(1, 3) = t.y;
    r.m(2, 3) = t.z;
    return r;
  }
  // Scales, then rotates, then translates.
  static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
  // OpenGL-style clip matrix: right-handed view space looking down -z, depth -1..1.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float near, float far);
};

struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
  static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    constexpr float kByteMax = 255.0f;
    return {r / kByteMax, g / kByteMax, b / kByteMax, a / kByteMax};
  }

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  constexpr bool operator==(const Color&) const = default;

  static constexpr Color Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

}  // namespace orolume::platform
