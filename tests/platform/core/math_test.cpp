/*
 * Pins down the numeric rules of the vector, quaternion, matrix, scalar and colour types:
 * handedness, order of composition, clamping, rounding and the results for degenerate input.
 * Angles are in degrees. Most groups run a table of inputs and expected results through one loop.
 * Exact comparison is used where the result must be exact, and a tolerance where float rounding is
 * expected. Rotations are compared by the angle between them, because different Euler triples, and
 * quaternions of opposite sign, can describe the same rotation.
 */
#include "platform/core/math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace orolume::platform {
namespace {

constexpr float kTolerance = 1e-5f;
// In degrees, and looser than the component tolerance because angles run up to 360, where float
// steps are coarser.
constexpr float kAngleTolerance = 1e-3f;
constexpr float kInf = std::numeric_limits<float>::infinity();

// The tolerance is absolute per component, so callers with larger coordinates or longer chains of
// operations pass a wider one.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares angles modulo a full turn, so 359.9999 matches 0.
void ExpectAnglesNear(Vector3 actual, Vector3 expected, float tolerance = kAngleTolerance) {
  // This compares triples, not rotations: (120, 0, 0) and (60, 180, 180) are the same rotation but
  // fail here, which lets a test insist on one form.
  EXPECT_NEAR(Mathf::DeltaAngle(actual.x, expected.x), 0, tolerance) << "x " << actual.x;
  EXPECT_NEAR(Mathf::DeltaAngle(actual.y, expected.y), 0, tolerance) << "y " << actual.y;
  EXPECT_NEAR(Mathf::DeltaAngle(actual.z, expected.z), 0, tolerance) << "z " << actual.z;
}

// Pitch must lie in [0, 90] or [270, 360), yaw and roll in [0, 360). The strict upper bound
// matters: wrapping a tiny negative angle such as -0.000001 by adding 360 rounds to exactly 360 in
// float.
void ExpectInReadBackRange(Vector3 e) {
  EXPECT_TRUE((e.x >= 0 && e.x <= 90) || (e.x >= 270 && e.x < 360)) << e.x;
  EXPECT_TRUE(e.y >= 0 && e.y < 360) << e.y;
  EXPECT_TRUE(e.z >= 0 && e.z < 360) << e.z;
}

TEST(Vector3, CrossFollowsTheLeftHandedFrame) {
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
  // Swapping the operands flips the sign, so the order of arguments picks the side a normal points
  // to.
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::right()), Vector3::back());
}

// Squaring 1e30 overflows a float and squaring 1e-30 underflows to zero, so a plain float sum of
// squares would give an infinite or zero length. A zero vector normalizes to zero, not to NaN.
TEST(Vector3, LengthsSurviveExtremeComponents) {
  EXPECT_EQ(Vector3(3, 4, 12).magnitude(), 13.0f);
  EXPECT_EQ(Vector3(1e30f, 0, 0).magnitude(), 1e30f);
  EXPECT_EQ(Vector3(1e30f, 0, 0).normalized(), Vector3::right());
  EXPECT_EQ(Vector3(0, -1e-30f, 0).normalized(), Vector3::down());
  EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
  EXPECT_EQ(Vector2(0, 0).normalized(), Vector2::zero());
  EXPECT_EQ(Vector2(-1e25f, 0).normalized(), Vector2::left());
  EXPECT_EQ(Vector3::Distance({1, 2, 3}, {1, 2, -1}), 4.0f);
}

TEST(Vector3, ArithmeticAndLerp) {
  Vector3 v{1, 2, 3};
  v += Vector3{1, 1, 1};
  v *= 2;
  EXPECT_EQ(v, Vector3(4, 6, 8));
  // For x: -4 / 2 + 0.5 = -1.5; y and z follow in the same way from 6 and 8.
  EXPECT_EQ(-v / 2 + 0.5f * Vector3::one(), Vector3(-1.5f, -2.5f, -3.5f));
  EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 0.5f), Vector3(5, 10, 15));
  // Lerp clamps t to [0, 1], so 2 gives the end point and -3, further down, gives the start.
  // LerpUnclamped extrapolates: -1 goes one full span backwards.
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 2), Vector3(10, 20, 30));
  EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 20, 30}, -1), Vector3(-10, -20, -30));
  EXPECT_EQ(Vector2::Lerp({0, 0}, {4, 8}, -3), Vector2::zero());
  EXPECT_EQ(Vector3(Vector2(1, 2), 3), Vector3(1, 2, 3));
  EXPECT_EQ(Vector3(7, 8, 9).xy(), Vector2(7, 8));
}

TEST(Quaternion, AxesTurnByTheLeftHandRule) {
  struct Case {
    Quaternion rotation;
    Vector3 in, out;
  };
  // In a product the right-hand rotation applies first. With yaw * pitch, forward is pitched to
  // down and the yaw leaves it there; with pitch * yaw, forward turns to right and the pitch
  // leaves that alone. AngleAxis accepts an axis of another length, and a zero axis gives no
  // rotation.
  const Case cases[] = {
      {Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3::right()},
      {Quaternion::Euler(0, -90, 0), Vector3::forward(), Vector3::left()},
      {Quaternion::Euler(90, 0, 0), Vector3::forward(), Vector3::down()},
      {Quaternion::Euler(0, 0, 90), Vector3::up(), Vector3::left()},
      {Quaternion::Euler(0, 0, 90), Vector3::right(), Vector3::up()},
      {Quaternion::AngleAxis(90, Vector3::up() * 5), Vector3::forward(), Vector3::right()},
      {Quaternion::AngleAxis(180, Vector3::right()), Vector3::up(), Vector3::down()},
      {Quaternion::AngleAxis(30, Vector3::zero()), Vector3::forward(), Vector3::forward()},
      {Quaternion::Euler(Vector3{0, 90, 0}) * Quaternion::Euler(90, 0, 0), Vector3::forward(), Vector3::down()},
      {Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3::right()},
      {Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 90, 0), Vector3::up(), Vector3::forward()},
      {Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0), Vector3::up(), Vector3::right()},
  };
  for (const Case& c : cases) ExpectNear(c.rotation * c.in, c.out);
}

TEST(Quaternion, EulerAppliesRollThenPitchThenYaw) {
  const Vector3 angles[] = {{30, 200, 45}, {-70, 10, 300}, {100, -45, 15}};
  const Vector3 v{0.3f, -0.5f, 0.8f};
  for (Vector3 a : angles) {
    // Roll stands rightmost and so acts first, then pitch, then yaw. Changing this order would
    // change the meaning of stored Euler angles.
    const Quaternion composed =
        Quaternion::Euler(0, a.y, 0) * Quaternion::Euler(a.x, 0, 0) * Quaternion::Euler(0, 0, a.z);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(a), composed), 0, kAngleTolerance);
    // Applies the three turns to the vector one at a time, which checks the product of quaternions
    // against repeated rotation of a vector.
    const Vector3 stepwise = Quaternion::Euler(0, a.y, 0) * (Quaternion::Euler(a.x, 0, 0) * (Quaternion::Euler(0, 0, a.z) * v));
    ExpectNear(Quaternion::Euler(a) * v, stepwise);
  }
}

TEST(Quaternion, EulerAnglesReadBackConventions) {
  struct Case {
    Quaternion rotation;
    Vector3 out;
  };
  const Quaternion yaw30 = Quaternion::Euler(0, 30, 0);
  // Read-back folds a pitch beyond 90: 120 becomes 180 - 120 = 60, with yaw and roll each turned
  // by 180. At pitch 90, y holds yaw minus roll (30 - 20 = 10), and at -90 their sum (30 + 20 =
  // 50), with z at 0.
  const Case cases[] = {
      {Quaternion::Euler(0, 0, 0), {0, 0, 0}},
      {Quaternion::Euler(120, 0, 0), {60, 180, 180}},
      {Quaternion::Euler(-10, 0, 0), {350, 0, 0}},
      {Quaternion::Euler(30, 200, 45), {30, 200, 45}},
      {Quaternion::Euler(10, 370, -30), {10, 10, 330}},
      {Quaternion::Euler(0, -90, 0), {0, 270, 0}},
      {Quaternion::Euler(180, 0, 0), {0, 180, 180}},
      // The poles put yaw and roll together into y.
      {Quaternion::Euler(90, 30, 0), {90, 30, 0}},
      {Quaternion::Euler(90, 30, 20), {90, 10, 0}},
      {Quaternion::Euler(-90, 30, 20), {270, 50, 0}},
      {Quaternion::Euler(270, 0, 45), {270, 45, 0}},
      // Poles reached by composition miss them by float rounding.
      {yaw30 * Quaternion::Euler(45, 0, 0) * Quaternion::Euler(45, 0, 0), {90, 30, 0}},
      {Quaternion::AngleAxis(90, yaw30 * Vector3::right()) * yaw30, {90, 30, 0}},
  };
  for (const Case& c : cases) {
    const Vector3 read = c.rotation.eulerAngles();
    // Failures inside the helpers report the helper's own location, so the trace is what
    // identifies the row.
    SCOPED_TRACE(testing::Message() << "expected (" << c.out.x << ", " << c.out.y << ", " << c.out.z << ")");
    ExpectAnglesNear(read, c.out);
    ExpectInReadBackRange(read);
  }
}

// Covers 9 pitches by 7 yaws by 7 rolls, 441 rotations. The float loop counters are exact because
// they hold whole numbers. The triple read may differ from the one put in, so the rotations are
// compared.
TEST(Quaternion, EulerAnglesRebuildTheSameRotation) {
  // Includes the poles (x = +-90) and pitches beyond them.
  for (float x = -180; x <= 180; x += 45) {
    for (float y = -180; y <= 180; y += 60) {
      for (float z = -180; z <= 180; z += 60) {
        const Quaternion q = Quaternion::Euler(x, y, z);
        const Vector3 read = q.eulerAngles();
        ExpectInReadBackRange(read);
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(read), q), 0, kAngleTolerance)
            << "Euler(" << x << ", " << y << ", " << z << ")";
      }
    }
  }
}

TEST(Quaternion, EulerAnglesNearThePoleStayClose) {
  // Yaw and roll are nearly indistinguishable here; whatever split is read
  // must still rebuild the rotation.
  const float pitches[] = {89.9f, 89.995f, 89.9999f, 89.999999f, 90.0001f, 90.01f, -89.995f, -89.9999f, -90.001f};
  // Neighbouring floats near 90 are about 0.0000076 apart, so 89.999999f is stored as exactly 90,
  // while 89.9999f remains just off the pole.
  for (float x : pitches) {
    const Quaternion q = Quaternion::Euler(x, 30, 20);
    const Vector3 read = q.eulerAngles();
    ExpectInReadBackRange(read);
    // Twice the usual angle tolerance, as the read-back loses precision this close to the pole.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(read), q), 0, 0.002f) << x;
  }
}

TEST(Quaternion, InverseAngleAndSlerp) {
  const Quaternion q = Quaternion::Euler(30, 200, 45);
  const Vector3 v{1, 2, 3};
  ExpectNear(Quaternion::Inverse(q) * (q * v), v);
  EXPECT_NEAR(Quaternion::Angle(q * Quaternion::Inverse(q), Quaternion::identity()), 0, kAngleTolerance);
  // A non-unit quaternion still inverts its own product.
  const Quaternion scaled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
  // The inverse must divide by the squared length. The conjugate alone would give w = 4 here,
  // since the quaternion is twice unit length.
  const Quaternion product = scaled * Quaternion::Inverse(scaled);
  EXPECT_NEAR(product.w, 1, kTolerance);
  EXPECT_NEAR(Quaternion::Normalize(scaled).w, q.w, kTolerance);

  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90, kAngleTolerance);
  // The angle is taken the short way round: 10 and 350 are 20 apart, not 340.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20, kAngleTolerance);
  // Guards small angles: the cosine of half of 0.01 degrees differs from 1 by about 4e-9, which a
  // float rounds away, so an arccosine of a float dot product would return 0.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 0, 0.01f), Quaternion::identity()), 0.01f, 1e-5f);

  const Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 100, 0);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 55, 0)), 0, kAngleTolerance);
  // Slerp clamps t as Lerp does, so 7 gives the end rotation.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 7), b), 0, kAngleTolerance);
  // The short way round, even when b is given with the opposite sign.
  const Quaternion negated{-b.x, -b.y, -b.z, -b.w};
  // Without flipping the sign of one end, the interpolation would take the long way and reach yaw
  // 235 at the midpoint instead of 55.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, negated, 0.5f), Quaternion::Euler(0, 55, 0)), 0,
              kAngleTolerance);
}

TEST(Quaternion, LookRotation) {
  // Roll is left at 0 because LookRotation with its default up cannot recover a roll from the
  // forward direction.
  const Quaternion view = Quaternion::Euler(30, 200, 0);
  const Vector3 forward = view * Vector3::forward();
  EXPECT_NEAR(Quaternion::Angle(Quaternion::LookRotation(forward), view), 0, kAngleTolerance);
  // Length does not matter, just direction.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::LookRotation(forward * 40), view), 0, kAngleTolerance);

  const Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
  ExpectNear(rolled * Vector3::up(), Vector3::right());
  ExpectNear(rolled * Vector3::forward(), Vector3::forward());

  // Up parallel to forward: straight down or up reads as pure pitch.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::LookRotation(Vector3::down()), Quaternion::Euler(90, 0, 0)), 0,
              kAngleTolerance);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::LookRotation(Vector3::up()), Quaternion::Euler(-90, 0, 0)), 0,
              kAngleTolerance);
  // Here the given up equals forward and so says nothing about roll; the result must still be a
  // plain yaw, not NaN.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::LookRotation(Vector3::right(), Vector3::right()),
                                Quaternion::Euler(0, 90, 0)),
              0, kAngleTolerance);
  // With no direction to look in, the result is no rotation.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()), 0,
              kAngleTolerance);
}

TEST(Matrix4x4, ProductsFollowTheElementLayout) {
  Matrix4x4 a;
  for (int row = 0; row < 4; ++row) {
    // Fills in 1 to 16 row by row. Distinct values make a swapped row and column show up, and
    // small whole numbers keep float products exact.
    for (int col = 0; col < 4; ++col) a.m(row, col) = static_cast<float>(row * 4 + col + 1);
  }
  EXPECT_EQ(a.transpose().m(0, 3), a.m(3, 0));
  EXPECT_EQ(a.transpose().transpose(), a);
  EXPECT_EQ(a * Matrix4x4::identity(), a);
  EXPECT_EQ(Matrix4x4::identity() * a, a);
  // Row 1 of a is 5 6 7 8; column 2 of a^T is row 2 of a: 9 10 11 12.
  EXPECT_EQ((a * a.transpose()).m(1, 2), 5 * 9 + 6 * 10 + 7 * 11 + 8 * 12);
  // The vector is a column on the right, so each result is a row times the vector: the first is
  // 1*1 + 2*0 - 3*1 + 4*2 = 6.
  EXPECT_EQ(a * Vector4(1, 0, -1, 2), Vector4(1 - 3 + 8, 5 - 7 + 16, 9 - 11 + 24, 13 - 15 + 32));
}

TEST(Matrix4x4, TrsMapsPointsAndVectors) {
  const Vector3 pos{10, -2, 5}, scale{2, 3, 0.5f};
  const Quaternion rot = Quaternion::Euler(30, 200, 45);
  const Matrix4x4 trs = Matrix4x4::TRS(pos, rot, scale);
  // Read right to left: scale first, then rotate, then translate. In another order the scale would
  // act along rotated axes or stretch the translation.
  EXPECT_EQ(trs, Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale));

  const Vector3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 7}};
  for (Vector3 p : points) {
    const Vector3 scaled{p.x * scale.x, p.y * scale.y, p.z * scale.z};
    ExpectNear(trs.MultiplyPoint3x4(p), pos + rot * scaled, 1e-4f);
    ExpectNear(trs.MultiplyPoint(p), pos + rot * scaled, 1e-4f);
    // A direction takes rotation and scale but no translation, hence no pos in the expected value.
    ExpectNear(trs.MultiplyVector(p), rot * scaled, 1e-4f);
    ExpectNear(trs.inverse().MultiplyPoint(trs.MultiplyPoint(p)), p, 1e-4f);
  }
  const Matrix4x4 roundTrip = trs.inverse() * trs;
  // The inverse carries rounding errors, so the elements are compared with a tolerance.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(roundTrip.elements[i], Matrix4x4::identity().elements[i], 1e-5f);
}

TEST(Matrix4x4, InverseOfASingularMatrixIsZero) {
  // A zero scale on y flattens space, so no inverse exists. The result is a default-constructed
  // matrix instead of infinities or NaN, and callers can test for it.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4());
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToClipSpace) {
  constexpr float kFov = 60, kAspect = 1.5f, kNear = 0.3f, kFar = 1000;
  const Matrix4x4 p = Matrix4x4::Perspective(kFov, kAspect, kNear, kFar);
  // Half the view height at distance 1, tan(30 degrees) or about 0.577. At distance 10 the top
  // edge is ten times that, and multiplying by the aspect gives the side edges.
  const float halfHeight = std::tan(kFov / 2 * Mathf::kDeg2Rad);
  struct Case {
    Vector3 view, ndc;
  };
  // View space looks along negative z, so points in front have z below 0. The near plane maps to
  // depth -1 and the far plane to 1.
  const Case cases[] = {
      {{0, 0, -kNear}, {0, 0, -1}},
      {{0, 0, -kFar}, {0, 0, 1}},
      {{0, halfHeight * 10, -10}, {0, 1, 0}},
      {{-kAspect * halfHeight * 50, 0, -50}, {-1, 0, 0}},
      {{kAspect * halfHeight * kNear, -halfHeight * kNear, -kNear}, {1, -1, -1}},
  };
  for (const Case& c : cases) {
    const Vector3 ndc = p.MultiplyPoint(c.view);
    EXPECT_NEAR(ndc.x, c.ndc.x, 1e-5f);
    EXPECT_NEAR(ndc.y, c.ndc.y, 1e-5f);
    // A 0 in the table marks rows whose depth is not worked out; those check x and y here.
    if (c.ndc.z != 0) {
      EXPECT_NEAR(ndc.z, c.ndc.z, 1e-4f);
    }
    // Depth precision falls with the square of the distance.
    if (-c.view.z < 100) {
      ExpectNear(p.inverse().MultiplyPoint(ndc), c.view, 1e-3f);
    }
  }
  // This bottom row makes w equal to -z, the distance in front of the eye, by which MultiplyPoint
  // divides to get perspective.
  EXPECT_EQ(p.m(3, 2), -1);
  EXPECT_EQ(p.m(3, 3), 0);
}

TEST(Mathf, RoundToEvenRoundsHalvesToEven) {
  struct Case {
    double in, out;
  };
  // 0.49999997f is the largest float below 0.5. Adding 0.5 to it in float gives 1, so rounding by
  // floor(x + 0.5) would fail this row.
  const Case cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},        {-0.5, -0},
                        {-1.5, -2}, {-2.5, -2}, {2.4, 2},   {-2.6, -3},      {1e15 + 0.5, 1e15},
                        {0.49999997f, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::RoundToEven(c.in), c.out) << c.in;
    // The float overload is checked just for inputs a float holds exactly: 2.5 qualifies, 2.4 does
    // not, and 1e15 + 0.5 would lose its half.
    if (static_cast<double>(static_cast<float>(c.in)) == c.in) {
      EXPECT_EQ(Mathf::RoundToEven(static_cast<float>(c.in)), static_cast<float>(c.out)) << c.in;
    }
  }
  // Negative zero compares equal to zero, so the table cannot see the sign; signbit can.
  EXPECT_TRUE(std::signbit(Mathf::RoundToEven(-0.5)));
  EXPECT_TRUE(std::signbit(Mathf::RoundToEven(-0.5f)));
}

TEST(Mathf, IntegerConversionsSaturate) {
  struct Case {
    double in;
    int out;
  };
  // Casting an out-of-range or NaN value to int is undefined in C++, so the limits must be handled
  // before the cast. Other values lose their fraction towards zero: -1.9 gives -1.
  const Case cases[] = {
      {kInf, INT_MAX},         {-kInf, INT_MIN},          {std::nan(""), 0},
      {3e9, INT_MAX},          {-3e9, INT_MIN},           {2147483647.9, INT_MAX},
      {2147483648.0, INT_MAX}, {-2147483648.9, INT_MIN},  {-2147483649.0, INT_MIN},
      {1.9, 1},                {-1.9, -1},                {-0.0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Mathf::FloatToInt(c.in), c.out) << c.in;

  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  // Ties go to the even neighbour, so -3.5 gives -4 just as 2.5 gives 2.
  EXPECT_EQ(Mathf::RoundToInt(-3.5f), -4);
  EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
  EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
  EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-kInf), INT_MIN);
  EXPECT_EQ(Mathf::Truncate(-1.7f), -1.0f);
  EXPECT_EQ(Mathf::Truncate(1.7), 1.0);
}

// Rounded, floored and ceiled, in float and in double; NaN, infinities and
// values beyond int give defined results either way.
TEST(Mathf, RoundingToIntIsTotal) {
  const double nan = std::nan("");
  struct Case {
    double in;
    int round, floor, ceil;
  };
  // Rounding comes first, then saturation: floor of -2147483648.4 is one below INT_MIN and is held
  // there, while ceil of 2147483646.5 is exactly INT_MAX and needs no limit.
  const Case cases[] = {
      {nan, 0, 0, 0},
      {kInf, INT_MAX, INT_MAX, INT_MAX},
      {-kInf, INT_MIN, INT_MIN, INT_MIN},
      {1e20, INT_MAX, INT_MAX, INT_MAX},
      {-1e20, INT_MIN, INT_MIN, INT_MIN},
      {2.5, 2, 2, 3},
      {-2.5, -2, -3, -2},
      {-1.5, -2, -2, -1},
      {0.5, 0, 0, 1},
      {-0.0, 0, 0, 0},
      {7, 7, 7, 7},
      // Below only in double: as a float they would not be these numbers.
      {16777217.0, 16777217, 16777217, 16777217},
      {2147483646.5, 2147483646, 2147483646, 2147483647},
      {-2147483648.4, INT_MIN, INT_MIN, INT_MIN},
      {-2147483649.5, INT_MIN, INT_MIN, INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.round);
    EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor);
    EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil);
    const auto f = static_cast<float>(c.in);
    // NaN needs its own test because it is unequal to itself and would otherwise be skipped. 1e20
    // changes when stored as a float, so it runs in double alone.
    if (std::isnan(c.in) || static_cast<double>(f) == c.in) {
      EXPECT_EQ(Mathf::RoundToInt(f), c.round) << "as a float";
      EXPECT_EQ(Mathf::FloorToInt(f), c.floor) << "as a float";
      EXPECT_EQ(Mathf::CeilToInt(f), c.ceil) << "as a float";
    }
  }
}

TEST(Mathf, ClampToleratesCrossedBounds) {
  struct Case {
    float v, lo, hi, out;
  };
  const Case cases[] = {
      {5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10},
      // lo > hi: below lo gives lo, otherwise above hi gives hi.
      {0, 5, 1, 5},  {3, 5, 1, 5},   {9, 5, 1, 1},
  };
  for (const Case& c : cases) {
    // The lower bound is tested first, which settles crossed bounds: with lo 5 and hi 1, 3 gives 5
    // but 9 gives 1. std::clamp leaves this case undefined, so it is no substitute.
    EXPECT_EQ(Mathf::Clamp(c.v, c.lo, c.hi), c.out);
    EXPECT_EQ(Mathf::Clamp(static_cast<int>(c.v), static_cast<int>(c.lo), static_cast<int>(c.hi)),
              static_cast<int>(c.out));
  }
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0);
}

TEST(Mathf, AnglesWrap) {
  struct Case {
    float a, b, delta;
  };
  // The difference b - a is wrapped into (-180, 180]: 340 becomes -20, 181 becomes -179, and
  // exactly half a turn comes out as +180 from either side.
  const Case cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180},
                        {0, 540, 180},  {0, 181, -179}, {720, 30, 30}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.delta) << c.a << " " << c.b;
  // The result lies in [0, 360), also for negative input, where fmod would return -1.
  EXPECT_EQ(Mathf::Repeat(-1, 360), 359);
  EXPECT_EQ(Mathf::Repeat(370, 360), 10);
  EXPECT_EQ(Mathf::Repeat(-720, 360), 0);
}

TEST(Mathf, Interpolation) {
  EXPECT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
  EXPECT_EQ(Mathf::Lerp(10, 20, 2), 20);
  EXPECT_EQ(Mathf::LerpUnclamped(10, 20, 2), 30);
  EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(10, 20, 25), 1);
  // With reversed ends, (25 - 20) / (10 - 20) is -0.5, which clamps to 0.
  EXPECT_EQ(Mathf::InverseLerp(20, 10, 25), 0);
  // Equal ends would divide zero by zero; 0 is returned instead.
  EXPECT_EQ(Mathf::InverseLerp(10, 10, 10), 0);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_EQ(Mathf::MoveTowards(10, 0, 3), 7);
  // A step larger than the remaining distance stops at the target without overshooting.
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 30), 10);
  EXPECT_EQ(Mathf::Sign(0), 1);
  // Zero of either sign counts as positive, so the result can serve as a factor without wiping out
  // a value.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1);
  EXPECT_EQ(Mathf::Sign(-2), -1);
  EXPECT_TRUE(Mathf::Approximately(1, 1 + 1e-7f));
  // The tolerance grows with the operands: 0.5 passes at a million, while 0.00001 is too much at
  // 1. Near zero it is tiny, so 1e-30 does not match 0.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Mathf::Approximately(1, 1.00001f));
  EXPECT_FALSE(Mathf::Approximately(0, 1e-30f));
  EXPECT_TRUE(Mathf::Approximately(0, 0));
}

TEST(Color, BytesAndBlending) {
  EXPECT_EQ(Color::FromBytes(255, 255, 255), Color::white());
  EXPECT_EQ(Color::FromBytes(0, 0, 0, 0), Color::clear());
  // Alpha defaults to opaque when left out, which separates black from clear.
  EXPECT_EQ(Color::FromBytes(0, 0, 0), Color::black());
  // Division, not multiplication by 1/255, which differs in the last bit here.
  EXPECT_EQ(Color::FromBytes(0, 0, 0, 3).a, 3 / 255.0f);
  // Alpha is blended like the other channels and stays 1 here because both ends are opaque.
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  // The factor 4 is clamped to 1, so the end colour comes back exactly.
  EXPECT_EQ(Color::Lerp(Color::black(), Color::clear(), 4), Color::clear());
}

}  // namespace
}  // namespace orolume::platform
