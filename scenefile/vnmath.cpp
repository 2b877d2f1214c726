#include "vnmath.h"

#include <cmath>

#include "ascii_case.h"

namespace {

// Pi rounded to single precision, used in double precision: the angle
// conversion the scene files were baked with.
const double kPiSingle = 3.1415927410125732;
const double kRadToDeg = 57.29577951308232;
// Below this, two quaternions count as equal (slerp) and a cosine as zero
// (gimbal lock).
const double kEpsilon = 0.0001;

struct HalfAngle {
  float c, s;
};

// Cosine and sine of half an angle given in degrees, rounded step by step to
// 32 bits.
HalfAngle halfAngle(float degrees) {
  float r = static_cast<float>(degrees * kPiSingle / 180.0);
  float h = static_cast<float>(r * 0.5);
  return {static_cast<float>(std::cos(static_cast<double>(h))),
          static_cast<float>(std::sin(static_cast<double>(h)))};
}

// The quaternion of a rotation about one axis (0 = X, 1 = Y, 2 = Z).
vnQuat axisQuat(int axis, float degrees) {
  HalfAngle h = halfAngle(degrees);
  vnQuat q = {0.0f, 0.0f, 0.0f, h.c};
  float *parts[3] = {&q.x, &q.y, &q.z};
  *parts[axis] = h.s;
  return q;
}

// Rz(az) * Ry(ay) * Rx(ax) as the product of the three axis quaternions.
void productZyx(float ax, float ay, float az, vnQuat *out) {
  vnQuat qx = axisQuat(0, ax), qy = axisQuat(1, ay), qz = axisQuat(2, az);
  vnQuat yx;
  vnQuatMul(&qx, &qy, &yx);
  vnQuatMul(&yx, &qz, out);
  vnQuatNormalize(out);
}

double dot(const vnQuat *a, const vnQuat *b) {
  return static_cast<double>(a->x) * b->x + static_cast<double>(a->y) * b->y +
         static_cast<double>(a->z) * b->z + static_cast<double>(a->w) * b->w;
}

// out = w0 * a + w1 * b.
void blend(const vnQuat *a, double w0, const vnQuat *b, double w1, vnQuat *out) {
  out->x = static_cast<float>(w0 * a->x + w1 * b->x);
  out->y = static_cast<float>(w0 * a->y + w1 * b->y);
  out->z = static_cast<float>(w0 * a->z + w1 * b->z);
  out->w = static_cast<float>(w0 * a->w + w1 * b->w);
}

// Spherical weights for the cosine d between two quaternions; linear ones
// when the two nearly coincide, where sin(theta) would vanish.
void slerpWeights(double d, float u, double *w0, double *w1) {
  if (1.0 - d > kEpsilon) {
    double theta = std::acos(d);
    double sinTheta = std::sin(theta);
    *w0 = std::sin((1.0 - u) * theta) / sinTheta;
    *w1 = std::sin(u * theta) / sinTheta;
  } else {
    *w0 = 1.0 - u;
    *w1 = u;
  }
}

// The rotation matrix of q (acting on column vectors), without normalising q.
void rotationMatrix(const vnQuat &q, double R[3][3]) {
  double x = q.x, y = q.y, z = q.z, w = q.w;
  R[0][0] = 1.0 - 2.0 * (y * y + z * z);
  R[0][1] = 2.0 * (x * y - w * z);
  R[0][2] = 2.0 * (x * z + w * y);
  R[1][0] = 2.0 * (x * y + w * z);
  R[1][1] = 1.0 - 2.0 * (x * x + z * z);
  R[1][2] = 2.0 * (y * z - w * x);
  R[2][0] = 2.0 * (x * z - w * y);
  R[2][1] = 2.0 * (y * z + w * x);
  R[2][2] = 1.0 - 2.0 * (x * x + y * y);
}

// What the outer angles become at gimbal lock, where only their sum or
// difference is defined.
enum class Gimbal {
  FirstZero,        // first 0, last fitted to the matrix
  LastRightAngle,   // first 0, last 90 degrees
  OuterZero,        // both 0
  FirstFromColumn,  // first from the first factor's column, last 0
  FirstRightAngle,  // first 90 degrees, last 0
};

// Within this cosine of the middle angle, rounding noise in the quaternion
// dominates the matrix elements that give the outer angles one by one.
const double kNearGimbal = 0.001;

// The last angle of R = Ra(first) * Rb(middle) * Rc(last) for a given first
// angle, from Ra(first)^T * R, whose row b is row b of Rc(last). These
// elements stay well conditioned at any middle angle, so the three angles
// give the rotation even where the first one is poorly determined.
double lastGivenFirst(const double R[3][3], int a, int b, int c, double sign, double first) {
  double cf = std::cos(first), sf = std::sin(first);
  return std::atan2(sign * cf * R[b][a] + sf * R[c][a], cf * R[b][b] + sign * sf * R[c][b]);
}

// Decomposes R(q) = Ra(first) * Rb(middle) * Rc(last), where factors names
// the axes a, b, c ("zyx": Rz * Ry * Rx), and writes the angles in degrees
// in the axis order outOrder names.
void toEuler(vnQuat q, const char *factors, const char *outOrder, Gimbal gimbal, float out[3]) {
  double R[3][3];
  rotationMatrix(q, R);
  int a = factors[0] - 'x', b = factors[1] - 'x', c = factors[2] - 'x';
  // +1 for a cyclic order of the axes (xyz, yzx, zxy), -1 otherwise.
  double sign = (b - a + 3) % 3 == 1 ? 1.0 : -1.0;
  double s = sign * R[a][c];
  // Rounding can push the sine past 1 near +-90 degrees; clamped, the
  // square root stays real and the middle angle comes out as +-90.
  s = std::fmax(-1.0, std::fmin(1.0, s));
  double cosine = std::sqrt(1.0 - s * s);
  double first, middle = std::atan2(s, cosine), last;
  if (std::fabs(cosine) > kEpsilon) {
    first = std::atan2(-sign * R[b][c] / cosine, R[c][c] / cosine);
    if (gimbal == Gimbal::FirstZero && std::fabs(cosine) <= kNearGimbal)
      last = lastGivenFirst(R, a, b, c, sign, first);
    else
      last = std::atan2(-sign * R[a][b] / cosine, R[a][a] / cosine);
  } else {
    const double rightAngle = std::atan2(1.0, 0.0);
    switch (gimbal) {
      case Gimbal::FirstZero:
        first = 0.0;
        last = lastGivenFirst(R, a, b, c, sign, first);
        break;
      case Gimbal::LastRightAngle:
        first = 0.0;
        last = rightAngle;
        break;
      case Gimbal::OuterZero:
        first = 0.0;
        last = 0.0;
        break;
      case Gimbal::FirstFromColumn:
        first = std::atan2(R[c][a], R[b][a]);
        last = 0.0;
        break;
      case Gimbal::FirstRightAngle:
      default:
        first = rightAngle;
        last = 0.0;
        break;
    }
  }
  double byAxis[3];
  byAxis[a] = first;
  byAxis[b] = middle;
  byAxis[c] = last;
  for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(byAxis[outOrder[i] - 'x'] * kRadToDeg);
}

}  // namespace

void vnVec3Copy(vnVec3 *dst, const vnVec3 *src) { *dst = *src; }

void vnVec3Scale(vnVec3 *v, float factor) {
  v->x = static_cast<float>(static_cast<double>(v->x) * factor);
  v->y = static_cast<float>(static_cast<double>(v->y) * factor);
  v->z = static_cast<float>(static_cast<double>(v->z) * factor);
}

void vnVec3Add(const vnVec3 *a, const vnVec3 *b, vnVec3 *out) {
  out->x = static_cast<float>(static_cast<double>(a->x) + b->x);
  out->y = static_cast<float>(static_cast<double>(a->y) + b->y);
  out->z = static_cast<float>(static_cast<double>(a->z) + b->z);
}

float vnVec3Dot(const vnVec3 *a, const vnVec3 *b) {
  return static_cast<float>(static_cast<double>(a->x) * b->x + static_cast<double>(a->y) * b->y +
                            static_cast<double>(a->z) * b->z);
}

void vnVec3Cross(const vnVec3 *a, const vnVec3 *b, vnVec3 *out) {
  double ax = a->x, ay = a->y, az = a->z;
  vnVec3 r = {static_cast<float>(ay * b->z - az * b->y), static_cast<float>(az * b->x - ax * b->z),
              static_cast<float>(ax * b->y - ay * b->x)};
  *out = r;
}

void vnQuatMul(const vnQuat *a, const vnQuat *b, vnQuat *out) {
  vnVec3 av = {a->x, a->y, a->z}, bv = {b->x, b->y, b->z};
  vnVec3 v, scaledA, scaledB, cross;
  vnVec3Copy(&scaledA, &av);
  vnVec3Scale(&scaledA, b->w);
  vnVec3Copy(&scaledB, &bv);
  vnVec3Scale(&scaledB, a->w);
  vnVec3Cross(&bv, &av, &cross);
  vnVec3Add(&scaledA, &scaledB, &v);
  vnVec3Add(&v, &cross, &v);
  float w = static_cast<float>(static_cast<double>(a->w) * b->w - vnVec3Dot(&av, &bv));
  *out = {v.x, v.y, v.z, w};
}

void vnQuatMulExpanded(const vnQuat *a, const vnQuat *b, vnQuat *out) {
  double ax = a->x, ay = a->y, az = a->z, aw = a->w;
  double bx = b->x, by = b->y, bz = b->z, bw = b->w;
  vnQuat r = {static_cast<float>(bw * ax + aw * bx + (by * az - bz * ay)),
              static_cast<float>(bw * ay + aw * by + (bz * ax - bx * az)),
              static_cast<float>(bw * az + aw * bz + (bx * ay - by * ax)),
              static_cast<float>(aw * bw - (ax * bx + ay * by + az * bz))};
  *out = r;
}

void vnQuatNormalize(vnQuat *q) {
  float squared = static_cast<float>(dot(q, q));
  double length = std::sqrt(static_cast<double>(squared));
  q->x = static_cast<float>(q->x / length);
  q->y = static_cast<float>(q->y / length);
  q->z = static_cast<float>(q->z / length);
  q->w = static_cast<float>(q->w / length);
}

void vnQuatFromEulerXyz(float a0, float a1, float a2, vnQuat *out) {
  HalfAngle h0 = halfAngle(a0), h1 = halfAngle(a1), h2 = halfAngle(a2);
  float A = h0.c * h2.c, B = h0.c * h2.s, C = h0.s * h2.c, D = h0.s * h2.s;
  double c1 = h1.c, s1 = h1.s;
  out->x = static_cast<float>(c1 * C - s1 * B);
  out->y = static_cast<float>(c1 * D + s1 * A);
  out->z = static_cast<float>(c1 * B - s1 * C);
  out->w = static_cast<float>(c1 * A + s1 * D);
  vnQuatNormalize(out);
}

void vnQuatFromEulerXyzArray(const float a[3], vnQuat *out) {
  vnQuatFromEulerXyz(a[0], a[1], a[2], out);
}

void vnQuatFromEulerXyzArray2(const float a[3], vnQuat *out) {
  HalfAngle h0 = halfAngle(a[0]), h1 = halfAngle(a[1]), h2 = halfAngle(a[2]);
  float P = h1.c * h2.c, Q = h1.s * h2.s, S = h1.c * h2.s, T = h1.s * h2.c;
  double c0 = h0.c, s0 = h0.s;
  out->x = static_cast<float>(s0 * P - c0 * Q);
  out->y = static_cast<float>(s0 * S + c0 * T);
  out->z = static_cast<float>(c0 * S - s0 * T);
  out->w = static_cast<float>(c0 * P + s0 * Q);
}

void vnQuatFromEulerXyzProduct(const float a[3], vnQuat *out) { productZyx(a[0], a[1], a[2], out); }

void vnQuatFromEulerZyx(const float a[3], vnQuat *out) {
  vnQuatFromEulerXyz(a[2], a[1], a[0], out);
}

void vnQuatFromEulerZyxProduct(const float a[3], vnQuat *out) { productZyx(a[2], a[1], a[0], out); }

void vnQuatToAxisAngle(vnQuat q, float out[4]) {
  double halfAngle = std::acos(static_cast<double>(q.w));
  double angle = 2.0 * halfAngle;
  double sinHalf = std::sin(halfAngle);
  out[0] = static_cast<float>(q.x / sinHalf);
  out[1] = static_cast<float>(q.y / sinHalf);
  out[2] = static_cast<float>(q.z / sinHalf);
  out[3] = static_cast<float>(angle * 180.0 / kPiSingle);
}

void vnQuatSlerp(const vnQuat *q0, const vnQuat *q1, float u, vnQuat *out) {
  double d = dot(q0, q1);
  vnQuat p = *q0;
  if (d < 0.0) {
    d = -d;
    p = {-q0->x, -q0->y, -q0->z, -q0->w};
  }
  double w0, w1;
  slerpWeights(d, u, &w0, &w1);
  blend(&p, w0, q1, w1, out);
}

void vnQuatSlerpLong(const vnQuat *q0, const vnQuat *q1, float u, vnQuat *out) {
  double d = dot(q0, q1);
  if (1.0 + d <= kEpsilon) {
    const double quarterTurn = 1.5707963705062866;
    vnQuat p = {-q1->y, q1->x, -q1->w, q1->z};
    blend(q0, std::sin((1.0 - u) * quarterTurn), &p, std::sin(u * quarterTurn), out);
    return;
  }
  double w0, w1;
  slerpWeights(d, u, &w0, &w1);
  blend(q0, w0, q1, w1, out);
}

void vnQuatToEulerZyx(vnQuat q, float out[3]) { toEuler(q, "zyx", "zyx", Gimbal::FirstZero, out); }

void vnQuatToEulerZyxOutXyz(vnQuat q, float out[3]) {
  toEuler(q, "zyx", "xyz", Gimbal::FirstZero, out);
}

void vnQuatToEulerYxz(vnQuat q, float out[3]) {
  // At gimbal lock the last angle is fitted to the matrix, as for Z-Y-X, so
  // that the angles still give the rotation.
  toEuler(q, "yxz", "yxz", Gimbal::FirstZero, out);
}

void vnQuatToEulerYxzOutXzy(vnQuat q, float out[3]) {
  toEuler(q, "yxz", "xzy", Gimbal::OuterZero, out);
}

void vnQuatToEulerYxzOutZxy(vnQuat q, float out[3]) {
  toEuler(q, "yxz", "zxy", Gimbal::OuterZero, out);
}

void vnQuatToEulerXyz(vnQuat q, float out[3]) {
  toEuler(q, "xyz", "xyz", Gimbal::LastRightAngle, out);
}

void vnQuatToEulerXyzOutZyx(vnQuat q, float out[3]) {
  toEuler(q, "xyz", "zyx", Gimbal::FirstFromColumn, out);
}

void vnQuatToEulerXyzOutZyx2(vnQuat q, float out[3]) { vnQuatToEulerXyzOutZyx(q, out); }

void vnQuatToEulerZxy(vnQuat q, float out[3]) {
  toEuler(q, "zxy", "zxy", Gimbal::LastRightAngle, out);
}

void vnQuatToEulerZxyOutYxz(vnQuat q, float out[3]) {
  toEuler(q, "zxy", "yxz", Gimbal::OuterZero, out);
}

void vnQuatToEulerYzx(vnQuat q, float out[3]) {
  toEuler(q, "yzx", "yzx", Gimbal::LastRightAngle, out);
}

void vnQuatToEulerYzxOutXzy(vnQuat q, float out[3]) {
  toEuler(q, "yzx", "xzy", Gimbal::FirstRightAngle, out);
}

void vnQuatToEulerXzy(vnQuat q, float out[3]) {
  toEuler(q, "xzy", "xzy", Gimbal::LastRightAngle, out);
}

int vnStricmp(const char *a, const char *b) { return vnCompareIgnoringCase(a, b); }
