// The picture tool's drawing core: outlines flattened to polygons, strokes turned
// into outlines, and an anti-aliased scanline fill (exact coverage across a row,
// 16 samples down it) onto a premultiplied float canvas. Knows nothing of files.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lark::assetgen {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty); picture space is y-down pixels.
struct Affine {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this ∘ inner): inner first.
    Affine then(const Affine& inner) const;
    Affine inverse() const;
    // How much lengths grow, on average: the flattening tolerance is divided by it.
    double lengthScale() const;

    static Affine translation(double x, double y);
    static Affine scaling(double sx, double sy);
    // Degrees, clockwise on screen (y down).
    static Affine rotation(double degrees);
};

struct Contour {
    std::vector<Point> points;
    bool closed = true;
};

struct Path {
    std::vector<Contour> contours;

    bool empty() const;
    Path transformed(const Affine& m) const;
    void append(const Path& other);
};

// Builds a path, flattening curves so that no chord strays more than `tolerance`
// from the curve.
class PathBuilder {
public:
    explicit PathBuilder(double tolerance) : _tolerance(tolerance) {}

    void moveTo(Point p);
    void lineTo(Point p);
    void quadTo(Point control, Point end);
    void cubicTo(Point c1, Point c2, Point end);
    void close();
    Point current() const { return _current; }
    bool hasCurrent() const { return _open; }
    Path take();

private:
    void startIfNeeded();

    double _tolerance;
    Path _path;
    Point _current;
    Point _start;
    bool _open = false;
};

// [SECTION] shapes ------------------------------------------------------------------

// Segments a circle of radius `r` needs so that chords stay within `tolerance`.
int segmentsForRadius(double r, double tolerance);
Path rectPath(double x, double y, double w, double h, double radius, double tolerance);
Path ellipsePath(double cx, double cy, double rx, double ry, double tolerance);
// From `startDeg` to `endDeg` (clockwise on screen, 0 pointing right). A closed
// arc is a pie slice when `pie`, else a chord segment; an open one is the curve.
Path arcPath(double cx, double cy, double rx, double ry, double startDeg, double endDeg, bool closed, bool pie,
             double tolerance);
Path starPath(double cx, double cy, double outer, double inner, int points, double rotationDeg);

enum class LineJoin { round, miter, bevel };
enum class LineCap { butt, round, square };

// The area a pen of `width` covers along every contour, as positively wound polygons
// whose union (non-zero rule) is the stroke.
Path strokePath(const Path& path, double width, LineJoin join, LineCap cap, double miterLimit, double tolerance);

// [SECTION] paint and canvas --------------------------------------------------------

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0; // straight, 0..1
};

struct GradientStop {
    double offset = 0.0;
    Rgba color;
};

// A solid colour or a gradient given in some local space; `toLocal` maps picture
// pixels into that space.
struct Paint {
    enum class Kind { solid, linear, radial };
    Kind kind = Kind::solid;
    Rgba color;
    Point from;       // linear: t = 0 here; radial: centre
    Point to;         // linear: t = 1 here
    double radius = 0; // radial: t = 1 at this distance
    std::vector<GradientStop> stops;
    Affine toLocal;

    static Paint solid(Rgba c);
    bool isOpaqueSolid() const { return kind == Kind::solid && color.a >= 1.0f; }
};

enum class FillRule { nonZero, evenOdd };
// `over` paints; `erase` removes what is below, as much as the paint's alpha says.
enum class Blend { over, erase };

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    void clear(Rgba color);

    // Fills `path` (in picture pixels) with `paint`; `opacity` multiplies the paint.
    void fill(const Path& path, const Paint& paint, FillRule rule, Blend blend, double opacity);

    // Straight-alpha 8-bit RGBA, rows top to bottom.
    std::vector<std::uint8_t> toRgba8() const;
    // Premultiplied value of a pixel (tests).
    std::array<float, 4> pixel(int x, int y) const;

private:
    int _width;
    int _height;
    std::vector<float> _pixels; // premultiplied RGBA
    std::vector<float> _cover;  // one row of partial coverage
    std::vector<float> _delta;  // one row of whole-pixel runs, summed left to right
};

} // namespace lark::assetgen
