// Flattening, stroking and the coverage fill of the picture tool.
#include "tools/assetgen/Raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lark::assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(Point a, double s) { return {a.x * s, a.y * s}; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
double length(Point a) { return std::hypot(a.x, a.y); }
// The zero vector has no direction and comes back as the zero point, so callers get no division by
// zero but also no usable normal. strokePath drops near-duplicate points first for that reason.
Point unit(Point a)
{
    double l = length(a);
    return l > 0 ? a * (1.0 / l) : Point{};
}
// Quarter turn that takes (1, 0) to (0, 1). With y pointing down this is clockwise on screen, so
// the result points to the right of the direction of travel.
Point perp(Point a) { return {-a.y, a.x}; }

// Shoelace sum, wrapping from the last point to the first. Positive means clockwise on screen: the
// unit square (0,0), (1,0), (1,1), (0,1) gives +1, and the same points in reverse give -1.
double signedArea(const std::vector<Point>& poly)
{
    double area = 0;
    for (std::size_t i = 0, n = poly.size(); i < n; ++i) {
        area += cross(poly[i], poly[(i + 1) % n]);
    }
    return area * 0.5;
}

// Chords cut inside a circle; vertices this much further out make the polygon's
// area the circle's, so round shapes do not shrink by most of the tolerance.
double chordCompensation(double stepRadians)
{
    // With n vertices the polygon covers n·sin(step)/2 of r² and the circle n·step/2, so the
    // radius grows by the root of their ratio. Eight segments have a step of 0.785, which gives a
    // factor of about 1.054. A step near zero would be 0/0, hence the fallback to 1.
    return stepRadians > 1e-9 ? std::sqrt(stepRadians / std::sin(stepRadians)) : 1.0;
}

// Chord error falls with the square of the step count, so n must reach sqrt(deviation /
// tolerance). A deviation of 4 with a tolerance of 0.25 needs 4 steps.
int flattenSteps(double deviation, double tolerance)
{
    // Written as negations so that NaN also ends here, with one straight step.
    if (!(deviation > 0) || !(tolerance > 0)) {
        return 1;
    }
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(deviation / tolerance))), 1, 1000);
}

} // namespace

// [SECTION] affine ------------------------------------------------------------------

Affine Affine::then(const Affine& inner) const
{
    // The plain matrix product, with the inner offset carried through the outer linear part.
    // Scaling by 2 after moving by (3, 0) gives tx = 6, so (1, 0) lands on (8, 0).
    Affine r;
    r.a = a * inner.a + c * inner.b;
    r.b = b * inner.a + d * inner.b;
    r.c = a * inner.c + c * inner.d;
    r.d = b * inner.c + d * inner.d;
    r.tx = a * inner.tx + c * inner.ty + tx;
    r.ty = b * inner.tx + d * inner.ty + ty;
    return r;
}

Affine Affine::inverse() const
{
    double det = a * d - b * c;
    // A matrix that flattens the plane has no inverse; the caller gets the identity and no error,
    // so it has to test for this case itself if it matters.
    if (det == 0) {
        return {};
    }
    double inv = 1.0 / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The offset is the inverse linear part applied to (-tx, -ty), which is why both products have
    // their signs swapped.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

double Affine::lengthScale() const
{
    // The determinant is the growth in area, so its root is a mean growth in length: scaling by
    // (4, 1) gives 2. A mirrored matrix has a negative determinant, hence fabs. A collapsed matrix
    // reports 1, which keeps a division by the result finite.
    double s = std::sqrt(std::fabs(a * d - b * c));
    return s > 1e-9 ? s : 1.0;
}

Affine Affine::translation(double x, double y)
{
    Affine m;
    m.tx = x;
    m.ty = y;
    return m;
}

Affine Affine::scaling(double sx, double sy)
{
    Affine m;
    m.a = sx;
    m.d = sy;
    return m;
}

Affine Affine::rotation(double degrees)
{
    double r = degrees * kPi / 180.0;
    Affine m;
    m.a = std::cos(r);
    m.b = std::sin(r);
    // Only one sine and one cosine are needed. At 90 degrees (1, 0) goes to (0, 1), which is
    // downwards and so clockwise on screen.
    m.c = -m.b;
    m.d = m.a;
    return m;
}

// [SECTION] paths -------------------------------------------------------------------

bool Path::empty() const
{
    // Contours without points do not count, but a single lone point is enough to make the path
    // non-empty.
    return std::none_of(contours.begin(), contours.end(), [](const Contour& c) { return !c.points.empty(); });
}

Path Path::transformed(const Affine& m) const
{
    Path out = *this;
    for (Contour& c : out.contours) {
        for (Point& p : c.points) {
            p = m.apply(p);
        }
    }
    return out;
}

void Path::append(const Path& other)
{
    contours.insert(contours.end(), other.contours.begin(), other.contours.end());
}

// Opens a contour seeded with the current point. This lets drawing go on after close(): the next
// line begins a new contour at the start of the one just closed. Without any moveTo the first
// contour begins at (0, 0).
void PathBuilder::startIfNeeded()
{
    if (!_open) {
        _path.contours.push_back({{_current}, false});
        _start = _current;
        _open = true;
    }
}

void PathBuilder::moveTo(Point p)
{
    _open = false; // the previous contour stays as an open one
    _current = p;
    startIfNeeded();
}

void PathBuilder::lineTo(Point p)
{
    // Has to run before _current changes, because a new contour is seeded with the old position.
    startIfNeeded();
    std::vector<Point>& points = _path.contours.back().points;
    // An exact repeat of the last point is dropped, so a line to the current position adds
    // nothing. A contour made only of such lines keeps one point and is later removed by take().
    if (points.empty() || points.back().x != p.x || points.back().y != p.y) {
        points.push_back(p);
    }
    _current = p;
}

void PathBuilder::quadTo(Point control, Point end)
{
    // A copy is needed, since each lineTo below moves _current.
    const Point p0 = _current;
    // Chord error of n equal steps is |p0 − 2c + p2| / (4 n²).
    int n = flattenSteps(length(p0 - control * 2 + end) / 4, _tolerance);
    // Starts at 1 because p0 is already in the contour. At i = n, t is exactly 1 and u is 0, so
    // the curve ends on `end` itself. For (0,0), (4,4), (8,0) the deviation is 8 / 4 = 2, and a
    // tolerance of 0.125 gives 4 steps.
    for (int i = 1; i <= n; ++i) {
        double t = double(i) / n, u = 1 - t;
        lineTo(p0 * (u * u) + control * (2 * u * t) + end * (t * t));
    }
}

void PathBuilder::cubicTo(Point c1, Point c2, Point end)
{
    const Point p0 = _current;
    // A cubic's second derivative is at most 6 times the larger of these two differences, and a
    // chord strays by at most an eighth of it times the squared step. That leaves the factor 6/8 =
    // 3/4 passed on below.
    double bend = std::max(length(p0 - c1 * 2 + c2), length(c1 - c2 * 2 + end));
    int n = flattenSteps(bend * 3 / 4, _tolerance);
    for (int i = 1; i <= n; ++i) {
        double t = double(i) / n, u = 1 - t;
        lineTo(p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + end * (t * t * t));
    }
}

void PathBuilder::close()
{
    // The start point is not repeated at the end; strokePath and Canvas::fill wrap round by index
    // instead. A second close() in a row finds no open contour and leaves the path alone.
    if (_open) {
        _path.contours.back().closed = true;
        _open = false;
    }
    _current = _start;
}

Path PathBuilder::take()
{
    // Without this the next lineTo would reach for the back of an empty contour list. The current
    // point itself survives, so a further path begins there unless moveTo comes first.
    _open = false;
    Path out = std::move(_path);
    _path = Path();
    // Lone points left by a moveTo with nothing drawn after it go away here, so they do not turn
    // into dots when stroked.
    out.contours.erase(std::remove_if(out.contours.begin(), out.contours.end(),
                                      [](const Contour& c) { return c.points.size() < 2; }),
                       out.contours.end());
    return out;
}

// [SECTION] shapes ------------------------------------------------------------------

int segmentsForRadius(double r, double tolerance)
{
    if (!(r > tolerance) || !(tolerance > 0)) {
        return 8;
    }
    // A chord spanning the angle `step` lies r·(1 - cos(step / 2)) inside the circle; solving that
    // for the tolerance gives this line. Radius 100 with tolerance 0.1 gives a step of 0.0895 and
    // so 71 segments. The lower bound of 8 keeps tiny circles round.
    double step = 2 * std::acos(1 - tolerance / r);
    return std::clamp(static_cast<int>(std::ceil(2 * kPi / step)), 8, 4096);
}

Path rectPath(double x, double y, double w, double h, double radius, double tolerance)
{
    Path out;
    if (!(w > 0) || !(h > 0)) {
        return out;
    }
    // Half the shorter side is the largest radius whose arcs still fit. A 100 x 40 box asked for
    // radius 30 gets 20, and its short ends become half circles.
    radius = std::clamp(radius, 0.0, std::min(w, h) / 2);
    Contour c;
    if (radius <= 0) {
        c.points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    } else {
        // At least two steps per corner keep the step at 45 degrees or less.
        const int quarter = std::max(2, segmentsForRadius(radius, tolerance) / 4);
        const double r = radius * chordCompensation(kPi / 2 / quarter);
        // Corner centres clockwise from the top right; each arc turns a quarter.
        const Point centres[4] = {{x + w - radius, y + radius}, {x + w - radius, y + h - radius},
                                  {x + radius, y + h - radius}, {x + radius, y + radius}};
        for (int corner = 0; corner < 4; ++corner) {
            double start = -kPi / 2 + corner * kPi / 2;
            // Both ends of each arc are emitted, quarter + 1 points in all. The straight sides are
            // simply the links from the last point of one arc to the first of the next, so the
            // corner order must match the angles: -90 degrees at the top right, then 0, 90 and
            // 180.
            for (int i = 0; i <= quarter; ++i) {
                double a = start + (kPi / 2) * i / quarter;
                c.points.push_back({centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
            }
        }
    }
    out.contours.push_back(std::move(c));
    return out;
}

Path ellipsePath(double cx, double cy, double rx, double ry, double tolerance)
{
    Path out;
    if (!(rx > 0) || !(ry > 0)) {
        return out;
    }
    // The larger radius sets the count, so the flatter axis is sampled at least as finely as the
    // tolerance asks.
    const int n = segmentsForRadius(std::max(rx, ry), tolerance);
    const double k = chordCompensation(2 * kPi / n);
    Contour c;
    // Stops before a full turn: a closed contour links back to the first point, and a repeat would
    // add an edge of no length.
    for (int i = 0; i < n; ++i) {
        double a = 2 * kPi * i / n;
        c.points.push_back({cx + rx * k * std::cos(a), cy + ry * k * std::sin(a)});
    }
    out.contours.push_back(std::move(c));
    return out;
}

Path arcPath(double cx, double cy, double rx, double ry, double startDeg, double endDeg, bool closed, bool pie,
             double tolerance)
{
    Path out;
    double sweep = endDeg - startDeg;
    if (!(rx > 0) || !(ry > 0) || sweep == 0 || !std::isfinite(sweep)) {
        return out;
    }
    // The sign is kept, so a negative sweep runs counter-clockwise. More than a full turn would
    // cover the same outline twice.
    sweep = std::clamp(sweep, -360.0, 360.0);
    const int full = segmentsForRadius(std::max(rx, ry), tolerance);
    // The arc takes its share of a full circle's segments: 90 degrees of a 72-segment circle gets
    // 18.
    const int n = std::max(1, static_cast<int>(std::ceil(full * std::fabs(sweep) / 360.0)));
    const double k = chordCompensation(std::fabs(sweep) * kPi / 180.0 / n);
    rx *= k;
    ry *= k;
    Contour c;
    c.closed = closed;
    // The centre turns the chord into two radii. A full turn leaves it out, or a stroke would show
    // a spoke running from the rim to the centre.
    if (closed && pie && std::fabs(sweep) < 360.0) {
        c.points.push_back({cx, cy});
    }
    for (int i = 0; i <= n; ++i) {
        double a = (startDeg + sweep * i / n) * kPi / 180.0;
        c.points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    out.contours.push_back(std::move(c));
    return out;
}

Path starPath(double cx, double cy, double outer, double inner, int points, double rotationDeg)
{
    Path out;
    if (points < 2 || !(outer > 0)) {
        return out;
    }
    Contour c;
    // Tips and notches alternate at equal angles, 36 degrees apart for five points. Even indices
    // are tips, and the first one points straight up when rotationDeg is 0.
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        double a = (-90.0 + rotationDeg) * kPi / 180.0 + kPi * i / points;
        c.points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    out.contours.push_back(std::move(c));
    return out;
}

// [SECTION] strokes -----------------------------------------------------------------

namespace {

// Every piece is wound the same way: under the non-zero rule their overlaps then add
// up instead of cancelling into holes.
void addPiece(Path& out, std::vector<Point> poly)
{
    double area = signedArea(poly);
    // A piece without area covers nothing and has no winding to correct.
    if (std::fabs(area) < 1e-12) {
        return;
    }
    if (area < 0) {
        std::reverse(poly.begin(), poly.end());
    }
    out.contours.push_back({std::move(poly), true});
}

void addDisc(Path& out, Point centre, double r, double tolerance)
{
    Path disc = ellipsePath(centre.x, centre.y, r, r, tolerance);
    if (!disc.contours.empty()) {
        addPiece(out, std::move(disc.contours.front().points));
    }
}

} // namespace

// Each contour becomes separate pieces: one rectangle per segment, one filler per join and up to
// two caps. They are left overlapping, so the result must be filled with FillRule::nonZero;
// evenOdd would open holes wherever two pieces meet.
Path strokePath(const Path& path, double width, LineJoin join, LineCap cap, double miterLimit, double tolerance)
{
    Path out;
    const double hw = width / 2;
    if (!(hw > 0)) {
        return out;
    }
    // Below this turn a bevel is within a hundredth of a pixel-wide pen of a round join.
    const double smallTurn = 10.0 * kPi / 180.0;
    for (const Contour& contour : path.contours) {
        std::vector<Point> pts;
        // Near-duplicates would give segments without a direction, and so rectangles and joins
        // without width.
        for (Point p : contour.points) {
            if (pts.empty() || length(p - pts.back()) > 1e-9) {
                pts.push_back(p);
            }
        }
        bool closed = contour.closed;
        // Some closed contours repeat their first point at the end. Dropping the repeat keeps the
        // wrapping segment from having no length.
        if (closed && pts.size() > 1 && length(pts.front() - pts.back()) <= 1e-9) {
            pts.pop_back();
        }
        if (pts.size() < 3) {
            closed = false; // a closed two-point contour is a line drawn there and back
        }
        // A lone point has no direction: a round cap makes a dot, a square cap an upright square,
        // and a butt cap nothing.
        if (pts.size() == 1) {
            if (cap == LineCap::round) {
                addDisc(out, pts[0], hw, tolerance);
            } else if (cap == LineCap::square) {
                addPiece(out, {{pts[0].x - hw, pts[0].y - hw}, {pts[0].x + hw, pts[0].y - hw},
                               {pts[0].x + hw, pts[0].y + hw}, {pts[0].x - hw, pts[0].y + hw}});
            }
            continue;
        }
        if (pts.empty()) {
            continue;
        }
        const std::size_t n = pts.size();
        // Four points make four segments when closed and three when open.
        const std::size_t segments = closed ? n : n - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            Point a = pts[i];
            Point b = pts[(i + 1) % n];
            Point d = unit(b - a);
            Point side = perp(d) * hw;
            // Square caps lengthen the end segments by half the width. A contour of one segment
            // passes both tests, so a line of length 10 drawn 4 wide becomes 14 long.
            if (!closed && cap == LineCap::square) {
                if (i == 0) {
                    a = a - d * hw;
                }
                if (i == segments - 1) {
                    b = b + d * hw;
                }
            }
            addPiece(out, {a + side, b + side, b - side, a - side});
        }
        // A closed contour has a join at each vertex; an open one only between its two ends, which
        // get caps instead.
        const std::size_t firstJoin = closed ? 0 : 1;
        const std::size_t lastJoin = closed ? n : n - 1;
        for (std::size_t i = firstJoin; i < lastJoin; ++i) {
            const Point v = pts[i];
            // Adding n before taking away 1 keeps the unsigned index from wrapping below zero at
            // vertex 0.
            const Point d0 = unit(v - pts[(i + n - 1) % n]);
            const Point d1 = unit(pts[(i + 1) % n] - v);
            const double turnCross = cross(d0, d1);
            const double turnDot = dot(d0, d1);
            // Straight on leaves no gap to fill. The dot test matters because a full reversal also
            // has a cross product near zero and still needs its join.
            if (std::fabs(turnCross) < 1e-12 && turnDot > 0) {
                continue;
            }
            const double turn = std::atan2(std::fabs(turnCross), turnDot);
            // The gap opens on the outside of the turn. A positive cross product is a clockwise
            // turn on screen, whose outside is on the left, while perp points right; hence the
            // flipped sign.
            const double outer = turnCross > 0 ? -1.0 : 1.0;
            const Point n0 = perp(d0) * (hw * outer);
            const Point n1 = perp(d1) * (hw * outer);
            // Gentle turns fall through to the bevel below, which spares a flattened curve a whole
            // disc at each of its many vertices.
            if (join == LineJoin::round && turn > smallTurn) {
                addDisc(out, v, hw, tolerance);
                continue;
            }
            if (join == LineJoin::miter) {
                // Half-angle formula for the cosine of half the turn. The miter's tip lies hw /
                // cosHalf from the vertex, so 1 / cosHalf is the ratio held against the limit:
                // about 1.41 for a right angle. A sharper corner than the limit allows gets the
                // bevel, and so does a reversal, where the tip would run off to infinity.
                const double cosHalf = std::sqrt(std::max(0.0, (1 + turnDot) / 2));
                if (cosHalf > 1e-9 && 1 / cosHalf <= miterLimit) {
                    Point tip = v + unit(n0 + n1) * (hw / cosHalf);
                    addPiece(out, {v, v + n0, tip, v + n1});
                    continue;
                }
            }
            // On a full reversal the two normals are opposite, so this triangle has no area and
            // addPiece drops it.
            addPiece(out, {v, v + n0, v + n1});
        }
        if (!closed && cap == LineCap::round) {
            addDisc(out, pts.front(), hw, tolerance);
            addDisc(out, pts.back(), hw, tolerance);
        }
    }
    return out;
}

// [SECTION] paint -------------------------------------------------------------------

Paint Paint::solid(Rgba c)
{
    Paint p;
    p.color = c;
    return p;
}

namespace {

using Premul = std::array<float, 4>;

Premul premul(Rgba c)
{
    // Red at half alpha becomes (0.5, 0, 0, 0.5).
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// Gradients are sampled into a table once per fill; colours mix premultiplied, so a
// fade to transparent does not pass through grey.
class PaintSampler {
public:
    static constexpr int kSteps = 1024;

    explicit PaintSampler(const Paint& paint) : _paint(paint)
    {
        if (paint.kind == Paint::Kind::solid) {
            _solid = premul(paint.color);
            return;
        }
        // One entry more than kSteps, so that t = 1 has its own slot at the end.
        _table.resize(kSteps + 1);
        const auto& stops = paint.stops;
        for (int i = 0; i <= kSteps; ++i) {
            double t = double(i) / kSteps;
            Premul value{};
            if (stops.empty()) {
                value = premul(paint.color);
            } else if (t <= stops.front().offset) {
                value = premul(stops.front().color);
            } else if (t >= stops.back().offset) {
                value = premul(stops.back().color);
            } else {
                // Stops must be in ascending order of offset. Because t lies strictly between the
                // first and last offsets here, the search ends on a valid index. With stops at 0,
                // 0.5 and 1, t = 0.75 stops at k = 2 and mixes halfway. Two stops with one offset
                // make a hard edge.
                std::size_t k = 1;
                while (k < stops.size() && stops[k].offset < t) {
                    ++k;
                }
                const GradientStop& s0 = stops[k - 1];
                const GradientStop& s1 = stops[k];
                double span = s1.offset - s0.offset;
                float f = span > 0 ? static_cast<float>((t - s0.offset) / span) : 1.0f;
                Premul a = premul(s0.color), b = premul(s1.color);
                for (int c = 0; c < 4; ++c) {
                    value[c] = a[c] + (b[c] - a[c]) * f;
                }
            }
            _table[i] = value;
        }
        const Point v = paint.to - paint.from;
        _lengthSquared = dot(v, v);
    }

    // Samples at the pixel's centre, in the gradient's own space. Linear paint projects onto the
    // line from `from` to `to`: with a line from (0, 0) to (10, 0), local point (2.5, 7) gives
    // 0.25 and table entry 256. A gradient of no length or radius yields its first colour, and
    // points beyond either end keep the end colour.
    const Premul& at(int x, int y) const
    {
        if (_paint.kind == Paint::Kind::solid) {
            return _solid;
        }
        const Point p = _paint.toLocal.apply({x + 0.5, y + 0.5});
        double t = 0;
        if (_paint.kind == Paint::Kind::linear) {
            t = _lengthSquared > 0 ? dot(p - _paint.from, _paint.to - _paint.from) / _lengthSquared : 0;
        } else {
            t = _paint.radius > 0 ? length(p - _paint.from) / _paint.radius : 0;
        }
        t = std::clamp(t, 0.0, 1.0);
        return _table[static_cast<std::size_t>(std::lround(t * kSteps))];
    }

private:
    // Held by reference, so the paint must outlive the sampler; fill() keeps the sampler as a
    // local.
    const Paint& _paint;
    Premul _solid{};
    std::vector<Premul> _table;
    double _lengthSquared = 0;
};

// A non-horizontal side, stored top to bottom with y0 < y1. `dir` keeps the drawn direction, +1
// for down and -1 for up, which the winding count needs.
struct Edge {
    double x0, y0, y1, dxdy;
    int dir;
};

} // namespace

// [SECTION] canvas ------------------------------------------------------------------

Canvas::Canvas(int width, int height)
    : _width(std::max(0, width)), _height(std::max(0, height)),
      _pixels(static_cast<std::size_t>(_width) * _height * 4, 0.0f), _cover(_width + 2, 0.0f),
      _delta(_width + 2, 0.0f)
{
}

void Canvas::clear(Rgba color)
{
    // Replaces what is there instead of blending, so a transparent colour wipes the canvas.
    Premul p = premul(color);
    for (std::size_t i = 0; i < _pixels.size(); i += 4) {
        std::copy(p.begin(), p.end(), _pixels.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Turns the outline into edges, then walks 16 sample lines through each pixel row. Each line's
// inside spans are added to _cover and _delta, and the finished row is blended and both buffers
// zeroed. They must be all zero on entry to each row, or one row's coverage would leak into the
// next.
void Canvas::fill(const Path& path, const Paint& paint, FillRule rule, Blend blend, double opacity)
{
    constexpr int kSamples = 16; // sub-scanlines per pixel row
    if (_width == 0 || _height == 0 || !(opacity > 0)) {
        return;
    }
    std::vector<Edge> edges;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const Contour& c : path.contours) {
        const std::size_t n = c.points.size();
        if (n < 2) {
            continue;
        }
        for (std::size_t i = 0; i < n; ++i) {
            Point p0 = c.points[i];
            Point p1 = c.points[(i + 1) % n]; // filled outlines are always closed
            // One infinite or NaN point gives up the whole fill before a pixel has changed.
            if (!std::isfinite(p0.x) || !std::isfinite(p0.y) || !std::isfinite(p1.x) || !std::isfinite(p1.y)) {
                return;
            }
            minX = std::min({minX, p0.x, p1.x});
            maxX = std::max({maxX, p0.x, p1.x});
            // A level side crosses no sample line, and its slope would divide by zero. It has
            // already counted towards the horizontal bounds.
            if (p0.y == p1.y) {
                continue;
            }
            int dir = 1;
            if (p0.y > p1.y) {
                std::swap(p0, p1);
                dir = -1;
            }
            edges.push_back({p0.x, p0.y, p1.y, (p1.x - p0.x) / (p1.y - p0.y), dir});
            minY = std::min(minY, p0.y);
            maxY = std::max(maxY, p1.y);
        }
    }
    if (edges.empty()) {
        return;
    }
    const int row0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int row1 = std::min(_height, static_cast<int>(std::ceil(maxY)));
    const int col0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int col1 = std::min(_width, static_cast<int>(std::ceil(maxX)) + 1);
    if (row0 >= row1 || col0 >= col1) {
        return;
    }
    // Sorted by top end, so nextEdge only has to move forward as the sample lines go down.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });

    const PaintSampler sampler(paint);
    const float weight = 1.0f / kSamples;
    const float strength = static_cast<float>(std::min(1.0, opacity));
    std::vector<std::size_t> active;
    std::vector<std::pair<double, int>> crossings;
    std::size_t nextEdge = 0;
    const double left = 0, right = _width;

    auto addSpan = [&](double xa, double xb) {
        // Parts outside the canvas are cut to its edge. A span wholly off one side shrinks to no
        // width and is dropped.
        xa = std::clamp(xa, left, right);
        xb = std::clamp(xb, left, right);
        if (xb <= xa) {
            return;
        }
        int ia = static_cast<int>(xa);
        int ib = static_cast<int>(xb);
        if (ia == ib) {
            _cover[ia] += static_cast<float>(xb - xa) * weight;
            return;
        }
        // The end pixels get their exact fraction, and the whole pixels between are marked only
        // where the run starts and stops. A span from 2.25 to 5.5 adds 0.75 to pixel 2 and 0.5 to
        // pixel 5, with +1 at 3 and -1 at 5 covering pixels 3 and 4, each times the weight.
        _cover[ia] += static_cast<float>(ia + 1 - xa) * weight;
        _delta[ia + 1] += weight;
        _delta[ib] -= weight;
        _cover[ib] += static_cast<float>(xb - ib) * weight;
    };

    for (int row = row0; row < row1; ++row) {
        for (int s = 0; s < kSamples; ++s) {
            const double ys = row + (s + 0.5) / kSamples;
            // An edge is taken in from y0 inclusive and dropped at y1 inclusive. A corner lying
            // exactly on a sample line therefore counts once for two edges that pass through it,
            // not twice.
            while (nextEdge < edges.size() && edges[nextEdge].y0 <= ys) {
                active.push_back(nextEdge++);
            }
            crossings.clear();
            for (std::size_t i = 0; i < active.size();) {
                const Edge& e = edges[active[i]];
                if (e.y1 <= ys) {
                    // The last entry fills the gap and i stays put, so that entry is tested too.
                    // The lost order does not matter, as the crossings are sorted afterwards.
                    active[i] = active.back();
                    active.pop_back();
                    continue;
                }
                crossings.emplace_back(e.x0 + (ys - e.y0) * e.dxdy, e.dir);
                ++i;
            }
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
                // The winding after crossing i holds up to crossing i + 1. Two overlapping squares
                // wound alike give 1, 2, 1: nonZero fills all three stretches, evenOdd leaves the
                // middle one empty.
                winding += crossings[i].second;
                const bool inside = rule == FillRule::nonZero ? winding != 0 : (winding & 1) != 0;
                if (inside) {
                    addSpan(crossings[i].first, crossings[i + 1].first);
                }
            }
        }

        float run = 0;
        float* out = _pixels.data() + (static_cast<std::size_t>(row) * _width) * 4;
        for (int x = col0; x < col1; ++x) {
            run += _delta[x];
            // `run` is the sum of deltas so far, the share of sample lines that cover this pixel
            // whole. The cap takes off float rounding.
            float coverage = std::min(1.0f, _cover[x] + run);
            // Cleared before the skip below, so empty pixels are reset for the next row as well.
            _cover[x] = 0;
            _delta[x] = 0;
            if (coverage <= 1e-4f) {
                continue;
            }
            const Premul& src = sampler.at(x, row);
            float* px = out + static_cast<std::size_t>(x) * 4;
            const float k = coverage * strength;
            if (blend == Blend::erase) {
                const float keep = 1 - src[3] * k;
                for (int c = 0; c < 4; ++c) {
                    px[c] *= keep;
                }
            } else {
                // Premultiplied source-over, the same for alpha as for colour. Opaque white at
                // half coverage on opaque black gives 0.5 in the colours and leaves alpha at 1.
                const float keep = 1 - src[3] * k;
                for (int c = 0; c < 4; ++c) {
                    px[c] = src[c] * k + px[c] * keep;
                }
            }
        }
        _cover[col1] = 0; // a span ending exactly on the right edge leaves its zero share here
        _delta[col1] = 0;
        if (col1 + 1 < static_cast<int>(_delta.size())) {
            _cover[col1 + 1] = 0;
            _delta[col1 + 1] = 0;
        }
    }
}

std::vector<std::uint8_t> Canvas::toRgba8() const
{
    std::vector<std::uint8_t> out(_pixels.size());
    for (std::size_t i = 0; i < _pixels.size(); i += 4) {
        const float a = std::clamp(_pixels[i + 3], 0.0f, 1.0f);
        const long alpha = std::lround(a * 255.0f);
        if (alpha == 0) {
            continue; // fully transparent pixels carry no colour
        }
        for (int c = 0; c < 3; ++c) {
            // Divides by the unrounded alpha to get back the straight colour. Premultiplied 0.25
            // at alpha 0.5 is 0.5, stored as 128. The clamp holds colours that rounding has pushed
            // past their alpha.
            const float straight = std::clamp(_pixels[i + c] / a, 0.0f, 1.0f);
            out[i + c] = static_cast<std::uint8_t>(std::lround(straight * 255.0f));
        }
        out[i + 3] = static_cast<std::uint8_t>(alpha);
    }
    return out;
}

std::array<float, 4> Canvas::pixel(int x, int y) const
{
    // x and y are not checked and must lie inside the canvas.
    const float* p = _pixels.data() + (static_cast<std::size_t>(y) * _width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace lark::assetgen
