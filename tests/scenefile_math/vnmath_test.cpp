#include "vnmath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Matrix = double[3][3];
const double kDegToRad = M_PI / 180.0;

// The rotation a unit quaternion stands for, acting on column vectors.
void quatMatrix(const vnQuat &q, Matrix R) {
  double x = q.x, y = q.y, z = q.z, w = q.w;
  double rows[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
                       {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
                       {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) R[r][c] = rows[r][c];
}

// Right-handed rotation by degrees about axis 'x', 'y' or 'z'.
void axisMatrix(char axis, double degrees, Matrix R) {
  double c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  int i = axis - 'x', j = (i + 1) % 3, k = (i + 2) % 3;
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 3; ++col) R[r][col] = r == col ? 1.0 : 0.0;
  R[j][j] = c;
  R[j][k] = -s;
  R[k][j] = s;
  R[k][k] = c;
}

void multiply(const Matrix a, const Matrix b, Matrix out) {
  Matrix r = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i][j] = r[i][j];
}

// The product of rotations about factors[0], factors[1], factors[2] whose
// angles are given in the axis order outOrder names ("zyx": out[0] about Z).
void composed(const char *factors, const char *outOrder, const float angles[3], Matrix R) {
  Matrix factor;
  for (int i = 0; i < 3; ++i) {
    double degrees = angles[std::string(outOrder).find(factors[i])];
    if (i == 0) {
      axisMatrix(factors[i], degrees, R);
    } else {
      axisMatrix(factors[i], degrees, factor);
      multiply(R, factor, R);
    }
  }
}

void expectSameRotation(const Matrix a, const Matrix b, double tolerance) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[r][c], b[r][c], tolerance) << "element " << r << c;
}

void expectAngles(const float got[3], double e0, double e1, double e2, double tolerance) {
  EXPECT_NEAR(got[0], e0, tolerance);
  EXPECT_NEAR(got[1], e1, tolerance);
  EXPECT_NEAR(got[2], e2, tolerance);
}

void expectQuat(const vnQuat &q, double x, double y, double z, double w, double tolerance) {
  EXPECT_NEAR(q.x, x, tolerance);
  EXPECT_NEAR(q.y, y, tolerance);
  EXPECT_NEAR(q.z, z, tolerance);
  EXPECT_NEAR(q.w, w, tolerance);
}

using Decomposition = void (*)(vnQuat, float *);

struct Form {
  const char *name;
  Decomposition decompose;
  const char *factors;
  const char *outOrder;
};

const Form kForms[] = {
    {"Zyx", vnQuatToEulerZyx, "zyx", "zyx"},
    {"ZyxOutXyz", vnQuatToEulerZyxOutXyz, "zyx", "xyz"},
    {"Yxz", vnQuatToEulerYxz, "yxz", "yxz"},
    {"YxzOutXzy", vnQuatToEulerYxzOutXzy, "yxz", "xzy"},
    {"YxzOutZxy", vnQuatToEulerYxzOutZxy, "yxz", "zxy"},
    {"Xyz", vnQuatToEulerXyz, "xyz", "xyz"},
    {"XyzOutZyx", vnQuatToEulerXyzOutZyx, "xyz", "zyx"},
    {"XyzOutZyx2", vnQuatToEulerXyzOutZyx2, "xyz", "zyx"},
    {"Zxy", vnQuatToEulerZxy, "zxy", "zxy"},
    {"ZxyOutYxz", vnQuatToEulerZxyOutYxz, "zxy", "yxz"},
    {"Yzx", vnQuatToEulerYzx, "yzx", "yzx"},
    {"YzxOutXzy", vnQuatToEulerYzxOutXzy, "yzx", "xzy"},
    {"Xzy", vnQuatToEulerXzy, "xzy", "xzy"},
};

}  // namespace

TEST(QuatEuler, KnownRoundTrips) {
  struct Case {
    float a0, a1, a2;
    Decomposition decompose;
    double e0, e1, e2;
  } cases[] = {
      {10, 20, 30, vnQuatToEulerZyx, 30, 20, 10},
      {10, 20, 30, vnQuatToEulerYxz, 22.246, -1.033, 28.029},
      {200, 0, 0, vnQuatToEulerZyx, 0, 0, -160},
      {0, 100, 0, vnQuatToEulerZyx, 180, 80, 180},
      // The 32-bit quaternion leaves the sine of a right angle a little
      // short of 1; the middle angle follows it.
      {90, 0, 0, vnQuatToEulerYxz, 0, 89.985, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.a0 << ", " << c.a1 << ", " << c.a2);
    vnQuat q;
    vnQuatFromEulerXyz(c.a0, c.a1, c.a2, &q);
    float e[3];
    c.decompose(q, e);
    expectAngles(e, c.e0, c.e1, c.e2, 1e-3);
  }
}

// Near +-90 degrees the angles stay numbers and still give the rotation:
// rounding can push the sine past 1, or leave the elements that give the
// outer angles one by one as mere noise.
TEST(QuatEuler, NearRightAnglesGiveTheRotation) {
  const float angles[][3] = {
      // Middle angle of Z-Y-X near +-90.
      {0, 90, 0},
      {0, -90, 0},
      {30, 90, -45},
      {-120, -90, 10},
      {0, 270, 0},
      {0, 89.9999f, 0},
      {0, 90.0001f, 0},
      {45, 89.99f, 45},
      {0, 89.9998474f, 0},
      // Middle angle of Y-X-Z near +-90.
      {90, 0, 0},
      {-90, 0, 0},
      {90, 30, 0},
      {-90, -70, 0},
      {89.9999f, 0, 0},
      {90.0001f, 0, 0},
      {90, 0, 0.001f},
      {89.9998474f, 0, 0},
      // Far from it.
      {10, 20, 30},
      {200, 0, 0},
  };
  for (const float *a : angles) {
    SCOPED_TRACE(testing::Message() << a[0] << ", " << a[1] << ", " << a[2]);
    vnQuat q;
    vnQuatFromEulerXyz(a[0], a[1], a[2], &q);
    Matrix want, got;
    composed("zyx", "xyz", a, want);
    for (const Form &form : {kForms[0], kForms[2]}) {  // Zyx, Yxz
      SCOPED_TRACE(form.name);
      float e[3];
      form.decompose(q, e);
      for (float v : e) ASSERT_TRUE(std::isfinite(v));
      composed(form.factors, form.outOrder, e, got);
      expectSameRotation(got, want, 1e-3);
    }
  }
}

TEST(QuatEuler, EveryDecompositionGivesTheRotation) {
  const float angles[][3] = {{10, 20, 30}, {-150, 60, 100}, {45, -75, -170}};
  for (const Form &form : kForms) {
    SCOPED_TRACE(form.name);
    for (const float *a : angles) {
      vnQuat q;
      vnQuatFromEulerXyz(a[0], a[1], a[2], &q);
      Matrix want, got;
      quatMatrix(q, want);
      float e[3];
      form.decompose(q, e);
      composed(form.factors, form.outOrder, e, got);
      expectSameRotation(got, want, 1e-5);
    }
  }
}

// At gimbal lock each decomposition settles the outer angles by its own rule.
TEST(QuatEuler, GimbalLockRules) {
  struct Case {
    Decomposition decompose;
    vnQuat q;
    double e0, e1, e2;
  } cases[] = {
      {vnQuatToEulerZyx, {0.5f, 0.5f, -0.5f, 0.5f}, 0, 90, 90},
      {vnQuatToEulerZyxOutXyz, {0.5f, 0.5f, -0.5f, 0.5f}, 90, 90, 0},
      {vnQuatToEulerYxz, {0.5f, -0.5f, 0.5f, 0.5f}, 0, 90, 90},
      // Ry(0) * Rx(-90) * Rz(-90): the last angle is read from the matrix.
      {vnQuatToEulerYxz, {0.5f, 0.5f, 0.5f, -0.5f}, 0, -90, -90},
      // Rx(-90) * Rz(-90) as Y-X-Z, other output orders: both outer angles 0.
      {vnQuatToEulerYxzOutXzy, {0.5f, 0.5f, 0.5f, -0.5f}, -90, 0, 0},
      {vnQuatToEulerYxzOutZxy, {0.5f, 0.5f, 0.5f, -0.5f}, 0, -90, 0},
      // Ry(90) * Rz(-90) as X-Y-Z: the last angle is 90 whatever the rotation.
      {vnQuatToEulerXyz, {-0.5f, 0.5f, -0.5f, 0.5f}, 0, 90, 90},
      // Rx(90) * Ry(90) as X-Y-Z written Z, Y, X: first angle atan2(R20, R10).
      {vnQuatToEulerXyzOutZyx, {0.5f, 0.5f, 0.5f, 0.5f}, 0, 90, 0},
      {vnQuatToEulerYzxOutXzy, {0.5f, 0.5f, 0.5f, 0.5f}, 0, 90, 90},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.q.x << ", " << c.q.y << ", " << c.q.z << ", " << c.q.w);
    float e[3];
    c.decompose(c.q, e);
    expectAngles(e, c.e0, c.e1, c.e2, 1e-4);
  }
}

TEST(QuatEuler, ConstructionsAgree) {
  using Construction = void (*)(const float *, vnQuat *);
  struct Variant {
    const char *name;
    Construction build;
    bool reversed;  // angles given about Z, Y, X
  } variants[] = {
      {"XyzArray", vnQuatFromEulerXyzArray, false},
      {"XyzArray2", vnQuatFromEulerXyzArray2, false},
      {"XyzProduct", vnQuatFromEulerXyzProduct, false},
      {"Zyx", vnQuatFromEulerZyx, true},
      {"ZyxProduct", vnQuatFromEulerZyxProduct, true},
  };
  const float angles[][3] = {{10, 20, 30}, {-150, 89, 100}, {200, -45, 0}};
  for (const float *a : angles) {
    vnQuat direct;
    vnQuatFromEulerXyz(a[0], a[1], a[2], &direct);
    Matrix want, got;
    composed("zyx", "xyz", a, want);
    quatMatrix(direct, got);
    expectSameRotation(got, want, 1e-6);
    for (const Variant &v : variants) {
      SCOPED_TRACE(v.name);
      float given[3] = {a[0], a[1], a[2]};
      if (v.reversed) std::swap(given[0], given[2]);
      vnQuat q;
      v.build(given, &q);
      expectQuat(q, direct.x, direct.y, direct.z, direct.w, 1e-6);
    }
  }
}

// vnQuatMul(a, b) is b * a: a quarter turn about X, then one about Y.
TEST(QuatProduct, AppliesTheFirstArgumentFirst) {
  const double h = std::sqrt(0.5);
  vnQuat qx = {float(h), 0, 0, float(h)}, qy = {0, float(h), 0, float(h)};
  for (auto mul : {vnQuatMul, vnQuatMulExpanded}) {
    vnQuat q;
    mul(&qx, &qy, &q);
    expectQuat(q, 0.5, 0.5, -0.5, 0.5, 1e-6);
  }
}

TEST(QuatNormalize, DividesByTheLength) {
  struct Case {
    vnQuat q;
    double x, y, z, w;
  } cases[] = {
      {{2, 0, 0, 0}, 1, 0, 0, 0},
      {{0, 3, 0, -4}, 0, 0.6, 0, -0.8},
      {{1, 1, 1, 1}, 0.5, 0.5, 0.5, 0.5},
      {{0.5f, 0.5f, -0.5f, 0.5f}, 0.5, 0.5, -0.5, 0.5},
  };
  for (Case &c : cases) {
    vnQuatNormalize(&c.q);
    expectQuat(c.q, c.x, c.y, c.z, c.w, 1e-7);
  }
}

TEST(QuatSlerp, Interpolates) {
  using Slerp = void (*)(const vnQuat *, const vnQuat *, float, vnQuat *);
  const float h = 0.70711f;
  struct Case {
    Slerp slerp;
    vnQuat q0, q1;
    float u;
    double x, y, z, w;
  } cases[] = {
      {vnQuatSlerp, {0, 0, 0, 1}, {0, 0, h, h}, 0.5f, 0, 0, 0.38268, 0.92388},
      // Pointing apart: the short way, with q0 negated even where its weight
      // is all.
      {vnQuatSlerp, {0, 0, 0, 1}, {0, 0, -h, -h}, 0.5f, 0, 0, -0.38268, -0.92388},
      {vnQuatSlerp, {0, 0, 0, 1}, {0, 0, -h, -h}, 0.0f, 0, 0, 0, -1},
      {vnQuatSlerp, {0, 0, h, h}, {0, 0, h, h}, 0.3f, 0, 0, h, h},
      // Not renormalised.
      {vnQuatSlerp, {2, 0, 0, 0}, {2, 0, 0, 0}, 0.5f, 2, 0, 0, 0},
      // The long way: no flip; opposite ones turn through
      // q0 * sin((1 - u) * pi/2) + (-y1, x1, -w1, z1) * sin(u * pi/2).
      {vnQuatSlerpLong, {0, 0, 0, 1}, {0, 0, -h, -h}, 0.5f, 0, 0, -0.92388, 0.38268},
      {vnQuatSlerpLong, {0, 0, 0, 1}, {0, 0, 0, -1}, 0.5f, 0, 0, h, h},
      {vnQuatSlerpLong, {0, 0, 0, 1}, {0, 0, 0, -1}, 1.0f, 0, 0, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    vnQuat q;
    c.slerp(&c.q0, &c.q1, c.u, &q);
    expectQuat(q, c.x, c.y, c.z, c.w, 1e-5);
  }
}

TEST(QuatAxisAngle, QuarterTurnAboutZ) {
  float out[4];
  vnQuatToAxisAngle({0, 0, 0.70710677f, 0.70710677f}, out);
  EXPECT_NEAR(out[0], 0, 1e-6);
  EXPECT_NEAR(out[1], 0, 1e-6);
  EXPECT_NEAR(out[2], 1, 1e-6);
  EXPECT_NEAR(out[3], 90, 1e-4);
}

TEST(Vec3, Operations) {
  vnVec3 a = {1, 2, 3}, b = {4, -5, 6}, out;
  vnVec3Cross(&a, &b, &out);
  EXPECT_EQ(out.x, 27);
  EXPECT_EQ(out.y, 6);
  EXPECT_EQ(out.z, -13);
  EXPECT_EQ(vnVec3Dot(&a, &b), 12);
  vnVec3Add(&a, &b, &out);
  EXPECT_EQ(out.y, -3);
  vnVec3Copy(&out, &a);
  vnVec3Scale(&out, -2);
  EXPECT_EQ(out.x, -2);
  EXPECT_EQ(out.z, -6);
}

TEST(Stricmp, ComparesFoldedToUpperCase) {
  struct Case {
    const char *a, *b;
    int sign;
  } cases[] = {
      {"Default", "DEFAULT", 0}, {"", "", 0},   {"abc", "abd", -1},  {"abc", "ab", 1},
      {"ab", "abc", -1},         {"_", "a", 1}, {"\xe9", "\xc9", 1}, {"\xe9", "e", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
    int r = vnStricmp(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
  }
  EXPECT_EQ(vnStricmp("_", "a"), '_' - 'A');
}
