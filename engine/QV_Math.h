#pragma once
// Small vector, quaternion and colour math of the scene layer. Float is enough here: the
// scene only presents; the simulation never reads these values.
// Conventions: left-handed axes (x right, y up, z forward), angles in degrees, Euler angles
// applied z first, then x, then y.
#include <cmath>

struct QV_Vec2 {
  float x = 0, y = 0;

  constexpr QV_Vec2() = default;
  constexpr QV_Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr QV_Vec2 operator+(QV_Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr QV_Vec2 operator-(QV_Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr QV_Vec2 operator-() const { return {-x, -y}; }
  constexpr QV_Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr QV_Vec2 operator/(float s) const { return {x / s, y / s}; }
  QV_Vec2& operator+=(QV_Vec2 o) { return *this = *this + o; }
  QV_Vec2& operator-=(QV_Vec2 o) { return *this = *this - o; }
  constexpr bool operator==(const QV_Vec2&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  static float Dot(QV_Vec2 a, QV_Vec2 b) { return a.x * b.x + a.y * b.y; }
};

struct QV_Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr QV_Vec3() = default;
  constexpr QV_Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr explicit QV_Vec3(QV_Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  static constexpr QV_Vec3 Zero() { return {0, 0, 0}; }
  static constexpr QV_Vec3 One() { return {1, 1, 1}; }
  static constexpr QV_Vec3 Up() { return {0, 1, 0}; }
  static constexpr QV_Vec3 Right() { return {1, 0, 0}; }
  static constexpr QV_Vec3 Forward() { return {0, 0, 1}; }

  constexpr QV_Vec3 operator+(QV_Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr QV_Vec3 operator-(QV_Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr QV_Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr QV_Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr QV_Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  QV_Vec3& operator+=(QV_Vec3 o) { return *this = *this + o; }
  QV_Vec3& operator-=(QV_Vec3 o) { return *this = *this - o; }
  QV_Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const QV_Vec3&) const = default;

  QV_Vec2 XY() const { return {x, y}; }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // The unit vector, or zero when the length is 1e-5 or less.
  QV_Vec3 Normalized() const;

  static float Dot(QV_Vec3 a, QV_Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static QV_Vec3 Cross(QV_Vec3 a, QV_Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Component-wise product.
  static QV_Vec3 Scale(QV_Vec3 a, QV_Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(QV_Vec3 a, QV_Vec3 b) { return (a - b).Magnitude(); }
  // Not clamped.
  static QV_Vec3 Lerp(QV_Vec3 a, QV_Vec3 b, float t) { return a + (b - a) * t; }
  // The direction turned from a's towards b's by the angle's share t, the length blended
  // straight; t clamped to 0..1 (not a number: 0). Opposite directions turn about some
  // perpendicular; a (nearly) zero vector on either side gives the straight blend.
  static QV_Vec3 Slerp(QV_Vec3 a, QV_Vec3 b, float t);
};

constexpr QV_Vec3 operator*(float s, QV_Vec3 v) { return v * s; }

struct QV_Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr QV_Quat() = default;
  constexpr QV_Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr QV_Quat Identity() { return {}; }

  // Rotation by `degrees` about `axis` (any length but zero; zero gives identity).
  static QV_Quat AngleAxis(float degrees, QV_Vec3 axis);
  // Rotation by z degrees about z, then x about x, then y about y.
  static QV_Quat Euler(QV_Vec3 degrees);
  static QV_Quat Euler(float x, float y, float z) { return Euler({x, y, z}); }
  // Rotation whose forward is `forward` and whose up is as close to `up` as it can be.
  static QV_Quat LookRotation(QV_Vec3 forward, QV_Vec3 up = QV_Vec3::Up());

  // The Euler angles (each in [0, 360)) that Euler() turns back into this rotation.
  QV_Vec3 EulerAngles() const;
  QV_Quat Inverse() const { return {-x, -y, -z, w}; }
  QV_Quat Normalized() const;

  QV_Quat operator*(const QV_Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  QV_Vec3 operator*(QV_Vec3 v) const;
  constexpr bool operator==(const QV_Quat&) const = default;

  static float Dot(const QV_Quat& a, const QV_Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // The angle in degrees between two rotations.
  static float Angle(const QV_Quat& a, const QV_Quat& b);
  // Along the shorter arc from a to b; t clamped to 0..1 (not a number: 0).
  static QV_Quat Slerp(const QV_Quat& a, const QV_Quat& b, float t);
};

struct QV_Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr QV_Color() = default;
  constexpr QV_Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr QV_Color White() { return {1, 1, 1, 1}; }
  constexpr bool operator==(const QV_Color&) const = default;
};

struct QV_Vec4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr QV_Vec4() = default;
  constexpr QV_Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const QV_Vec4&) const = default;
};

// An axis-aligned rectangle: its lower-left corner and its size.
struct QV_Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr QV_Rect() = default;
  constexpr QV_Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr QV_Vec2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr bool operator==(const QV_Rect&) const = default;
};

constexpr float QV_DEG2RAD = 0.017453292519943295f;
constexpr float QV_RAD2DEG = 57.29577951308232f;
