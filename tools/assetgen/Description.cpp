// Reading picture descriptions and drawing them. A description error is thrown as
// DescriptionError inside this file only and turned into a message per picture, so
// one bad picture never stops the others.
#include "tools/assetgen/Description.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

#include <jpeglib.h>
#include <png.h>

#include "tools/common/JsonFile.h"

namespace fs = std::filesystem;
using rapidjson::Value;

namespace lark::assetgen {

namespace {

// Limits width and height separately. A picture at both limits has 8192 * 8192 pixels, and at four
// bytes a pixel its RGBA buffer takes 256 MiB.
constexpr int kMaxSide = 8192;
constexpr int kMaxDepth = 32; // nested groups and uses; a "use" of itself ends here
constexpr double kTolerance = 0.1; // flattening error in picture pixels

using lark::tools::DescriptionError;
using lark::tools::fail;

// Checks an "out" name when the description is loaded. Matching is done on a lower-case copy, so
// "Cat.PNG" passes. A bare ".png" does not, because the name must be longer than its extension.
bool validOutName(const std::string& out)
{
    if (!lark::tools::safeOutPath(out)) {
        return false;
    }
    std::string lower = out;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // plain char can hold for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto ends = [&lower](const char* s) {
        std::size_t n = std::strlen(s);
        return lower.size() > n && lower.compare(lower.size() - n, n, s) == 0;
    };
    return ends(".png") || ends(".jpg") || ends(".jpeg");
}

// Picks the encoder in writePicture: true means JPEG, and whatever else gets through is written as
// PNG. An extension newly accepted by validOutName therefore needs a decision here too, or its
// files would hold PNG data.
bool isJpegName(const std::string& name)
{
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".jpg") == 0) ||
           (lower.size() > 5 && lower.compare(lower.size() - 5, 5, ".jpeg") == 0);
}

// [SECTION] values ------------------------------------------------------------------

// Variables seen from a shape: its own group's first, then outwards to the file's.
struct Scope {
    // May be null or not an object; Reader::resolve then skips this level and goes on to the
    // parent.
    const Value* vars;
    // Null ends the chain. The linked scopes are locals of drawPicture and drawShape, so a chain
    // is valid only while those calls are still running and must not be stored beyond them.
    const Scope* parent;
};

// Typed access to one JSON object's members. The getters go through resolve, so a "$name" may
// stand wherever a plain value is read, and they report problems through fail with _where as the
// prefix. Code that calls FindMember directly, as the "shapes", "vars" and "step" lookups do, gets
// the raw value without variables.
class Reader {
public:
    Reader(const Scope* scope, std::string where) : _scope(scope), _where(std::move(where)) {}

    const std::string& where() const { return _where; }

    // "$name" strings stand for the variable's value, looked up from the inside out.
    const Value& resolve(const Value& v) const
    {
        const Value* current = &v;
        // A lone "$" is an ordinary string, since a variable needs at least one character after
        // the sign. The loop runs on while the value found is itself a "$name" string, so a
        // variable may refer to another one.
        for (int depth = 0; current->IsString() && current->GetStringLength() > 1 && current->GetString()[0] == '$';
             ++depth) {
            // Up to 17 substitutions are followed; a value that is still a variable after that is
            // taken for a loop. {"a": "$b", "b": "$a"} ends here instead of running forever.
            if (depth > 16) {
                fail(_where, std::string("variables refer to each other in a loop at ") + current->GetString());
            }
            const char* name = current->GetString() + 1;
            const Value* found = nullptr;
            // The search restarts at the innermost scope for each name in a chain, not at the
            // level where the previous one was found. A variable's value is thus looked up from
            // the shape that uses it, and an inner {"c": "$c"} finds itself again rather than an
            // outer "c".
            for (const Scope* s = _scope; s && !found; s = s->parent) {
                if (s->vars && s->vars->IsObject()) {
                    auto it = s->vars->FindMember(name);
                    if (it != s->vars->MemberEnd()) {
                        found = &it->value;
                    }
                }
            }
            if (!found) {
                fail(_where, std::string("unknown variable $") + name);
            }
            current = found;
        }
        return *current;
    }

    // Returns null only when the key is absent; a variable with no definition fails in resolve.
    // The pointer refers into a JSON document owned elsewhere, so it lasts no longer than that
    // document.
    const Value* find(const Value& obj, const char* key) const
    {
        auto it = obj.FindMember(key);
        return it == obj.MemberEnd() ? nullptr : &resolve(it->value);
    }

    double number(const Value& obj, const char* key) const
    {
        const Value* v = find(obj, key);
        if (!v) {
            fail(_where, std::string("missing \"") + key + "\"");
        }
        return toNumber(*v, key);
    }

    // The fallback covers a missing key only. A key that is present with the wrong type still
    // fails, so a mistyped value is not quietly replaced by the default.
    double number(const Value& obj, const char* key, double fallback) const
    {
        const Value* v = find(obj, key);
        return v ? toNumber(*v, key) : fallback;
    }

    double toNumber(const Value& v, const char* what) const
    {
        // Resolving again is harmless for values that come from find, and it is needed for list
        // elements, which callers such as points and numbers pass in raw.
        const Value& r = resolve(v);
        if (!r.IsNumber()) {
            fail(_where, std::string("\"") + what + "\" must be a number");
        }
        double d = r.GetDouble();
        if (!std::isfinite(d)) {
            fail(_where, std::string("\"") + what + "\" must be finite");
        }
        return d;
    }

    bool boolean(const Value& obj, const char* key, bool fallback) const
    {
        const Value* v = find(obj, key);
        if (!v) {
            return fallback;
        }
        if (!v->IsBool()) {
            fail(_where, std::string("\"") + key + "\" must be true or false");
        }
        return v->GetBool();
    }

    std::string string(const Value& obj, const char* key, const char* fallback) const
    {
        const Value* v = find(obj, key);
        if (!v) {
            // A null fallback marks the key as required, as drawShape does for "type". Testing it
            // here also keeps a null pointer from being turned into a std::string below.
            if (!fallback) {
                fail(_where, std::string("missing \"") + key + "\"");
            }
            return fallback;
        }
        if (!v->IsString()) {
            fail(_where, std::string("\"") + key + "\" must be a string");
        }
        return std::string(v->GetString(), v->GetStringLength());
    }

    // [x, y] pairs, given flat ([x0, y0, x1, y1, ...]) or nested ([[x0, y0], ...]).
    std::vector<Point> points(const Value& obj, const char* key, std::size_t minimum) const
    {
        const Value* v = find(obj, key);
        if (!v || !v->IsArray()) {
            fail(_where, std::string("\"") + key + "\" must be a list of points");
        }
        std::vector<Point> out;
        // The first element decides the form for the whole list, so the two forms cannot be mixed:
        // a number among pairs, or a pair among numbers, is an error. An empty list takes the flat
        // branch, yields no points and is left to the minimum check.
        if (!v->Empty() && resolve((*v)[0]).IsArray()) {
            for (const Value& item : v->GetArray()) {
                const Value& pair = resolve(item);
                if (!pair.IsArray() || pair.Size() != 2) {
                    fail(_where, std::string("every point of \"") + key + "\" must be [x, y]");
                }
                out.push_back({toNumber(pair[0], key), toNumber(pair[1], key)});
            }
        } else {
            if (v->Size() % 2 != 0) {
                fail(_where, std::string("\"") + key + "\" needs an even count of numbers");
            }
            for (rapidjson::SizeType i = 0; i < v->Size(); i += 2) {
                out.push_back({toNumber((*v)[i], key), toNumber((*v)[i + 1], key)});
            }
        }
        if (out.size() < minimum) {
            fail(_where, std::string("\"") + key + "\" needs at least " + std::to_string(minimum) + " points");
        }
        return out;
    }

    std::vector<double> numbers(const Value& obj, const char* key, std::size_t count) const
    {
        const Value* v = find(obj, key);
        // The length must match exactly, which lets callers index the result without checking:
        // "about" reads [0] and [1], "linear" reads [0] to [3].
        if (!v || !v->IsArray() || v->Size() != count) {
            fail(_where, std::string("\"") + key + "\" must be a list of " + std::to_string(count) + " numbers");
        }
        std::vector<double> out;
        for (const Value& item : v->GetArray()) {
            out.push_back(toNumber(item, key));
        }
        return out;
    }

    Rgba color(const Value& raw, const char* what) const;
    Paint paint(const Value& raw, const char* what) const;

private:
    const Scope* _scope;
    std::string _where;
};

// Returns 0 to 15, or -1 for a character that is not a hex digit.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts "#rgb", "#rgba", "#rrggbb" and "#rrggbbaa". The string must not be empty, because its
// first character is read and its size less one is taken; Reader::color checks that before
// calling. On failure *out is left alone.
bool parseHexColor(const std::string& s, Rgba* out)
{
    const std::size_t n = s.size() - 1;
    if (s[0] != '#' || (n != 3 && n != 4 && n != 6 && n != 8)) {
        return false;
    }
    int v[8];
    for (std::size_t i = 0; i < n; ++i) {
        v[i] = hexDigit(s[i + 1]);
        if (v[i] < 0) {
            return false;
        }
    }
    // Alpha starts at 255 and is overwritten only by the four and eight digit forms, so "#rgb" and
    // "#rrggbb" are opaque.
    int channel[4] = {0, 0, 0, 255};
    if (n <= 4) {
        for (std::size_t i = 0; i < n; ++i) {
            // Multiplying by 17 doubles the digit, so the short form means the same as the long
            // one: f is 15 and gives 255, like ff; 8 gives 136, like 88.
            channel[i] = v[i] * 17;
        }
    } else {
        for (std::size_t i = 0; i < n / 2; ++i) {
            // Two digits make one channel. In "#1e88e5" the first pair is 1 and 14, giving 1 * 16
            // + 14 = 30.
            channel[i] = v[2 * i] * 16 + v[2 * i + 1];
        }
    }
    *out = {channel[0] / 255.0f, channel[1] / 255.0f, channel[2] / 255.0f, channel[3] / 255.0f};
    return true;
}

struct NamedColor {
    const char* name;
    const char* hex;
};
// Names are swapped for their hex text and then parsed like a colour written by hand, so an entry
// has to be in a form parseHexColor takes. Names are compared exactly: "White" is not found and
// goes on to fail as a hex colour.
constexpr NamedColor kNamedColors[] = {
    {"transparent", "#0000"}, {"none", "#0000"},     {"white", "#ffffff"},  {"black", "#000000"},
    {"red", "#e53935"},       {"green", "#43a047"},  {"blue", "#1e88e5"},   {"yellow", "#fdd835"},
    {"orange", "#fb8c00"},    {"pink", "#f48fb1"},   {"purple", "#8e24aa"}, {"gray", "#9e9e9e"},
    {"grey", "#9e9e9e"},      {"brown", "#795548"},  {"gold", "#ffc107"},   {"skin", "#ffdcc4"},
};

Rgba Reader::color(const Value& raw, const char* what) const
{
    const Value& v = resolve(raw);
    Rgba out;
    if (v.IsString()) {
        std::string s(v.GetString(), v.GetStringLength());
        for (const NamedColor& named : kNamedColors) {
            if (s == named.name) {
                s = named.hex;
                break;
            }
        }
        if (!s.empty() && parseHexColor(s, &out)) {
            return out;
        }
        fail(_where, std::string("\"") + what + "\": not a colour: " + std::string(v.GetString()));
    }
    if (v.IsArray() && (v.Size() == 3 || v.Size() == 4)) {
        float c[4] = {0, 0, 0, 255};
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            // Channels in a list run from 0 to 255, alpha included, and values outside are clamped
            // rather than refused: [300, 0, 0] is full red. An alpha of 1 is therefore almost
            // transparent, not opaque.
            c[i] = static_cast<float>(std::clamp(toNumber(v[i], what), 0.0, 255.0));
        }
        return {c[0] / 255, c[1] / 255, c[2] / 255, c[3] / 255};
    }
    fail(_where, std::string("\"") + what + "\" must be a colour (\"#rrggbb\", \"#rrggbbaa\", a name or [r, g, b, a])");
}

// Anything that is not an object is read as a plain colour. Gradient coordinates are kept as
// written, in the shape's own units; the caller has to set toLocal before filling, as drawGeometry
// does.
Paint Reader::paint(const Value& raw, const char* what) const
{
    const Value& v = resolve(raw);
    if (!v.IsObject()) {
        return Paint::solid(color(v, what));
    }
    Paint p;
    const bool linear = v.HasMember("linear");
    const bool radial = v.HasMember("radial");
    // The two flags are equal both when the gradient has neither key and when it has both, so one
    // test refuses both cases.
    if (linear == radial) {
        fail(_where, std::string("\"") + what + "\": a gradient has either \"linear\" or \"radial\"");
    }
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
        std::string key = it->name.GetString();
        if (key != "linear" && key != "radial" && key != "stops") {
            fail(_where, std::string("\"") + what + "\": unknown gradient key \"" + key + "\"");
        }
    }
    if (linear) {
        std::vector<double> g = numbers(v, "linear", 4);
        p.kind = Paint::Kind::linear;
        p.from = {g[0], g[1]};
        p.to = {g[2], g[3]};
    } else {
        std::vector<double> g = numbers(v, "radial", 3);
        p.kind = Paint::Kind::radial;
        p.from = {g[0], g[1]};
        p.radius = g[2];
    }
    const Value* stops = find(v, "stops");
    if (!stops || !stops->IsArray() || stops->Empty()) {
        fail(_where, std::string("\"") + what + "\": a gradient needs \"stops\": [[offset, colour], ...]");
    }
    for (const Value& item : stops->GetArray()) {
        const Value& stop = resolve(item);
        if (!stop.IsArray() || stop.Size() != 2) {
            fail(_where, std::string("\"") + what + "\": every stop is [offset, colour]");
        }
        double offset = toNumber(stop[0], "stops");
        // Offsets may repeat but not go back: 0, 0.5, 0.5, 1 is accepted, while 0.5, 0.2 is
        // refused. The stops thus reach the canvas already sorted.
        if (offset < 0 || offset > 1 || (!p.stops.empty() && offset < p.stops.back().offset)) {
            fail(_where, std::string("\"") + what + "\": stop offsets run from 0 to 1 in order");
        }
        p.stops.push_back({offset, color(stop[1], "stops")});
    }
    return p;
}

// [SECTION] path data ---------------------------------------------------------------

// SVG-style path data: M L H V Q T C S Z, upper case absolute, lower case relative.
Path parsePathData(const std::string& d, double tolerance, const std::string& where)
{
    PathBuilder builder(tolerance);
    std::size_t i = 0;
    auto skipSeparators = [&] {
        while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) {
            ++i;
        }
    };
    auto atNumber = [&] {
        skipSeparators();
        // Checking the first character keeps words that strtod would accept, such as "inf" and
        // "nan", from being read as numbers. The finite check in number() catches them when they
        // come after a sign.
        return i < d.size() && (std::isdigit(static_cast<unsigned char>(d[i])) || d[i] == '-' || d[i] == '+' || d[i] == '.');
    };
    auto number = [&]() -> double {
        if (!atNumber()) {
            fail(where, "path data: a number is missing at " + std::to_string(i));
        }
        const char* start = d.c_str() + i;
        char* end = nullptr;
        // strtod stops at the first character that cannot belong to the number, so separators are
        // optional where the text is clear: "10-5" gives 10 and then -5.
        double v = std::strtod(start, &end);
        if (end == start || !std::isfinite(v)) {
            fail(where, "path data: bad number at " + std::to_string(i));
        }
        i += static_cast<std::size_t>(end - start);
        return v;
    };
    char command = 0;
    Point lastControl{};
    char lastCommand = 0;
    while (true) {
        skipSeparators();
        if (i >= d.size()) {
            break;
        }
        // A letter starts a new command. Anything else keeps the previous one and lets number()
        // read the arguments, so a stray character such as "#" ends as a missing number and cannot
        // stall the loop.
        if (std::isalpha(static_cast<unsigned char>(d[i]))) {
            command = d[i++];
        } else if (command == 0) {
            fail(where, "path data must start with a command");
        } else if (command == 'M') {
            command = 'L'; // further pairs after a move are lines
        } else if (command == 'm') {
            command = 'l';
        } else if (command == 'Z' || command == 'z') {
            fail(where, "path data: numbers after Z");
        }
        const bool relative = std::islower(static_cast<unsigned char>(command));
        // Taken once, before any argument is read, so all points of one relative command are
        // measured from where that command starts. In "c" the two control points and the end point
        // share this base.
        const Point base = relative ? builder.current() : Point{};
        auto point = [&]() -> Point {
            double x = number();
            double y = number();
            return {base.x + x, base.y + y};
        };
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
        // A drawing command that arrives while the builder has no current point first opens a
        // contour at the position the builder reports. M and Z are left out: the one opens its own
        // contour and the other draws no new segment.
        if (upper != 'M' && upper != 'Z' && !builder.hasCurrent()) {
            builder.moveTo(builder.current());
        }
        switch (upper) {
        case 'M':
            builder.moveTo(point());
            break;
        case 'L':
            builder.lineTo(point());
            break;
        case 'H': {
            double x = number();
            builder.lineTo({relative ? base.x + x : x, builder.current().y});
            break;
        }
        case 'V': {
            double y = number();
            builder.lineTo({builder.current().x, relative ? base.y + y : y});
            break;
        }
        case 'Q': {
            Point c = point();
            Point e = point();
            builder.quadTo(c, e);
            lastControl = c;
            break;
        }
        case 'T': {
            Point cur = builder.current();
            // The control point is mirrored through the current point so that the curve goes on
            // smoothly: with the pen at (10, 0) and the last control at (5, 5) it becomes (15,
            // -5). After a command other than Q or T it is the current point itself, which makes
            // the segment straight.
            Point c = (lastCommand == 'Q' || lastCommand == 'T')
                          ? Point{2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y}
                          : cur;
            Point e = point();
            builder.quadTo(c, e);
            lastControl = c;
            break;
        }
        case 'C': {
            // The points are read in separate statements because each call consumes text. As
            // arguments of one call they could be evaluated in any order, and the points would be
            // swapped.
            Point c1 = point();
            Point c2 = point();
            Point e = point();
            builder.cubicTo(c1, c2, e);
            lastControl = c2;
            break;
        }
        case 'S': {
            Point cur = builder.current();
            // The same mirroring as for T, but only after C or S. lastControl then holds the
            // second control point of that curve, the one that sets its direction at the end.
            Point c1 = (lastCommand == 'C' || lastCommand == 'S')
                           ? Point{2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y}
                           : cur;
            Point c2 = point();
            Point e = point();
            builder.cubicTo(c1, c2, e);
            lastControl = c2;
            break;
        }
        case 'Z':
            builder.close();
            break;
        default:
            fail(where, std::string("path data: unsupported command ") + command +
                            (upper == 'A' ? " (use the \"arc\" shape)" : ""));
        }
        // Stored in upper case, so a smooth command recognises its predecessor in either form: "q"
        // followed by "T" still mirrors. It also makes an old lastControl harmless, since that is
        // read only when the command before has set it.
        lastCommand = upper;
    }
    return builder.take();
}

// [SECTION] drawing -----------------------------------------------------------------

const std::set<std::string> kCommonKeys = {"type", "fill", "stroke", "width", "join", "cap", "miterLimit",
                                           "opacity", "blend", "rule", "strokeUnder", "translate", "rotate",
                                           "scale", "about", "comment"};

// Holds only the keys special to one type; drawShape accepts kCommonKeys besides.
struct ShapeKind {
    const char* type;
    std::set<std::string> keys;
};

// A key missing from this table is refused as unknown before any drawing code reads it. A new
// option therefore needs an entry here as well as the code using it, and a new plain shape needs a
// branch in drawGeometry, or its path stays empty.
const ShapeKind kShapes[] = {
    {"rect", {"x", "y", "w", "h", "r"}},
    {"circle", {"cx", "cy", "r"}},
    {"ellipse", {"cx", "cy", "rx", "ry"}},
    {"line", {"x1", "y1", "x2", "y2"}},
    {"polygon", {"points"}},
    {"polyline", {"points", "closed"}},
    {"path", {"d"}},
    {"arc", {"cx", "cy", "r", "rx", "ry", "start", "end", "pie", "closed"}},
    {"star", {"cx", "cy", "r", "inner", "points"}},
    {"text", {"text", "x", "y", "size", "align", "valign", "font", "bold", "spacing"}},
    {"group", {"shapes", "vars"}},
    {"use", {"name", "vars"}},
    {"repeat", {"count", "step", "shapes", "vars"}},
};

// Turns "fonts/Sans.ttf" into "fonts/Sans-Bold.ttf". If no such file exists the regular font is
// returned, so "bold" then changes nothing and raises no error.
std::string boldSibling(const std::string& font)
{
    fs::path p(font);
    fs::path bold = p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
    std::error_code ec;
    return fs::exists(bold, ec) ? bold.string() : font;
}

// Draws by recursion: drawList calls drawShape for each entry, containers call back into either of
// them with depth + 1, and plain shapes end in drawGeometry, which fills the canvas. Transform,
// opacity and variable scope are passed down as arguments, so nothing has to be restored after a
// container. Job, options, fonts and canvas are held by reference and must outlive the drawer.
class PictureDrawer {
public:
    PictureDrawer(const PictureJob& job, const DrawOptions& options, Fonts& fonts, Canvas& canvas)
        : _job(job), _options(options), _fonts(fonts), _canvas(canvas)
    {
    }

    void drawList(const Value& list, const Affine& m, double opacity, const Scope* scope, const std::string& where,
                  int depth)
    {
        if (!list.IsArray()) {
            fail(where, "\"shapes\" must be a list");
        }
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            // The path grows as the recursion goes down, so a message names the exact shape, for
            // example "t.json: picture 0 (a.png): shapes[1] (group) > shapes[0] (rect)". Later
            // entries are painted over earlier ones.
            drawShape(list[i], m, opacity, scope, where + "shapes[" + std::to_string(i) + "]", depth);
        }
    }

private:
    // Reads translate, rotate, scale and about from a shape or from the "step" of a repeat. Keys
    // left out leave their part of the transform neutral.
    Affine localTransform(const Reader& r, const Value& s) const
    {
        Point about{};
        if (r.find(s, "about")) {
            std::vector<double> a = r.numbers(s, "about", 2);
            about = {a[0], a[1]};
        }
        double sx = 1, sy = 1;
        if (const Value* scale = r.find(s, "scale")) {
            if (scale->IsArray()) {
                std::vector<double> v = r.numbers(s, "scale", 2);
                sx = v[0];
                sy = v[1];
            } else {
                sx = sy = r.toNumber(*scale, "scale");
            }
        }
        double tx = 0, ty = 0;
        if (r.find(s, "translate")) {
            std::vector<double> t = r.numbers(s, "translate", 2);
            tx = t[0];
            ty = t[1];
        }
        const double degrees = r.number(s, "rotate", 0);
        // The chain works on a point from the last entry to the first: "about" is moved to the
        // origin, the point is scaled, rotated, and moved back together with the translation. With
        // about [10, 0] and scale 2, (12, 0) becomes (2, 0), (4, 0) and then (14, 0), while (10,
        // 0) stays where it is.
        return Affine::translation(tx + about.x, ty + about.y)
            .then(Affine::rotation(degrees))
            .then(Affine::scaling(sx, sy))
            .then(Affine::translation(-about.x, -about.y));
    }

    const Value& definition(const Reader& r, const std::string& name) const
    {
        // The definitions pointer is null for a file that is a single picture, so a "use" in such
        // a file ends in the message below.
        if (_job.defs && _job.defs->IsObject()) {
            auto it = _job.defs->FindMember(name.c_str());
            if (it != _job.defs->MemberEnd()) {
                return it->value;
            }
        }
        fail(r.where(), "no definition named \"" + name + "\" in \"defs\"");
    }

    void drawShape(const Value& raw, const Affine& parent, double parentOpacity, const Scope* scope,
                   const std::string& where, int depth)
    {
        if (!raw.IsObject()) {
            fail(where, "a shape must be an object");
        }
        // The picture's own list has depth 0 and containers add one, so 32 levels of nesting are
        // allowed. Without this limit a definition that uses itself would recurse until the stack
        // ran out.
        if (depth > kMaxDepth) {
            fail(where, "groups nested too deeply (a \"use\" of itself?)");
        }
        // A first reader without the type in its path, needed because the type itself has to be
        // read before it can appear in messages.
        Reader bare(scope, where);
        const std::string type = bare.string(raw, "type", nullptr);
        const ShapeKind* kind = nullptr;
        for (const ShapeKind& k : kShapes) {
            if (type == k.type) {
                kind = &k;
            }
        }
        const std::string here = where + " (" + type + ")";
        if (!kind) {
            fail(here, "unknown shape type");
        }
        for (auto it = raw.MemberBegin(); it != raw.MemberEnd(); ++it) {
            const std::string key = it->name.GetString();
            if (!kCommonKeys.count(key) && !kind->keys.count(key)) {
                fail(here, "unknown key \"" + key + "\"");
            }
        }
        // Reads with the outer scope, so a container's own "vars" are visible to its contents but
        // not to its own keys. A repeat cannot take its "count", nor a group its "opacity", from
        // variables it declares itself.
        const Reader r(scope, here);
        const Affine m = parent.then(localTransform(r, raw));
        // Opacities multiply on the way down: a shape of 0.5 in a group of 0.5 is drawn at 0.25.
        // The product is applied to each shape on its own, not to the group as a finished layer,
        // so overlapping shapes in a faded group show through one another.
        const double opacity = parentOpacity * std::clamp(r.number(raw, "opacity", 1.0), 0.0, 1.0);

        // Containers pass their own variables down; "$i" is the copy number in a repeat.
        const Value* ownVars = nullptr;
        auto varsIt = raw.FindMember("vars");
        if (varsIt != raw.MemberEnd()) {
            // Must be written as an object in place; a "$name" string is refused here because the
            // value is not resolved.
            if (!varsIt->value.IsObject()) {
                fail(here, "\"vars\" must be an object");
            }
            ownVars = &varsIt->value;
        }
        // Lives in this stack frame while the contents are drawn, and they are finished before the
        // function returns. With no "vars" it is an empty link that lookups step over.
        const Scope inner{ownVars, scope};
        if (type == "group") {
            auto shapes = raw.FindMember("shapes");
            if (shapes == raw.MemberEnd()) {
                fail(here, "missing \"shapes\"");
            }
            drawList(shapes->value, m, opacity, &inner, here + " > ", depth + 1);
            return;
        }
        if (type == "use") {
            const std::string name = r.string(raw, "name", nullptr);
            const Value& def = definition(r, name);
            const std::string inside = here + " \"" + name + "\" > ";
            // A definition is either a list of shapes or one shape. It is drawn with the scope of
            // the "use", so it sees the variables given there and those around it, and one
            // definition can come out in different colours.
            if (def.IsArray()) {
                drawList(def, m, opacity, &inner, inside, depth + 1);
            } else {
                drawShape(def, m, opacity, &inner, inside + "shape", depth + 1);
            }
            return;
        }
        if (type == "repeat") {
            const double count = r.number(raw, "count");
            // The upper limit also keeps the later conversion to int in range. Zero is allowed and
            // draws nothing, though "step" and the presence of "shapes" are still checked.
            if (count < 0 || count > 1000 || count != std::floor(count)) {
                fail(here, "\"count\" must be a whole number from 0 to 1000");
            }
            Affine step;
            auto stepIt = raw.FindMember("step");
            if (stepIt != raw.MemberEnd()) {
                if (!stepIt->value.IsObject()) {
                    fail(here, "\"step\" must be an object with translate / rotate / scale / about");
                }
                for (auto it = stepIt->value.MemberBegin(); it != stepIt->value.MemberEnd(); ++it) {
                    const std::string key = it->name.GetString();
                    if (key != "translate" && key != "rotate" && key != "scale" && key != "about") {
                        fail(here, "unknown key \"" + key + "\" in \"step\"");
                    }
                }
                // Computed once, before the copies are drawn, so a "$i" inside "step" cannot mean
                // this repeat's copy number.
                step = localTransform(r, stepIt->value);
            }
            auto shapes = raw.FindMember("shapes");
            if (shapes == raw.MemberEnd()) {
                fail(here, "missing \"shapes\"");
            }
            Affine each = m;
            for (int i = 0; i < static_cast<int>(count); ++i) {
                // Each copy gets a small document holding just its number. It has to stay alive
                // until drawList returns, because the scope points into it.
                rapidjson::Document index;
                index.SetObject();
                index.AddMember("i", i, index.GetAllocator());
                // Placed inside the repeat's own scope, so the copy number wins over a variable
                // "i" declared in "vars". In nested repeats "$i" is the number of the innermost
                // one.
                const Scope withIndex{&index, &inner};
                drawList(shapes->value, each, opacity, &withIndex, here + " #" + std::to_string(i) + " > ", depth + 1);
                // The step accumulates: copy 0 is not moved, and with translate [10, 0] copy 3
                // lies 30 units along. It is applied in the coordinates of the copy before, so a
                // step that also rotates bends the row and one that scales shortens or widens the
                // gaps.
                each = each.then(step);
            }
            return;
        }
        drawGeometry(r, raw, type, m, opacity);
    }

    void drawGeometry(const Reader& r, const Value& s, const std::string& type, const Affine& m, double opacity)
    {
        // The tolerance is given in picture pixels, but paths are built in the shape's own units.
        // A shape enlarged 4 times is flattened to 0.1 / 4 = 0.025 units, which comes out as 0.1
        // pixel again.
        const double tol = kTolerance / m.lengthScale();
        Path local;
        if (type == "rect") {
            local = rectPath(r.number(s, "x"), r.number(s, "y"), r.number(s, "w"), r.number(s, "h"),
                             r.number(s, "r", 0), tol);
        } else if (type == "circle") {
            const double radius = r.number(s, "r");
            local = ellipsePath(r.number(s, "cx"), r.number(s, "cy"), radius, radius, tol);
        } else if (type == "ellipse") {
            local = ellipsePath(r.number(s, "cx"), r.number(s, "cy"), r.number(s, "rx"), r.number(s, "ry"), tol);
        } else if (type == "line") {
            local.contours.push_back(
                {{{r.number(s, "x1"), r.number(s, "y1")}, {r.number(s, "x2"), r.number(s, "y2")}}, false});
        } else if (type == "polygon") {
            local.contours.push_back({r.points(s, "points", 3), true});
        } else if (type == "polyline") {
            local.contours.push_back({r.points(s, "points", 2), r.boolean(s, "closed", false)});
        } else if (type == "path") {
            local = parsePathData(r.string(s, "d", nullptr), tol, r.where());
        } else if (type == "arc") {
            const double radius = r.number(s, "r", 0);
            // "r" serves as the default for both radii, so a circular arc needs only that key, and
            // "rx" or "ry" can override one direction.
            const double rx = r.number(s, "rx", radius);
            const double ry = r.number(s, "ry", radius);
            const bool pie = r.boolean(s, "pie", false);
            local = arcPath(r.number(s, "cx"), r.number(s, "cy"), rx, ry, r.number(s, "start"), r.number(s, "end"),
                            pie || r.boolean(s, "closed", false), pie, tol);
        } else if (type == "star") {
            const double outer = r.number(s, "r");
            const double points = r.number(s, "points", 5);
            if (points < 2 || points > 100 || points != std::floor(points)) {
                fail(r.where(), "\"points\" must be a whole number from 2 to 100");
            }
            local = starPath(r.number(s, "cx"), r.number(s, "cy"), outer, r.number(s, "inner", outer * 0.5),
                             static_cast<int>(points), 0);
        } else if (type == "text") {
            local = textPath(r, s, tol);
        }

        const Value* fill = r.find(s, "fill");
        const Value* stroke = r.find(s, "stroke");
        // Only the presence of a key counts, so "fill": "none" passes this check.
        if (!fill && !stroke) {
            fail(r.where(), "draws nothing: give \"fill\" or \"stroke\"");
        }
        const std::string rule = r.string(s, "rule", "nonzero");
        if (rule != "nonzero" && rule != "evenodd") {
            fail(r.where(), "\"rule\" is \"nonzero\" or \"evenodd\"");
        }
        const std::string blendName = r.string(s, "blend", "over");
        if (blendName != "over" && blendName != "erase") {
            fail(r.where(), "\"blend\" is \"over\" or \"erase\"");
        }
        const Blend blend = blendName == "erase" ? Blend::erase : Blend::over;
        // Lets the paint map positions in the picture back to the shape's units, in which gradient
        // points and radii are written. Gradients thus move, turn and scale with the shape.
        const Affine toLocal = m.inverse();

        auto doFill = [&] {
            Paint p = r.paint(*fill, "fill");
            p.toLocal = toLocal;
            _canvas.fill(local.transformed(m), p, rule == "evenodd" ? FillRule::evenOdd : FillRule::nonZero, blend,
                         opacity);
        };
        // Width, join and cap are read here, so their values are checked only when the shape has a
        // stroke.
        auto doStroke = [&] {
            Paint p = r.paint(*stroke, "stroke");
            p.toLocal = toLocal;
            const double width = r.number(s, "width", 1.0);
            if (width < 0) {
                fail(r.where(), "\"width\" must not be negative");
            }
            const std::string joinName = r.string(s, "join", "round");
            const std::string capName = r.string(s, "cap", "round");
            LineJoin join = LineJoin::round;
            if (joinName == "miter") {
                join = LineJoin::miter;
            } else if (joinName == "bevel") {
                join = LineJoin::bevel;
            } else if (joinName != "round") {
                fail(r.where(), "\"join\" is \"round\", \"miter\" or \"bevel\"");
            }
            LineCap cap = LineCap::round;
            if (capName == "butt") {
                cap = LineCap::butt;
            } else if (capName == "square") {
                cap = LineCap::square;
            } else if (capName != "round") {
                fail(r.where(), "\"cap\" is \"round\", \"butt\" or \"square\"");
            }
            // The outline is made in the shape's own units and transformed afterwards, so the
            // stroke scales with the shape: a width of 2 in a group scaled by 3 covers 6 pixels.
            // An uneven scale makes the line thicker in one direction.
            Path outline = strokePath(local, width, join, cap, r.number(s, "miterLimit", 4.0), tol);
            // Non-zero whatever "rule" says: where a stroke crosses itself its outline overlaps,
            // and the even-odd rule would leave holes there.
            _canvas.fill(outline.transformed(m), p, FillRule::nonZero, blend, opacity);
        };
        const bool strokeUnder = r.boolean(s, "strokeUnder", false);
        // A stroke is centred on the path, so drawn on top it covers the fill by half its width.
        // Drawn first, an opaque fill hides the inner half and only the outer half remains.
        if (stroke && strokeUnder) {
            doStroke();
        }
        if (fill) {
            doFill();
        }
        if (stroke && !strokeUnder) {
            doStroke();
        }
    }

    Path textPath(const Reader& r, const Value& s, double tol)
    {
        TextStyle style;
        const std::string font = r.string(s, "font", "");
        if (font.empty()) {
            style.font = _options.defaultFont;
        } else {
            fs::path p(font);
            // A relative font name starts from the folder of the description file, not from the
            // working directory, so a description finds its fonts wherever the tool is run.
            style.font = p.is_absolute() ? font : (fs::path(_job.source).parent_path() / p).string();
        }
        if (r.boolean(s, "bold", false)) {
            style.font = boldSibling(style.font);
        }
        style.size = r.number(s, "size", 16);
        if (!(style.size > 0) || style.size > 2000) {
            fail(r.where(), "\"size\" must be above 0 and at most 2000");
        }
        style.spacing = r.number(s, "spacing", 0);
        const std::string align = r.string(s, "align", "left");
        if (align == "center") {
            style.align = TextAlign::center;
        } else if (align == "right") {
            style.align = TextAlign::right;
        } else if (align != "left") {
            fail(r.where(), "\"align\" is \"left\", \"center\" or \"right\"");
        }
        const std::string valign = r.string(s, "valign", "baseline");
        if (valign == "middle") {
            style.valign = TextVAlign::middle;
        } else if (valign == "top") {
            style.valign = TextVAlign::top;
        } else if (valign == "bottom") {
            style.valign = TextVAlign::bottom;
        } else if (valign != "baseline") {
            fail(r.where(), "\"valign\" is \"baseline\", \"middle\", \"top\" or \"bottom\"");
        }
        // Text may be a number variable ("$count"): numbers print without decimals when whole.
        std::string text;
        const Value* t = r.find(s, "text");
        if (!t) {
            fail(r.where(), "missing \"text\"");
        }
        if (t->IsString()) {
            text.assign(t->GetString(), t->GetStringLength());
        } else if (t->IsNumber()) {
            double v = t->GetDouble();
            std::ostringstream os;
            // The size limit keeps the conversion to long long in range. 3.0 prints as "3" and 2.5
            // as "2.5"; numbers that take the other branch get the stream's default six
            // significant digits.
            if (v == std::floor(v) && std::fabs(v) < 1e15) {
                os << static_cast<long long>(v);
            } else {
                os << v;
            }
            text = os.str();
        } else {
            fail(r.where(), "\"text\" must be a string");
        }
        Path out;
        std::string error;
        if (!_fonts.layout(text, r.number(s, "x"), r.number(s, "y"), style, tol, &out, &error)) {
            fail(r.where(), error);
        }
        return out;
    }

    const PictureJob& _job;
    const DrawOptions& _options;
    Fonts& _fonts;
    Canvas& _canvas;
};

// [SECTION] writing -----------------------------------------------------------------

void pngError(png_structp png, png_const_charp message)
{
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    *text = message;
    png_longjmp(png, 1);
}

// Drops warnings, which libpng would otherwise print to stderr.
void pngWarning(png_structp, png_const_charp) {}

// No automatic object with a destructor lives in this frame: libpng leaves by longjmp.
bool writePngRows(png_structp png, png_infop info, std::FILE* file, const DrawnPicture* picture)
{
    // setjmp returns 0 on the first pass and non-zero when pngError jumps back. The structures and
    // the file still belong to the caller, which releases them in both cases.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture->width), static_cast<png_uint_32>(picture->height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are expected top to bottom with no padding, four bytes a pixel. Working in size_t keeps
    // the row offsets out of int arithmetic.
    const std::size_t stride = static_cast<std::size_t>(picture->width) * 4;
    for (int y = 0; y < picture->height; ++y) {
        png_write_row(png, const_cast<png_bytep>(picture->rgba.data() + stride * static_cast<std::size_t>(y)));
    }
    png_write_end(png, nullptr);
    return true;
}

bool writePng(std::FILE* file, const DrawnPicture& picture, std::string* error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Reached when either structure could not be created; libpng accepts a pointer to a null
        // structure here, so one call serves both cases.
        png_destroy_write_struct(&png, nullptr);
        *error = "out of memory";
        return false;
    }
    bool ok = writePngRows(png, info, file, &picture);
    png_destroy_write_struct(&png, &info);
    return ok;
}

struct JpegError {
    // Has to stay the first member: libjpeg hands back a pointer to this manager, and
    // jpegErrorExit casts it to the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default handler, which ends the process. The text is formatted before the
// jump, while the error details are still in place, and it lands in JpegError, which belongs to
// writeJpeg and so survives the jump.
[[noreturn]] void jpegErrorExit(j_common_ptr info)
{
    auto* e = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->jump, 1);
}

// The row buffer is passed in as a plain pointer because longjmp skips this frame: a vector
// created here would not be destroyed properly. It must hold width * 3 bytes.
bool writeJpegRows(jpeg_compress_struct* info, JpegError* error, std::FILE* file, const DrawnPicture* picture,
                   std::uint8_t* row)
{
    if (setjmp(error->jump)) {
        return false;
    }
    jpeg_stdio_dest(info, file);
    info->image_width = static_cast<JDIMENSION>(picture->width);
    info->image_height = static_cast<JDIMENSION>(picture->height);
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, and has to come before jpeg_set_quality, since it
    // resets the quality to the library's default.
    jpeg_set_defaults(info);
    jpeg_set_quality(info, picture->jpegQuality, TRUE);
    jpeg_start_compress(info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what moves the loop on and selects the
    // source row.
    while (info->next_scanline < info->image_height) {
        const std::uint8_t* src = picture->rgba.data() + static_cast<std::size_t>(info->next_scanline) * picture->width * 4;
        for (int x = 0; x < picture->width; ++x) {
            const unsigned a = src[x * 4 + 3];
            for (int c = 0; c < 3; ++c) {
                // JPEG has no alpha: what is transparent shows white.
                row[x * 3 + c] = static_cast<std::uint8_t>((src[x * 4 + c] * a + 255 * (255 - a) + 127) / 255);
            }
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(info, rows, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

bool writeJpeg(std::FILE* file, const DrawnPicture& picture, std::string* error)
{
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.width) * 3);
    jpeg_compress_struct info;
    JpegError jpegError;
    // Must be set before jpeg_create_compress, which already reports its errors through it. The
    // call fills in the default handlers, so the exit handler is replaced only afterwards.
    info.err = jpeg_std_error(&jpegError.manager);
    jpegError.manager.error_exit = jpegErrorExit;
    jpeg_create_compress(&info);
    bool ok = writeJpegRows(&info, &jpegError, file, &picture, row.data());
    if (!ok) {
        *error = jpegError.message;
    }
    jpeg_destroy_compress(&info);
    return ok;
}

} // namespace

// [SECTION] loading -----------------------------------------------------------------

bool DescriptionSet::load(const std::string& file, std::string* error)
{
    std::string text;
    if (!lark::tools::readWholeFile(file, &text)) {
        *error = file + ": cannot read";
        return false;
    }
    return loadText(text, file, error);
}

// Adds a file's pictures entirely or not at all: jobs are gathered in a local list and appended
// once the last one has passed. Only the outer structure and the "out" names are checked here;
// shapes, sizes and colours are checked when the picture is drawn.
bool DescriptionSet::loadText(const std::string& text, const std::string& name, std::string* error)
{
    // Held on the heap because the jobs point into it. Moving the unique_ptr into _documents later
    // leaves the document at the same address, so those pointers stay valid as long as the set
    // keeps it.
    auto doc = std::make_unique<rapidjson::Document>();
    if (!lark::tools::parseJson(text, name, doc.get(), error)) {
        return false;
    }
    const Value* pictures = nullptr;
    const Value* vars = nullptr;
    const Value* defs = nullptr;
    // An "out" at the top makes the whole object the picture. Its "vars" are then read as the
    // picture's own, there are no file variables, and "defs" is refused as an unknown picture key
    // when it is drawn.
    if (doc->IsObject() && doc->HasMember("out")) {
        pictures = doc.get(); // a file of one picture
    } else if (doc->IsObject()) {
        for (auto it = doc->MemberBegin(); it != doc->MemberEnd(); ++it) {
            const std::string key = it->name.GetString();
            if (key != "pictures" && key != "vars" && key != "defs" && key != "comment") {
                *error = name + ": unknown key \"" + key + "\" (expected \"pictures\", \"vars\", \"defs\")";
                return false;
            }
        }
        auto p = doc->FindMember("pictures");
        if (p == doc->MemberEnd() || !p->value.IsArray()) {
            *error = name + ": expected a picture (with \"out\") or an object with \"pictures\": [...]";
            return false;
        }
        pictures = &p->value;
        auto v = doc->FindMember("vars");
        if (v != doc->MemberEnd()) {
            if (!v->value.IsObject()) {
                *error = name + ": \"vars\" must be an object";
                return false;
            }
            vars = &v->value;
        }
        auto d = doc->FindMember("defs");
        if (d != doc->MemberEnd()) {
            if (!d->value.IsObject()) {
                *error = name + ": \"defs\" must be an object";
                return false;
            }
            defs = &d->value;
        }
    } else {
        *error = name + ": expected a picture (with \"out\") or an object with \"pictures\": [...]";
        return false;
    }

    std::vector<PictureJob> found;
    auto addPicture = [&](const Value& picture, int index) {
        const std::string where = name + ": picture " + std::to_string(index);
        if (!picture.IsObject()) {
            *error = where + ": must be an object";
            return false;
        }
        // Read without resolving variables, so the name has to be written out in the file.
        auto out = picture.FindMember("out");
        if (out == picture.MemberEnd() || !out->value.IsString()) {
            *error = where + ": missing \"out\"";
            return false;
        }
        const std::string outName = out->value.GetString();
        if (!validOutName(outName)) {
            *error = where + ": \"out\" must be a relative name inside the pack ending in .png, .jpg or .jpeg: " +
                     outName;
            return false;
        }
        // The index counts from 0, so messages speak of "picture 0" for the first one. The
        // variables and definitions are shared by pointer among the file's pictures.
        found.push_back({name, outName, index, &picture, vars, defs});
        return true;
    };
    if (pictures->IsArray()) {
        for (rapidjson::SizeType i = 0; i < pictures->Size(); ++i) {
            if (!addPicture((*pictures)[i], static_cast<int>(i))) {
                return false;
            }
        }
    } else if (!addPicture(*pictures, 0)) {
        return false;
    }
    // The document is stored before the jobs that point into it, and both happen only after the
    // last check, so a refused file leaves neither behind.
    _documents.push_back(std::move(doc));
    _jobs.insert(_jobs.end(), found.begin(), found.end());
    return true;
}

// [SECTION] drawing and writing -----------------------------------------------------

bool drawPicture(const PictureJob& job, const DrawOptions& options, Fonts& fonts, DrawnPicture* result,
                 std::string* error)
{
    const std::string where = job.source + ": picture " + std::to_string(job.index) + " (" + job.out + ")";
    try {
        const Value& picture = *job.picture;
        const Scope fileScope{job.fileVars, nullptr};
        const Value* ownVars = nullptr;
        auto v = picture.FindMember("vars");
        if (v != picture.MemberEnd()) {
            if (!v->value.IsObject()) {
                fail(where, "\"vars\" must be an object");
            }
            ownVars = &v->value;
        }
        // The picture's variables come first and the file's after them, so a picture can override
        // a shared value such as a colour without touching the others.
        const Scope scope{ownVars, &fileScope};
        const Reader r(&scope, where);
        static const std::set<std::string> keys = {"out", "size", "width", "height", "background",
                                                   "vars", "shapes", "quality", "comment"};
        for (auto it = picture.MemberBegin(); it != picture.MemberEnd(); ++it) {
            if (!keys.count(it->name.GetString())) {
                fail(where, std::string("unknown key \"") + it->name.GetString() + "\"");
            }
        }
        double width = 0, height = 0;
        // "size" takes precedence; when it is present, "width" and "height" are accepted but not
        // read.
        if (r.find(picture, "size")) {
            std::vector<double> size = r.numbers(picture, "size", 2);
            width = size[0];
            height = size[1];
        } else {
            width = r.number(picture, "width");
            height = r.number(picture, "height");
        }
        // Checked before the canvas is created, so a mistyped size cannot ask for a huge buffer.
        // Requiring whole numbers makes the conversion to int exact.
        if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || width != std::floor(width) ||
            height != std::floor(height)) {
            fail(where, "width and height must be whole numbers from 1 to " + std::to_string(kMaxSide));
        }
        const double quality = r.number(picture, "quality", 90);
        if (quality < 1 || quality > 100) {
            fail(where, "\"quality\" runs from 1 to 100");
        }
        Canvas canvas(static_cast<int>(width), static_cast<int>(height));
        if (const Value* background = r.find(picture, "background")) {
            canvas.clear(r.color(*background, "background"));
        }
        auto shapes = picture.FindMember("shapes");
        if (shapes == picture.MemberEnd()) {
            fail(where, "missing \"shapes\"");
        }
        PictureDrawer drawer(job, options, fonts, canvas);
        drawer.drawList(shapes->value, Affine(), 1.0, &scope, where + ": ", 0);
        result->width = canvas.width();
        result->height = canvas.height();
        // A fraction is cut off, so 90.5 becomes 90. The value has an effect only if the picture
        // is written as JPEG.
        result->jpegQuality = static_cast<int>(quality);
        result->rgba = canvas.toRgba8();
        return true;
    } catch (const DescriptionError& e) {
        *error = e.what();
        return false;
    }
}

// Writes to "<path>.tmp" and renames it when complete. A failure while encoding thus leaves an
// existing picture as it was, and nobody reading the target finds it half written. The format
// follows the extension of the path.
bool writePicture(const std::string& path, const DrawnPicture& picture, std::string* error)
{
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            *error = path + ": cannot create the folder: " + ec.message();
            return false;
        }
    }
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        *error = path + ": cannot write: " + std::strerror(errno);
        return false;
    }
    std::string why;
    bool ok = isJpegName(path) ? writeJpeg(file, picture, &why) : writePng(file, picture, &why);
    // The file is closed whether or not encoding worked. Buffered data may be written only now, so
    // a full disk can first show up here; the error is taken up only if there was none before,
    // which keeps the encoder's own message.
    if (std::fclose(file) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    if (ok) {
        fs::rename(temporary, target, ec);
        if (ec) {
            why = ec.message();
            ok = false;
        }
    }
    if (!ok) {
        // Clears away the temporary file. The result is not looked at, so the message still gives
        // the reason the writing failed.
        fs::remove(temporary, ec);
        *error = path + ": cannot write: " + why;
    }
    return ok;
}

} // namespace lark::assetgen
