// The pixman back end of the renderer: maps node quads to target pixels, picks the
// cheapest exact compositing path for each picture, and keeps the clip stack on the
// target. Node trees are walked by Node::visit; this file only draws what it is handed.
#include "engine/render/Renderer.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/Assert.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace lark {

namespace {

// [SECTION] geometry in double precision ---------------------------------------------
// Float transforms from the scene graph are widened once so that inverting a thin
// or far-off quad does not lose the half pixel that decides snapping.
struct Affine {
    // Maps a point as x' = a·x + c·y + tx and y' = b·x + d·y + ty. The defaults are the identity,
    // so code that only scales and shifts, such as the texture mapping in drawImage, can leave b
    // and c unset.
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine from(const AffineTransform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }

    void apply(double x, double y, double& ox, double& oy) const
    {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
    // this ∘ inner
    Affine concat(const Affine& n) const
    {
        // The argument is applied to a point first and this transform second. A chain such as
        // target.concat(world).concat(node) therefore reads right to left, and swapping two links
        // changes the result.
        return {a * n.a + c * n.b, b * n.a + d * n.b, a * n.c + c * n.d,
                b * n.c + d * n.d, a * n.tx + c * n.ty + tx, b * n.tx + d * n.ty + ty};
    }
    double det() const { return a * d - b * c; }
    Affine inverse() const { return invertAffine(*this); }
    bool isFinite() const
    {
        // NaN compares false with everything, so a test like |det| < 1e-12 would let it through.
        // Callers check this first for that reason.
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
               std::isfinite(ty);
    }
};

// A coefficient of 0.99995 counts as 1; over a picture 1000 pixels wide that moves the far edge by
// 0.05 pixel.
constexpr double kUnitEpsilon = 1e-4;     // how close a coefficient must be to −1, 0 or 1
constexpr double kAxisEpsilon = 1e-6;     // a shear below this is no rotation
constexpr double kMaxFixed = 30000.0;     // pixman's 16.16 coefficients end at 32767

// Half-way cases go up, the same way for every edge, so abutting quads never overlap
// or leave a gap.
double roundHalfUp(double v)
{
    // Differs from std::round below zero, which goes away from it: −2.5 gives −2 here and −3
    // there. With std::round an edge would snap differently on either side of the origin.
    return std::floor(v + 0.5);
}

int clampToInt(double v, int lo, int hi)
{
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined. The cast itself truncates, so callers round, floor or ceil first.
    if (!(v > lo)) { // also catches NaN
        return lo;
    }
    if (v > hi) {
        return hi;
    }
    return static_cast<int>(v);
}

bool isUnitOrZero(double v, double& snapped)
{
    const double r = std::round(v);
    // 0.99995 snaps to 1, while 2.0 is whole but fails the second test. NaN passes both
    // comparisons, so the matrix has to be known finite beforehand, as drawImage ensures.
    if (std::fabs(v - r) > kUnitEpsilon || std::fabs(r) > 1.0) {
        return false;
    }
    snapped = r;
    return true;
}

// A linear part made only of ±1 and 0, one per row and column: unscaled mirrors and
// quarter turns, which nearest sampling reproduces exactly.
bool snapToSignedPermutation(Affine& m)
{
    Affine s = m;
    if (!isUnitOrZero(m.a, s.a) || !isUnitOrZero(m.b, s.b) || !isUnitOrZero(m.c, s.c) || !isUnitOrZero(m.d, s.d)) {
        return false;
    }
    // The values are whole by now, so exact comparison is sound. The two sums demand one non-zero
    // entry in each pair, and the determinant rejects pairs that point the same way: a = 1, c = 1
    // with b = d = 0 passes both sums but flattens the picture to a line.
    if (std::fabs(s.a) + std::fabs(s.b) != 1.0 || std::fabs(s.c) + std::fabs(s.d) != 1.0 || s.det() == 0.0) {
        return false;
    }
    // The translation goes to whole pixels too, for example 10.4 to 10, so that texels land on
    // pixels one to one. The caller's matrix is replaced only at the end; after a false answer it
    // still holds the unsnapped values.
    s.tx = roundHalfUp(m.tx);
    s.ty = roundHalfUp(m.ty);
    m = s;
    return true;
}

bool isAxisAligned(const Affine& m)
{
    // The second half accepts quarter turns, where x and y swap places. Scaling is allowed in both
    // halves, unlike in snapToSignedPermutation.
    return (std::fabs(m.b) < kAxisEpsilon && std::fabs(m.c) < kAxisEpsilon) ||
           (std::fabs(m.a) < kAxisEpsilon && std::fabs(m.d) < kAxisEpsilon);
}

struct Bounds {
    double minX, minY, maxX, maxY;
};

// Box around the image of the rectangle (0, 0)–(w, h). All four corners are tried because a
// mirror, a turn or the flip of the y axis can make any of them the extreme one.
Bounds quadBounds(const Affine& m, double w, double h)
{
    const double xs[4] = {0, w, 0, w};
    const double ys[4] = {0, 0, h, h};
    Bounds b{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
             std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (int i = 0; i < 4; ++i) {
        double x, y;
        m.apply(xs[i], ys[i], x, y);
        b.minX = std::min(b.minX, x);
        b.minY = std::min(b.minY, y);
        b.maxX = std::max(b.maxX, x);
        b.maxY = std::max(b.maxY, y);
    }
    return b;
}

pixman_color_t premultipliedColor(Color4B c)
{
    auto mul = [&](std::uint8_t v) {
        // Rounds to the nearest 8-bit value first and widens afterwards, so a solid fill matches
        // the words premultipliedPixel makes. 200 at alpha 128 gives (25600 + 127) / 255 = 100,
        // then 100 · 257 = 25700; 255 widens to exactly 65535.
        const unsigned p = (unsigned(v) * c.a + 127) / 255;
        return static_cast<std::uint16_t>(p * 257);
    };
    return {mul(c.r), mul(c.g), mul(c.b), static_cast<std::uint16_t>(c.a * 257)};
}

// Widens the channels without premultiplying them. It serves for masks, where the channels are
// factors and not a colour to be shown.
pixman_color_t grey(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    return {static_cast<std::uint16_t>(r * 257), static_cast<std::uint16_t>(g * 257),
            static_cast<std::uint16_t>(b * 257), static_cast<std::uint16_t>(a * 257)};
}

// One word of the target's a8r8g8b8 format, alpha in the top byte. Red 255 at alpha 128 becomes
// 0x80800000.
std::uint32_t premultipliedPixel(Color4B c)
{
    const unsigned r = (unsigned(c.r) * c.a + 127) / 255;
    const unsigned g = (unsigned(c.g) * c.a + 127) / 255;
    const unsigned b = (unsigned(c.b) * c.a + 127) / 255;
    return (std::uint32_t(c.a) << 24) | (r << 16) | (g << 8) | b;
}

Color4B unpremultiply(std::uint32_t p)
{
    const unsigned a = p >> 24;
    // Without alpha no colour can be recovered, and the division below would be by zero.
    if (a == 0) {
        return Color4B(0, 0, 0, 0);
    }
    // Divides with rounding and caps at 255, so a channel larger than its alpha cannot wrap in the
    // cast. The trip through premultiplied form loses precision: 200 at alpha 128 is stored as 100
    // and comes back as (25500 + 64) / 128 = 199.
    auto un = [a](unsigned v) { return static_cast<std::uint8_t>(std::min(255u, (v * 255 + a / 2) / a)); };
    return Color4B(un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), static_cast<std::uint8_t>(a));
}

pixman_point_fixed_t toFixedPoint(double x, double y)
{
    return {pixman_double_to_fixed(x), pixman_double_to_fixed(y)};
}

// Sutherland–Hodgman against one axis-aligned half-plane.
struct Pt {
    double x, y;
};

// Keeps the part of the polygon on one side of the line x = limit (axis 0) or y = limit (axis 1).
// Points on the line count as inside. The vertices stay in perimeter order, so the result can be
// fed to the next cut, and a polygon wholly outside comes back empty.
std::vector<Pt> clipPolygon(const std::vector<Pt>& in, int axis, double limit, bool keepBelow)
{
    std::vector<Pt> out;
    if (in.empty()) {
        return out;
    }
    auto coord = [axis](const Pt& p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](const Pt& p) { return keepBelow ? coord(p) <= limit : coord(p) >= limit; };
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Pt& cur = in[i];
        // The first vertex is paired with the last one, which closes the outline. Adding the size
        // before subtracting 1 keeps the unsigned index from wrapping at i = 0.
        const Pt& prev = in[(i + in.size() - 1) % in.size()];
        const bool curIn = inside(cur);
        const bool prevIn = inside(prev);
        if (curIn != prevIn) {
            // One end is inside and the other outside, so their coordinates differ and the divisor
            // is not zero. From x = −10 to x = 30 with the limit at 0, t is 10 / 40 = 0.25. The
            // crossing goes out before the current vertex to keep the order.
            const double t = (limit - coord(prev)) / (coord(cur) - coord(prev));
            out.push_back({prev.x + (cur.x - prev.x) * t, prev.y + (cur.y - prev.y) * t});
        }
        if (curIn) {
            out.push_back(cur);
        }
    }
    return out;
}

} // namespace

// [SECTION] target ---------------------------------------------------------------------

Renderer::Renderer(int widthPx, int heightPx, float pixelScale)
    : _width(widthPx), _height(heightPx), _pixelScale(pixelScale)
{
    LARK_ASSERT(widthPx > 0 && heightPx > 0, "renderer target must have a size");
    LARK_ASSERT(pixelScale > 0.0f, "pixel scale must be positive");
    // Where the asserts above do not stop the program, a bad size still yields a target of at
    // least one pixel. The negated scale test below also catches NaN.
    _width = std::max(1, _width);
    _height = std::max(1, _height);
    if (!(_pixelScale > 0.0f)) {
        _pixelScale = 1.0f;
    }
    _pixels.assign(std::size_t(_width) * std::size_t(_height), 0u);
    // The pixman image draws straight into _pixels and does not own that memory. The vector
    // therefore has to be filled before this call and must not be resized while _target lives. The
    // stride is in bytes here.
    _target = pixman_image_create_bits(PIXMAN_a8r8g8b8, _width, _height, _pixels.data(), _width * 4);
}

Renderer::~Renderer()
{
    if (_target != nullptr) {
        // Drops only pixman's wrapper; the pixels themselves go with the vector.
        pixman_image_unref(_target);
    }
}

BlendMode blendModeForFactors(int source, int destination)
{
    constexpr int kOne = 1;
    constexpr int kSrcAlpha = 770;
    // Only destination 1 with source 770 or 1 is additive. Every other pair is drawn as Normal
    // rather than refused.
    return destination == kOne && (source == kSrcAlpha || source == kOne) ? BlendMode::Additive : BlendMode::Normal;
}

// Turns the y axis over, as world y grows upwards and target rows run down. With height 100, scale
// 2 and origin (10, 20), world point (10, 20) lands at (0, 100), the bottom edge, and (10, 70) at
// (0, 0), the top.
AffineTransform Renderer::getWorldToTarget() const
{
    AffineTransform t;
    t.a = _pixelScale;
    t.d = -_pixelScale;
    t.tx = -_worldOrigin.x * _pixelScale;
    t.ty = float(_height) + _worldOrigin.y * _pixelScale;
    return t;
}

// Fills the whole target whatever clip is pushed, since the words are written directly. A
// postponed clear is dropped first; left pending, it would wipe this colour at the next draw.
void Renderer::clear(Color4B color)
{
    _clearPending = false;
    fillTarget(premultipliedPixel(color));
}

void Renderer::fillTarget(std::uint32_t premultiplied)
{
    // pixman_fill takes its stride in 32-bit words, not bytes, and answers false when it has no
    // routine for the job; the plain loop then does the same work.
    if (!pixman_fill(_pixels.data(), _width, 32, 0, 0, _width, _height, premultiplied)) {
        std::fill(_pixels.begin(), _pixels.end(), premultiplied);
    }
}

// Carries out the clear that renderScene postponed. A drawing path has to call it after its last
// early return and before its first write: a write made earlier would be erased by the late fill.
// Pass `covers` only when every pixel of the box gets an opaque colour.
void Renderer::prepareTarget(const PixelBox& box, bool covers)
{
    if (!_clearPending) {
        return;
    }
    _clearPending = false;
    if (covers && box.x0 == 0 && box.y0 == 0 && box.x1 == _width && box.y1 == _height) {
        return; // every pixel is about to be written whole: the clear would be lost
    }
    fillTarget(_pendingClear);
}

void Renderer::renderScene(Node* root, Color4B background)
{
    // With the shortcuts on, the background is only noted here and painted by the first draw that
    // needs it. A full-screen opaque picture drawn first thus saves one pass over all pixels.
    if (_opaqueShortcuts) {
        _pendingClear = premultipliedPixel(background);
        _clearPending = true;
    } else {
        clear(background);
    }
    if (root != nullptr) {
        root->visit(*this, AffineTransform::identity(), Color4B(255, 255, 255, 255));
    }
    // Nothing drawn, or nothing but empty pictures.
    if (_clearPending) {
        _clearPending = false;
        fillTarget(_pendingClear);
    }
}

// Draws one subtree as if its ancestors had been visited, without drawing them and without
// clearing the target. Transform, colour and opacity are what it takes from them; the node's own
// are left to its visit.
void Renderer::renderNode(Node* node)
{
    if (node == nullptr) {
        return;
    }
    std::vector<const Node*> ancestors;
    for (const Node* p = node->getParent(); p != nullptr; p = p->getParent()) {
        ancestors.push_back(p);
    }
    // Top-down, in the same order and with the same rounding as Node::visit, so the
    // result matches the screen pixel for pixel.
    AffineTransform toWorld = AffineTransform::identity();
    Color4B displayed(255, 255, 255, 255);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        const Node* p = *it;
        toWorld = toWorld.concat(p->getNodeToParentTransform());
        const Color3B& own = p->getColor();
        // The integer division truncates: an own value of 200 under an inherited 128 gives 25600 /
        // 255 = 100. Rounding here instead would make the result drift from a normal visit.
        displayed = Color4B(static_cast<std::uint8_t>(own.r * displayed.r / 255),
                            static_cast<std::uint8_t>(own.g * displayed.g / 255),
                            static_cast<std::uint8_t>(own.b * displayed.b / 255),
                            static_cast<std::uint8_t>(p->getOpacity() * displayed.a / 255));
    }
    node->visit(*this, toWorld, displayed);
}

Image* Renderer::newImage() const
{
    return newImage(0, 0, _width, _height);
}

Image* Renderer::newImage(int x, int y, int w, int h) const
{
    // The rectangle is cut to the target first, so the loops below need no bounds checks and the
    // image may be smaller than asked for.
    const PixelRect clip = clipPixelRect(x, y, w, h, _width, _height);
    if (clip.isEmpty()) {
        return nullptr;
    }
    const int x0 = clip.x0, y0 = clip.y0, x1 = clip.x1, y1 = clip.y1;
    auto* image = new Image();
    if (!image->initWithSize(x1 - x0, y1 - y0)) {
        image->release();
        return nullptr;
    }
    std::uint8_t* out = image->getData();
    // The image is exactly as wide as the cut rectangle, so `out` simply runs on from row to row,
    // while `in` is found anew for each row of the wider target.
    for (int row = y0; row < y1; ++row) {
        const std::uint32_t* in = _pixels.data() + std::size_t(row) * std::size_t(_width);
        for (int col = x0; col < x1; ++col) {
            const Color4B c = unpremultiply(in[col]);
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
            out += 4;
        }
    }
    return image;
}

Color4B Renderer::getPixelColor(int x, int y) const
{
    // Outside the target the answer is transparent black, which cannot be told from a fully
    // transparent pixel inside it.
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return Color4B(0, 0, 0, 0);
    }
    return unpremultiply(_pixels[std::size_t(y) * std::size_t(_width) + std::size_t(x)]);
}

// [SECTION] clip -------------------------------------------------------------------------

Renderer::PixelBox Renderer::clipBox() const
{
    // Each stacked box is already cut to the ones below it, so the top entry alone is the clip in
    // force.
    return _clips.empty() ? PixelBox{0, 0, _width, _height} : _clips.back();
}

void Renderer::pushClip(const Rect& worldRect)
{
    // The rectangle's corner is moved into the transform because quadBounds measures from (0, 0).
    // The edges are rounded as in fillRect, so a clip and a fill of the same untransformed world
    // rectangle end on the same pixels.
    const Bounds b = quadBounds(Affine::from(getWorldToTarget()).concat(Affine{1, 0, 0, 1, worldRect.getMinX(),
                                                                              worldRect.getMinY()}),
                                worldRect.size.width, worldRect.size.height);
    const PixelBox below = clipBox();
    PixelBox box;
    box.x0 = std::max(below.x0, clampToInt(roundHalfUp(b.minX), 0, _width));
    box.y0 = std::max(below.y0, clampToInt(roundHalfUp(b.minY), 0, _height));
    box.x1 = std::min(below.x1, clampToInt(roundHalfUp(b.maxX), 0, _width));
    box.y1 = std::min(below.y1, clampToInt(roundHalfUp(b.maxY), 0, _height));
    // Two disjoint clips leave crossed edges, such as x from 80 to 50, which would reach
    // clampToInt as a reversed range. The empty box is still pushed so that each popClip matches
    // its own pushClip.
    if (box.isEmpty()) {
        box = PixelBox{}; // nothing passes
    }
    _clips.push_back(box);
    applyClip();
}

void Renderer::popClip()
{
    LARK_ASSERT(!_clips.empty(), "popClip without pushClip");
    if (_clips.empty()) {
        return;
    }
    _clips.pop_back();
    applyClip();
}

void Renderer::applyClip()
{
    if (_clips.empty()) {
        // A null region lifts the clip from the pixman image altogether.
        pixman_image_set_clip_region32(_target, nullptr);
        return;
    }
    const PixelBox& box = _clips.back();
    pixman_region32_t region;
    // The sizes are unsigned, so a negative difference would turn into a huge one without the max.
    // pixman copies the region when it is set, which is why the local one can be freed right
    // after.
    pixman_region32_init_rect(&region, box.x0, box.y0, unsigned(std::max(0, box.x1 - box.x0)),
                              unsigned(std::max(0, box.y1 - box.y0)));
    pixman_image_set_clip_region32(_target, &region);
    pixman_region32_fini(&region);
}

// [SECTION] pictures -----------------------------------------------------------------------

void Renderer::drawTexture(const Texture2D& texture, const AffineTransform& nodeToWorld, Size size,
                           Color4B displayed, bool flipX, bool flipY)
{
    pixman_image_t* image = texture.getPixmanImage();
    if (image == nullptr) {
        return;
    }
    drawImage(image, texture.getPixelsWide(), texture.getPixelsHigh(), nodeToWorld, size, displayed, flipX, flipY,
              &texture, 0);
}

void Renderer::drawTextureRect(const Texture2D& texture, const Rect& sourcePx, const AffineTransform& nodeToWorld,
                               Size size, Color4B displayed, bool flipX, bool flipY)
{
    pixman_image_t* image = texture.getPixmanImage();
    if (image == nullptr) {
        return;
    }
    const int tw = texture.getPixelsWide();
    const int th = texture.getPixelsHigh();
    // Source rows count from the top, as in the texture's memory. A rectangle reaching past the
    // texture is cut, but `size` is not reduced with it: what remains is stretched over the same
    // area.
    const int x0 = clampToInt(roundHalfUp(sourcePx.getMinX()), 0, tw);
    const int y0 = clampToInt(roundHalfUp(sourcePx.getMinY()), 0, th);
    const int x1 = clampToInt(roundHalfUp(sourcePx.getMaxX()), 0, tw);
    const int y1 = clampToInt(roundHalfUp(sourcePx.getMaxY()), 0, th);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    if (x0 == 0 && y0 == 0 && x1 == tw && y1 == th) {
        drawImage(image, tw, th, nodeToWorld, size, displayed, flipX, flipY, &texture, 0);
        return;
    }
    // A view onto the sub-rectangle: bilinear filtering and edge padding then stop at
    // its border instead of bleeding in the neighbouring frames of a sheet.
    const int stride = pixman_image_get_stride(image);
    // The stride is in bytes and the pointer steps in words. In a sheet with a stride of 1024, a
    // frame at (64, 32) starts 32 · 256 + 64 = 8256 words in. The view keeps the sheet's stride
    // and copies nothing, so it is valid only while the texture's pixels are.
    std::uint32_t* bits = pixman_image_get_data(image) + std::size_t(y0) * std::size_t(stride / 4) + std::size_t(x0);
    pixman_image_t* sub = pixman_image_create_bits(PIXMAN_a8r8g8b8, x1 - x0, y1 - y0, bits, stride);
    if (sub == nullptr) {
        return;
    }
    // Row opacity is recorded for the texture's rows, hence y0 as the offset. A row with a
    // transparent pixel outside this frame counts as not opaque; that only costs the shortcut and
    // does not change the pixels.
    drawImage(sub, x1 - x0, y1 - y0, nodeToWorld, size, displayed, flipX, flipY, &texture, y0);
    pixman_image_unref(sub);
}

void Renderer::drawImage(pixman_image_t* source, int sourceW, int sourceH, const AffineTransform& nodeToWorld,
                         Size size, Color4B displayed, bool flipX, bool flipY, const Texture2D* texture,
                         int rowOffset)
{
    if (displayed.a == 0 || sourceW <= 0 || sourceH <= 0) {
        return;
    }
    // Texture pixels (rows down) -> node space (y up) -> world -> target pixels.
    Affine toNode;
    // For a 100 × 40 picture shown at 50 × 20, a is 0.5, d is −0.5 and ty is 20: row 0 sits at y =
    // 20, the top, and row 40 at y = 0. With flipY, d is 0.5 and ty is 0, which puts row 0 at the
    // bottom.
    toNode.a = double(size.width) / sourceW * (flipX ? -1.0 : 1.0);
    toNode.tx = flipX ? double(size.width) : 0.0;
    toNode.d = double(size.height) / sourceH * (flipY ? 1.0 : -1.0);
    toNode.ty = flipY ? 0.0 : double(size.height);
    Affine m = Affine::from(getWorldToTarget()).concat(Affine::from(nodeToWorld)).concat(toNode);
    if (!m.isFinite() || std::fabs(m.det()) < 1e-12) {
        return; // degenerate: a zero scale or size draws nothing
    }

    // Changes m in place when it succeeds, so it has to run before the bounds and the inverse are
    // taken; both must describe the snapped picture.
    const bool exact = snapToSignedPermutation(m);
    const bool axisAligned = exact || isAxisAligned(m);
    const Bounds b = quadBounds(m, sourceW, sourceH);
    const PixelBox clip = clipBox();
    PixelBox box;
    if (axisAligned) {
        // Edges fall on pixel centres' decision: a pixel belongs to the quad when its
        // centre does, as for fillRect.
        box = {clampToInt(roundHalfUp(b.minX), clip.x0, clip.x1), clampToInt(roundHalfUp(b.minY), clip.y0, clip.y1),
               clampToInt(roundHalfUp(b.maxX), clip.x0, clip.x1), clampToInt(roundHalfUp(b.maxY), clip.y0, clip.y1)};
    } else {
        // A turned quad covers pixels partly, so its box grows outwards to take them in. Clamping
        // to the clip also limits the work and the scratch copy to what can show.
        box = {clampToInt(std::floor(b.minX), clip.x0, clip.x1), clampToInt(std::floor(b.minY), clip.y0, clip.y1),
               clampToInt(std::ceil(b.maxX), clip.x0, clip.x1), clampToInt(std::ceil(b.maxY), clip.y0, clip.y1)};
    }
    if (box.isEmpty()) {
        return;
    }
    const int w = box.x1 - box.x0;
    const int h = box.y1 - box.y0;

    const bool identity = exact && m.a == 1.0 && m.d == 1.0;
    int srcX = 0;
    int srcY = 0;
    bool transformed = false;
    if (identity) {
        // Fast path: a plain offset blit, no transform, no filter.
        pixman_image_set_transform(source, nullptr);
        pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
        // After snapping tx is whole, and a non-empty box means the picture touches the target, so
        // the cast loses nothing. With tx = −5 and the box starting at column 0, reading starts at
        // source column 5.
        srcX = box.x0 - static_cast<int>(m.tx);
        srcY = box.y0 - static_cast<int>(m.ty);
    } else {
        // pixman maps destination pixel centres back into the source. The box origin is
        // folded into the inverse so its translation stays near the picture's size and
        // fits 16.16 fixed point even for far-off quads.
        Affine inv = m.inverse().concat(Affine{1, 0, 0, 1, double(box.x0), double(box.y0)});
        if (std::fabs(inv.a) > kMaxFixed || std::fabs(inv.b) > kMaxFixed || std::fabs(inv.c) > kMaxFixed ||
            std::fabs(inv.d) > kMaxFixed || std::fabs(inv.tx) > kMaxFixed || std::fabs(inv.ty) > kMaxFixed) {
            return; // shrunk far below a pixel
        }
        pixman_transform_t xf;
        // pixman's matrix is indexed by row and then column, so c belongs in [0][1] and b in
        // [1][0]. Swapping them would turn rotated pictures the wrong way.
        xf.matrix[0][0] = pixman_double_to_fixed(inv.a);
        xf.matrix[0][1] = pixman_double_to_fixed(inv.c);
        xf.matrix[0][2] = pixman_double_to_fixed(inv.tx);
        xf.matrix[1][0] = pixman_double_to_fixed(inv.b);
        xf.matrix[1][1] = pixman_double_to_fixed(inv.d);
        xf.matrix[1][2] = pixman_double_to_fixed(inv.ty);
        xf.matrix[2][0] = 0;
        xf.matrix[2][1] = 0;
        xf.matrix[2][2] = pixman_fixed_1;
        pixman_image_set_transform(source, &xf);
        pixman_image_set_filter(source, exact ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // Axis-aligned quads end exactly at the box, so padding keeps their edges crisp;
        // rotated ones fade into transparency past the picture's border.
        pixman_image_set_repeat(source, axisAligned ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
        transformed = true;
    }

    // Source rows [first, end) all opaque, as the texture measured them at upload.
    const auto rowsOpaque = [&](int first, int end) {
        if (!_opaqueShortcuts || texture == nullptr) {
            return false;
        }
        if (texture->isOpaque()) {
            return true;
        }
        for (int y = first; y < end; ++y) {
            if (!texture->isRowOpaque(rowOffset + y)) {
                return false;
            }
        }
        return true;
    };
    const bool untinted = displayed.r == 255 && displayed.g == 255 && displayed.b == 255;

    const bool additive = _blendMode == BlendMode::Additive;
    if (identity && untinted && displayed.a == 255 && !additive) {
        // Opaque rows are copied, the others laid over: the same pixels, since over an
        // opaque source the target does not show through.
        const bool allOpaque = rowsOpaque(srcY, srcY + h);
        // One translucent row is enough to need the background underneath, so the clear may be
        // skipped only when all visible rows are opaque.
        prepareTarget(box, allOpaque);
        if (allOpaque || texture == nullptr || !_opaqueShortcuts) {
            pixman_image_composite32(allOpaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, source, nullptr, _target, srcX, srcY,
                                     0, 0, box.x0, box.y0, w, h);
        } else {
            // Groups neighbouring rows of the same kind into one call each. A picture with 10
            // translucent rows, 80 opaque and 10 translucent takes three calls. `start` counts
            // rows of the box; srcY makes it a picture row and rowOffset a texture row.
            int start = 0;
            while (start < h) {
                const bool opaque = texture->isRowOpaque(rowOffset + srcY + start);
                int end = start + 1;
                while (end < h && texture->isRowOpaque(rowOffset + srcY + end) == opaque) {
                    ++end;
                }
                pixman_image_composite32(opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, source, nullptr, _target, srcX,
                                         srcY + start, 0, 0, box.x0, box.y0 + start, w, end - start);
                start = end;
            }
        }
        return;
    }

    // An opaque picture at full opacity, unturned, writes every pixel of its box with
    // an opaque colour (nearest and padded bilinear samples of opaque pixels are opaque).
    const bool opaqueCover = !additive && axisAligned && displayed.a == 255 && rowsOpaque(0, sourceH);
    const pixman_op_t op = additive ? PIXMAN_OP_ADD : opaqueCover ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    prepareTarget(box, opaqueCover);
    pixman_image_t* opacityMask = nullptr;
    if (displayed.a < 255) {
        const pixman_color_t alpha = grey(0, 0, 0, displayed.a);
        // Only the alpha of this mask is used. It scales the premultiplied colour and alpha
        // together, which keeps the source premultiplied.
        opacityMask = pixman_image_create_solid_fill(&alpha);
    }
    // The inverse already contains the box origin, so adding the offset again would shift the
    // picture twice.
    const int destSrcX = transformed ? 0 : srcX;
    const int destSrcY = transformed ? 0 : srcY;
    if (untinted) {
        pixman_image_composite32(op, source, opacityMask, _target, destSrcX, destSrcY, 0, 0, box.x0, box.y0, w, h);
    } else {
        // Tint: copy the footprint multiplied channel by channel (a component-alpha
        // mask leaves alpha alone), then lay the copy over the target.
        _scratch.resize(std::size_t(w) * std::size_t(h));
        // Wraps _scratch without copying, so the vector must not be resized until this image is
        // released. Its old contents do no harm: the SRC pass below writes all w × h pixels.
        pixman_image_t* scratch = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, _scratch.data(), w * 4);
        const pixman_color_t tint = grey(displayed.r, displayed.g, displayed.b, 255);
        pixman_image_t* tintMask = pixman_image_create_solid_fill(&tint);
        pixman_image_set_component_alpha(tintMask, true);
        pixman_image_composite32(PIXMAN_OP_SRC, source, tintMask, scratch, destSrcX, destSrcY, 0, 0, 0, 0, w, h);
        // The copy starts at the box's corner, so it is read from (0, 0) without any transform.
        // Blend mode and opacity are applied only in this step.
        pixman_image_composite32(op, scratch, opacityMask, _target, 0, 0, 0, 0, box.x0, box.y0, w, h);
        pixman_image_unref(tintMask);
        pixman_image_unref(scratch);
    }
    if (opacityMask != nullptr) {
        pixman_image_unref(opacityMask);
    }
    if (transformed) {
        // The picture is shared; leave it as other users expect to find it.
        pixman_image_set_transform(source, nullptr);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
        pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
}

// [SECTION] solid rectangles -----------------------------------------------------------------

void Renderer::fillRect(const AffineTransform& nodeToWorld, const Rect& rect, Color4B color)
{
    if (color.a == 0) {
        return;
    }
    const Affine m = Affine::from(getWorldToTarget())
                         .concat(Affine::from(nodeToWorld))
                         .concat(Affine{1, 0, 0, 1, rect.getMinX(), rect.getMinY()});
    const double rw = rect.size.width;
    const double rh = rect.size.height;
    // The product is the quad's area in target pixels; its absolute value lets mirrored quads
    // pass. The finite checks come first because NaN would slip through the comparison.
    if (!m.isFinite() || !std::isfinite(rw) || !std::isfinite(rh) || std::fabs(m.det() * rw * rh) < 1e-12) {
        return;
    }
    const PixelBox clip = clipBox();
    const pixman_color_t fill = premultipliedColor(color);
    const bool additive = _blendMode == BlendMode::Additive;
    const bool opaque = color.a == 255 && _opaqueShortcuts && !additive;
    const pixman_op_t op = additive ? PIXMAN_OP_ADD : opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    pixman_image_t* solid = pixman_image_create_solid_fill(&fill);

    if (isAxisAligned(m)) {
        // A rectangle from x = 10.4 to 20.5 fills columns 10 to 20, and a neighbour starting at
        // 20.5 begins at column 21, so the two meet without overlap.
        const Bounds b = quadBounds(m, rw, rh);
        const PixelBox box{clampToInt(roundHalfUp(b.minX), clip.x0, clip.x1),
                           clampToInt(roundHalfUp(b.minY), clip.y0, clip.y1),
                           clampToInt(roundHalfUp(b.maxX), clip.x0, clip.x1),
                           clampToInt(roundHalfUp(b.maxY), clip.y0, clip.y1)};
        if (!box.isEmpty()) {
            prepareTarget(box, opaque);
            pixman_image_composite32(op, solid, nullptr, _target, 0, 0, 0, 0, box.x0, box.y0, box.x1 - box.x0,
                                     box.y1 - box.y0);
        }
        pixman_image_unref(solid);
        return;
    }

    // Rotated: cut the quad to the clip first so the coverage mask stays the size of
    // what can show and every coordinate fits fixed point.
    std::vector<Pt> poly(4);
    // The corners go round the outline, unlike the order in quadBounds, because both clipPolygon
    // and the triangle fan rely on perimeter order.
    m.apply(0, 0, poly[0].x, poly[0].y);
    m.apply(rw, 0, poly[1].x, poly[1].y);
    m.apply(rw, rh, poly[2].x, poly[2].y);
    m.apply(0, rh, poly[3].x, poly[3].y);
    poly = clipPolygon(poly, 0, clip.x0, false);
    poly = clipPolygon(poly, 0, clip.x1, true);
    poly = clipPolygon(poly, 1, clip.y0, false);
    poly = clipPolygon(poly, 1, clip.y1, true);
    // Fewer than three points remain when the quad lies outside the clip; nothing is drawn then,
    // and a postponed clear stays pending.
    if (poly.size() >= 3) {
        double minX = poly[0].x, maxX = poly[0].x, minY = poly[0].y, maxY = poly[0].y;
        for (const Pt& p : poly) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        const int x0 = clampToInt(std::floor(minX), clip.x0, clip.x1);
        const int y0 = clampToInt(std::floor(minY), clip.y0, clip.y1);
        const int x1 = clampToInt(std::ceil(maxX), clip.x0, clip.x1);
        const int y1 = clampToInt(std::ceil(maxY), clip.y0, clip.y1);
        if (x1 > x0 && y1 > y0) {
            // Edge pixels are covered only in part, so the background has to be in place even
            // under an opaque colour.
            prepareTarget(PixelBox{x0, y0, x1, y1}, false);
            // Given no memory, pixman allocates the mask itself and zeroes it, so coverage starts
            // from nothing.
            pixman_image_t* coverage = pixman_image_create_bits(PIXMAN_a8, x1 - x0, y1 - y0, nullptr, 0);
            std::vector<pixman_triangle_t> tris;
            // Fans out from the first vertex, which is valid because a convex quad cut by straight
            // lines stays convex. A quad with one corner cut off has 5 vertices and gives 3
            // triangles. Coordinates are taken relative to the mask's corner.
            for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
                tris.push_back({toFixedPoint(poly[0].x - x0, poly[0].y - y0),
                                toFixedPoint(poly[i].x - x0, poly[i].y - y0),
                                toFixedPoint(poly[i + 1].x - x0, poly[i + 1].y - y0)});
            }
            pixman_add_triangles(coverage, 0, 0, int(tris.size()), tris.data());
            // Uses OVER even for an opaque colour, so that partly covered edge pixels blend with
            // what lies beneath.
            pixman_image_composite32(additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, solid, coverage, _target, 0, 0, 0,
                                     0, x0, y0, x1 - x0, y1 - y0);
            pixman_image_unref(coverage);
        }
    }
    pixman_image_unref(solid);
}

} // namespace lark
