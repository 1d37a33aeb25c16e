// Points and vectors of the host's geometry library, as far as the drawing database uses them.
//
// Plain value types: coordinates are public, comparisons are exact, and `isEqualTo` takes
// an absolute tolerance. Points and vectors of the same dimension convert only explicitly,
// through `asVector` and the point-plus-vector operators.
#pragma once

#include <cmath>

class AcGeVector2d {
public:
    AcGeVector2d() = default;
    AcGeVector2d(double x_, double y_) : x(x_), y(y_) {}
    // std::hypot avoids the overflow and underflow that squaring very large or very small
    // coordinates can cause.
    double length() const { return std::hypot(x, y); }
    // The comparison is exact, with no tolerance, so 0.1 + 0.2 and 0.3 differ. A NaN coordinate is
    // never equal, even to itself.
    bool operator==(const AcGeVector2d& o) const { return x == o.x && y == o.y; }
    bool operator!=(const AcGeVector2d& o) const { return !(*this == o); }
    double x = 0.0;
    double y = 0.0;
};

class AcGePoint2d {
public:
    AcGePoint2d() = default;
    AcGePoint2d(double x_, double y_) : x(x_), y(y_) {}
    // The tolerance applies to each coordinate on its own, which tests a box rather than a
    // distance. For example, (0,0) and (1e-10,1e-10) are equal although they lie about 1.41e-10
    // apart.
    bool isEqualTo(const AcGePoint2d& o, double tol = 1e-10) const {
        return std::fabs(x - o.x) <= tol && std::fabs(y - o.y) <= tol;
    }
    bool operator==(const AcGePoint2d& o) const { return x == o.x && y == o.y; }
    bool operator!=(const AcGePoint2d& o) const { return !(*this == o); }
    double x = 0.0;
    double y = 0.0;
};

class AcGeVector3d {
public:
    AcGeVector3d() = default;
    AcGeVector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    // These are defined at the end of the file, because the class is incomplete inside its own
    // body.
    static const AcGeVector3d kXAxis;
    static const AcGeVector3d kYAxis;
    static const AcGeVector3d kZAxis;
    // Unlike the 2D length, this squares directly, so huge components can overflow to infinity.
    double length() const { return std::sqrt(x * x + y * y + z * z); }
    bool operator==(const AcGeVector3d& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const AcGeVector3d& o) const { return !(*this == o); }
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

class AcGePoint3d {
public:
    AcGePoint3d() = default;
    AcGePoint3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    static const AcGePoint3d kOrigin;
    bool isEqualTo(const AcGePoint3d& o, double tol = 1e-10) const {
        return std::fabs(x - o.x) <= tol && std::fabs(y - o.y) <= tol && std::fabs(z - o.z) <= tol;
    }
    AcGeVector3d asVector() const { return AcGeVector3d(x, y, z); }
    // A point plus a vector gives a point, and a point minus a point gives a vector. No operator
    // adds two points.
    AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    AcGeVector3d operator-(const AcGePoint3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
    bool operator==(const AcGePoint3d& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const AcGePoint3d& o) const { return !(*this == o); }
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Scale factors along x, y and z.
class AcGeScale3d {
public:
    AcGeScale3d() = default;
    // The constructor is explicit so that a lone double does not silently become a uniform scale.
    explicit AcGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
    AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}
    // The defaults of 1 make a default-built scale the identity.
    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;
};

inline const AcGeVector3d AcGeVector3d::kXAxis{1.0, 0.0, 0.0};
inline const AcGeVector3d AcGeVector3d::kYAxis{0.0, 1.0, 0.0};
inline const AcGeVector3d AcGeVector3d::kZAxis{0.0, 0.0, 1.0};
inline const AcGePoint3d AcGePoint3d::kOrigin{0.0, 0.0, 0.0};
