// Vector, quaternion and Euler-angle maths of the scene file library, and a
// case-insensitive string compare.
//
// Angles are degrees at every interface. Results are 32-bit floats; the
// arithmetic behind them runs in double precision. Degrees become radians
// with pi rounded to single precision, so rotations match the scene files'
// baked angles bit for bit.
#pragma once

struct vnVec3 {
  float x, y, z;
};

// A rotation quaternion: vector part first, scalar last.
struct vnQuat {
  float x, y, z, w;
};

// Vector operations.
void vnVec3Copy(vnVec3 *dst, const vnVec3 *src);
void vnVec3Scale(vnVec3 *v, float factor);
void vnVec3Add(const vnVec3 *a, const vnVec3 *b, vnVec3 *out);
float vnVec3Dot(const vnVec3 *a, const vnVec3 *b);
void vnVec3Cross(const vnVec3 *a, const vnVec3 *b, vnVec3 *out);

// The product b * a (a applied first), through the vector operations and
// written out component by component.
void vnQuatMul(const vnQuat *a, const vnQuat *b, vnQuat *out);
void vnQuatMulExpanded(const vnQuat *a, const vnQuat *b, vnQuat *out);

// Scales q to unit length.
void vnQuatNormalize(vnQuat *q);

// The quaternion of Rz(a2) * Ry(a1) * Rx(a0), normalised.
void vnQuatFromEulerXyz(float a0, float a1, float a2, vnQuat *out);
// The same rotation with the angles in an array (a[0] about X).
void vnQuatFromEulerXyzArray(const float a[3], vnQuat *out);
// The same rotation, products grouped otherwise; not normalised.
void vnQuatFromEulerXyzArray2(const float a[3], vnQuat *out);
// The same rotation as the product of the three axis quaternions, normalised.
void vnQuatFromEulerXyzProduct(const float a[3], vnQuat *out);
// The quaternion of Rz(a[0]) * Ry(a[1]) * Rx(a[2]), normalised; directly and
// as the product of the axis quaternions.
void vnQuatFromEulerZyx(const float a[3], vnQuat *out);
void vnQuatFromEulerZyxProduct(const float a[3], vnQuat *out);

// Axis (x, y, z) and angle in degrees (slot 3) of q.
void vnQuatToAxisAngle(vnQuat q, float out[4]);

// Spherical interpolation on the shortest arc (q0 negated when the two point
// apart); linear weights when the two are within 0.0001; not renormalised.
void vnQuatSlerp(const vnQuat *q0, const vnQuat *q1, float u, vnQuat *out);
// Interpolation without the shortest-arc flip; opposite quaternions turn
// through a perpendicular one.
void vnQuatSlerpLong(const vnQuat *q0, const vnQuat *q1, float u, vnQuat *out);

// Euler angles of q. The name gives the factors of the rotation (Zyx:
// R = Rz * Ry * Rx, Rx applied first); "Out" names the axes whose angles land
// in out[0], out[1], out[2] when they are not the factors' order. The middle
// angle lies in [-90, 90]; the outer ones in [-180, 180]. Where the cosine of
// the middle angle is 0.0001 or less (gimbal lock) the outer angles follow
// each function's own rule; Zyx, ZyxOutXyz and Yxz set the first to 0 and fit
// the last to the rotation, as they do near gimbal lock, where the outer
// angles would otherwise rest on rounding noise.
void vnQuatToEulerZyx(vnQuat q, float out[3]);
void vnQuatToEulerZyxOutXyz(vnQuat q, float out[3]);
void vnQuatToEulerYxz(vnQuat q, float out[3]);
void vnQuatToEulerYxzOutXzy(vnQuat q, float out[3]);
void vnQuatToEulerYxzOutZxy(vnQuat q, float out[3]);
void vnQuatToEulerXyz(vnQuat q, float out[3]);
void vnQuatToEulerXyzOutZyx(vnQuat q, float out[3]);
void vnQuatToEulerXyzOutZyx2(vnQuat q, float out[3]);
void vnQuatToEulerZxy(vnQuat q, float out[3]);
void vnQuatToEulerZxyOutYxz(vnQuat q, float out[3]);
void vnQuatToEulerYzx(vnQuat q, float out[3]);
void vnQuatToEulerYzxOutXzy(vnQuat q, float out[3]);
void vnQuatToEulerXzy(vnQuat q, float out[3]);

// 0 when the texts are equal ignoring ASCII case, else the difference of the
// first differing bytes folded to upper case (as unsigned bytes).
int vnStricmp(const char *a, const char *b);
