// Reading layout files: JSON parsed without recursion (a hostile file cannot blow the
// stack), then one pass that builds nodes kind by kind and applies the common fields,
// and one that turns the timeline's tracks into keyframes. Every field is checked for
// its type; a wrong one keeps the node's default.
#include "engine/layout/LayoutLoader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/layout/ParticlePlaceholder.h"
#include "engine/layout/Timeline.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Panel.h"
#include "engine/nodes/Sprite.h"

namespace lark {

namespace {

using Value = rapidjson::Value;

// Turns layout text into a node tree or a timeline, two separate loads that each parse the text
// afresh. The file entry points read the text and hand it to the string ones; parseLayout then
// checks the outer shape, and only a document it accepts reaches Builder::build or buildTimeline.
// Both of these read fields through Builder's readers, which log a wrong value and leave the
// caller's variable as it was. The one state that outlives a load is the particle factory, which
// has to be set before a layout with particles is built.
constexpr const char* kFormatName = "lark-layout";
constexpr int kFormatVersion = 1;
// The iterative flag keeps the parser's own depth off the call stack. Comments and trailing commas
// are accepted on top of plain JSON, and a string with broken encoding fails the whole parse
// instead of reaching a node.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseCommentsFlag |
                                 rapidjson::kParseTrailingCommasFlag | rapidjson::kParseValidateEncodingFlag;

LayoutLoader::ParticleFactory& particleFactory()
{
    // Built on first use, so setParticleFactory works even when it is called during static
    // initialisation elsewhere. Until then the function is empty, which makeParticle tests before
    // calling it.
    static LayoutLoader::ParticleFactory factory;
    return factory;
}

// [SECTION] field readers ----------------------------------------------------------------

bool toFloat(const Value& v, float& out)
{
    // Whole numbers pass as well, since IsNumber covers every JSON number and GetDouble converts
    // them.
    if (!v.IsNumber()) {
        return false;
    }
    const double d = v.GetDouble();
    // Checked while still a double, because casting a value outside float's range is undefined.
    // 1e39 is a valid double but is refused here, float ending near 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool toInt(const Value& v, int& out)
{
    // Holds only for integers that fit in 32 bits. 3000000000 falls through to the double test
    // below and is refused there by the upper limit.
    if (v.IsInt()) {
        out = v.GetInt();
        return true;
    }
    // 3.0 is a whole number too; 3.5 is not.
    if (v.IsNumber()) {
        const double d = v.GetDouble();
        // The range is tested before the cast, as converting an out-of-range double to int is
        // undefined.
        if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(d);
            return true;
        }
    }
    return false;
}

bool toPair(const Value& v, float& x, float& y)
{
    // x is written before y is checked, so [3, "a"] returns false with x already 3. Callers must
    // pass scratch variables or drop the result on failure.
    return v.IsArray() && v.Size() == 2 && toFloat(v[0], x) && toFloat(v[1], y);
}

// Reads two hex digits starting at `at`. It does no bounds check, so the caller must already know
// that at + 2 lies within the text. "1f" gives 1, then 1 << 4 | 15 = 31. `out` is left alone when
// a digit is bad.
bool hexByte(std::string_view text, std::size_t at, std::uint8_t& out)
{
    unsigned value = 0;
    for (std::size_t i = at; i < at + 2; ++i) {
        const char c = text[i];
        value <<= 4;
        if (c >= '0' && c <= '9') {
            value |= static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value |= static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            value |= static_cast<unsigned>(c - 'A' + 10);
        } else {
            return false;
        }
    }
    out = static_cast<std::uint8_t>(value);
    return true;
}

// [r, g, b] or [r, g, b, a] with whole numbers 0..255, or "#rrggbb" / "#rrggbbaa".
bool toColor(const Value& v, Color4B& out, bool allowAlpha)
{
    // Parsed into a local so that a colour that fails halfway never reaches `out`. Alpha starts at
    // 255, which is what the three-part forms end up with.
    Color4B c(255, 255, 255, 255);
    if (v.IsString()) {
        const std::string_view text(v.GetString(), v.GetStringLength());
        const bool withAlpha = text.size() == 9;
        // The length test also guards the hexByte calls below: 7 characters cover offsets 1, 3 and
        // 5, and 9 cover offset 7 too. Where alpha is not allowed, the 9-character form is refused
        // outright, not cut short.
        if ((text.size() != 7 && !(allowAlpha && withAlpha)) || text[0] != '#') {
            return false;
        }
        if (!hexByte(text, 1, c.r) || !hexByte(text, 3, c.g) || !hexByte(text, 5, c.b) ||
            (withAlpha && !hexByte(text, 7, c.a))) {
            return false;
        }
        out = c;
        return true;
    }
    if (!v.IsArray() || (v.Size() != 3 && !(allowAlpha && v.Size() == 4))) {
        return false;
    }
    // Element i of the array goes to the i-th part. The size check above limits v to three or four
    // elements, so the index stays inside this table.
    std::uint8_t* parts[] = {&c.r, &c.g, &c.b, &c.a};
    for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
        int part = 0;
        // toInt also takes 255.0, but 256, -1 and 0.5 are refused. The range must be checked
        // before the cast to a byte, which would wrap 256 round to 0.
        if (!toInt(v[i], part) || part < 0 || part > 255) {
            return false;
        }
        *parts[i] = static_cast<std::uint8_t>(part);
    }
    out = c;
    return true;
}

// [SECTION] node builder -------------------------------------------------------------------

enum class Kind { Node, Sprite, Text, Panel, Particle, Unknown };

// These tables only decide which fields checkFields warns about; the reading is done elsewhere by
// key. A new field needs an entry here as well as its reader, or it works but is logged as
// unknown.
constexpr std::string_view kCommonFields[] = {"kind",     "name",    "tag",     "position", "anchor",
                                              "size",     "scale",   "rotation", "visible", "opacity",
                                              "color",    "depth",   "children"};
constexpr std::string_view kSpriteFields[] = {"picture", "flipX", "flipY"};
constexpr std::string_view kTextFields[] = {"text", "fontSize", "font", "align", "maxWidth"};
constexpr std::string_view kPanelFields[] = {"background", "clip"};
constexpr std::string_view kParticleFields[] = {"plist"};

std::span<const std::string_view> kindFields(Kind kind)
{
    switch (kind) {
    case Kind::Sprite:
        return kSpriteFields;
    case Kind::Text:
        return kTextFields;
    case Kind::Panel:
        return kPanelFields;
    case Kind::Particle:
        return kParticleFields;
    default:
        // A plain node and an unknown kind have no fields of their own, so just the common ones
        // pass without a warning.
        return {};
    }
}

bool contains(std::span<const std::string_view> list, std::string_view name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Builds one node tree and carries the source name for its log lines. The timeline code borrows it
// for its readers and warn, without building any nodes.
class Builder {
public:
    explicit Builder(const std::string& source) : _source(source) {}

    void warn(const std::string& where, const std::string& text) const
    {
        log("Layout " + _source + ": " + where + ": " + text);
    }

    // Makes the node, applies its fields, then calls itself for each child. Null means this node
    // and everything below it is left out, while its siblings are still built. `where` is the path
    // of names used in log lines, such as root/menu/?, with ? for a child that has no name.
    Node* build(const Value& v, int depth, const std::string& where)
    {
        if (!v.IsObject()) {
            warn(where, "a node must be an object; left out");
            return nullptr;
        }
        // Stays "Node" when the field is missing or not a string, so such an object becomes a
        // plain node.
        std::string kindName = "Node";
        readString(v, "kind", where, kindName);
        const Kind kind = kindOf(kindName);
        if (kind == Kind::Unknown) {
            warn(where, "unknown kind \"" + kindName + "\"; made a plain node");
        }
        checkFields(v, kind, where);

        Node* node = nullptr;
        Size statedSize;
        // Read before the node exists because makeSprite needs it. As it is read for every kind, a
        // malformed size is logged even on a text, which does not use it.
        const bool hasSize = readPair(v, "size", where, statedSize.width, statedSize.height);
        switch (kind) {
        case Kind::Sprite:
            node = makeSprite(v, where, statedSize);
            break;
        case Kind::Text:
            node = makeText(v, where);
            break;
        case Kind::Panel:
            node = makePanel(v, where);
            break;
        case Kind::Particle:
            node = makeParticle(v, where);
            break;
        case Kind::Node:
        case Kind::Unknown:
            node = Node::create();
            break;
        }
        if (!node) {
            return nullptr;
        }
        // A sprite's picture brings its own size; the stated one only stands in for a
        // missing picture (makeSprite). A label's size is its text's.
        if (hasSize && kind != Kind::Text && kind != Kind::Sprite) {
            // Negative sides are raised to zero: [-5, 20] becomes 0 by 20.
            node->setContentSize(Size(std::max(0.0f, statedSize.width), std::max(0.0f, statedSize.height)));
        }
        applyCommon(v, *node, where);

        const auto children = v.FindMember("children");
        if (children == v.MemberEnd()) {
            return node;
        }
        if (!children->value.IsArray()) {
            warn(where, "\"children\" must be an array; ignored");
            return node;
        }
        // The root has depth 0 and children get depth + 1, so the deepest node built has depth
        // kMaxDepth - 1, giving kMaxDepth levels in all. This cap is what bounds the recursion
        // here, since the iterative parser accepts any nesting. The node at the limit is kept; its
        // children are not built.
        if (depth + 1 >= LayoutLoader::kMaxDepth) {
            // One log line per builder, however many branches reach the limit.
            if (!_depthWarned) {
                _depthWarned = true;
                warn(where, "nodes nested deeper than " + std::to_string(LayoutLoader::kMaxDepth) +
                                " levels are left out");
            }
            return node;
        }
        for (const Value& childValue : children->value.GetArray()) {
            // The name is looked up here only for the log path. A name of the wrong type is passed
            // over quietly, because applyCommon reports it when the child itself is built.
            std::string childName;
            if (childValue.IsObject()) {
                const auto name = childValue.FindMember("name");
                if (name != childValue.MemberEnd() && name->value.IsString()) {
                    childName = name->value.GetString();
                }
            }
            Node* child = build(childValue, depth + 1, where + "/" + (childName.empty() ? "?" : childName));
            // A null child, such as an array element that is not an object, is skipped and the
            // remaining ones keep their file order.
            if (child) {
                node->addChild(child);
            }
        }
        return node;
    }

    // The pattern shared by all the readers: a missing field returns false silently, a wrong type
    // returns false with a warning, and `out` changes only on success. That lets a caller preset a
    // default and ignore the result.
    bool readString(const Value& v, const char* key, const std::string& where, std::string& out) const
    {
        const auto found = v.FindMember(key);
        if (found == v.MemberEnd()) {
            return false;
        }
        if (!found->value.IsString()) {
            warn(where, std::string("\"") + key + "\" must be a string; ignored");
            return false;
        }
        // Copied with its length, so the text no longer depends on the parsed document and a zero
        // character inside it does not cut it short.
        out.assign(found->value.GetString(), found->value.GetStringLength());
        return true;
    }

    bool readFloat(const Value& v, const char* key, const std::string& where, float& out) const
    {
        const auto found = v.FindMember(key);
        if (found == v.MemberEnd()) {
            return false;
        }
        if (!toFloat(found->value, out)) {
            warn(where, std::string("\"") + key + "\" must be a number; ignored");
            return false;
        }
        return true;
    }

    bool readInt(const Value& v, const char* key, const std::string& where, int& out) const
    {
        const auto found = v.FindMember(key);
        if (found == v.MemberEnd()) {
            return false;
        }
        if (!toInt(found->value, out)) {
            warn(where, std::string("\"") + key + "\" must be a whole number; ignored");
            return false;
        }
        return true;
    }

    bool readBool(const Value& v, const char* key, const std::string& where, bool& out) const
    {
        const auto found = v.FindMember(key);
        if (found == v.MemberEnd()) {
            return false;
        }
        if (!found->value.IsBool()) {
            warn(where, std::string("\"") + key + "\" must be true or false; ignored");
            return false;
        }
        out = found->value.GetBool();
        return true;
    }

    bool readPair(const Value& v, const char* key, const std::string& where, float& x, float& y) const
    {
        const auto found = v.FindMember(key);
        if (found == v.MemberEnd()) {
            return false;
        }
        // Scratch values, because toPair may fill x and then fail on y. Without them a bad pair
        // would leave the caller's x changed.
        float px = 0.0f;
        float py = 0.0f;
        if (!toPair(found->value, px, py)) {
            warn(where, std::string("\"") + key + "\" must be [x, y]; ignored");
            return false;
        }
        x = px;
        y = py;
        return true;
    }

    bool readColor(const Value& v, const char* key, const std::string& where, Color4B& out, bool allowAlpha) const
    {
        const auto found = v.FindMember(key);
        if (found == v.MemberEnd()) {
            return false;
        }
        if (!toColor(found->value, out, allowAlpha)) {
            warn(where, std::string("\"") + key + "\" must be " +
                            (allowAlpha ? "[r, g, b(, a)] or \"#rrggbb(aa)\"" : "[r, g, b] or \"#rrggbb\"") +
                            " with parts 0..255; ignored");
            return false;
        }
        return true;
    }

private:
    static Kind kindOf(const std::string& name)
    {
        if (name == "Node") {
            return Kind::Node;
        }
        if (name == "Sprite") {
            return Kind::Sprite;
        }
        if (name == "Text") {
            return Kind::Text;
        }
        if (name == "Panel") {
            return Kind::Panel;
        }
        if (name == "Particle") {
            return Kind::Particle;
        }
        return Kind::Unknown;
    }

    void checkFields(const Value& v, Kind kind, const std::string& where) const
    {
        // Runs before any field is read and only logs; an unknown field never stops the node. The
        // kind matters: flipX passes on a sprite but is reported on a panel.
        for (const auto& member : v.GetObject()) {
            const std::string_view name(member.name.GetString(), member.name.GetStringLength());
            if (!contains(kCommonFields, name) && !contains(kindFields(kind), name)) {
                warn(where, "unknown field \"" + std::string(name) + "\"; ignored");
            }
        }
    }

    Node* makeSprite(const Value& v, const std::string& where, const Size& statedSize) const
    {
        std::string picture;
        Sprite* sprite = nullptr;
        // A missing, mistyped or empty picture goes straight to the empty sprite below without a
        // word about a missing file.
        if (readString(v, "picture", where, picture) && !picture.empty()) {
            // Tested first so that the log can name the cause, a missing file or a folder,
            // together with the node's path.
            if (!FileUtils::getInstance().isFileExist(picture)) {
                const bool folder = FileUtils::getInstance().isFolderNotFile(picture);
                warn(where, "picture \"" + picture + (folder ? "\" is a folder, not a file" : "\" not found") +
                                "; the sprite stays empty");
            } else {
                sprite = Sprite::create(picture); // an undecodable picture is logged by the cache
            }
        }
        // Reached when there was no picture to load, when the file was not found, and when
        // Sprite::create returned null for it.
        if (!sprite) {
            sprite = Sprite::create();
            if (!sprite) {
                return nullptr;
            }
            // The game still finds, places and hit-tests the node at the size it was drawn.
            sprite->setFileName(picture);
            sprite->setContentSize(Size(std::max(0.0f, statedSize.width), std::max(0.0f, statedSize.height)));
        }
        // One variable serves both flips: each setter is called only when its own read succeeded,
        // so a leftover value from flipX is never applied to flipY.
        bool flip = false;
        if (readBool(v, "flipX", where, flip)) {
            sprite->setFlippedX(flip);
        }
        if (readBool(v, "flipY", where, flip)) {
            sprite->setFlippedY(flip);
        }
        return sprite;
    }

    Node* makeText(const Value& v, const std::string& where) const
    {
        Label* label = Label::create();
        if (!label) {
            return nullptr;
        }
        std::string font;
        if (readString(v, "font", where, font)) {
            label->setFontPath(font);
        }
        float fontSize = Label::kDefaultFontSize;
        if (readFloat(v, "fontSize", where, fontSize)) {
            // Both ends are allowed. A size outside the range is dropped, not clamped, so 2000
            // leaves the label at the size it was created with.
            if (fontSize >= 1.0f && fontSize <= 1000.0f) {
                label->setFontSize(fontSize);
            } else {
                warn(where, "\"fontSize\" must lie in 1..1000; ignored");
            }
        }
        float maxWidth = 0.0f;
        if (readFloat(v, "maxWidth", where, maxWidth)) {
            label->setMaxLineWidth(maxWidth);
        }
        std::string align;
        if (readString(v, "align", where, align)) {
            if (align == "left") {
                label->setAlignment(TextAlignment::Left);
            } else if (align == "center") {
                label->setAlignment(TextAlignment::Center);
            } else if (align == "right") {
                label->setAlignment(TextAlignment::Right);
            } else {
                warn(where, "\"align\" must be \"left\", \"center\" or \"right\"; ignored");
            }
        }
        std::string text;
        // The result is ignored on purpose: with no usable text the label is given an empty string
        // and the node is still made.
        readString(v, "text", where, text);
        label->setString(text);
        return label;
    }

    Node* makePanel(const Value& v, const std::string& where) const
    {
        Panel* panel = Panel::create();
        if (!panel) {
            return nullptr;
        }
        // Applied only when the field is present and valid; otherwise the panel keeps whatever
        // background it was created with. This is the one colour field that accepts an alpha part.
        Color4B background;
        if (readColor(v, "background", where, background, true)) {
            panel->setBackgroundColor(background);
        }
        bool clip = false;
        if (readBool(v, "clip", where, clip)) {
            panel->setClippingEnabled(clip);
        }
        return panel;
    }

    Node* makeParticle(const Value& v, const std::string& where) const
    {
        std::string plist;
        readString(v, "plist", where, plist);
        const LayoutLoader::ParticleFactory& factory = particleFactory();
        // An unset factory or an empty plist leads to the placeholder without a warning. Only a
        // factory that was called and returned null is logged.
        if (factory && !plist.empty()) {
            if (Node* system = factory(plist)) {
                return system;
            }
            warn(where, "particles \"" + plist + "\" could not be made; a placeholder stands in");
        }
        // The placeholder takes the node's place in the tree, so name, position and children from
        // the layout still apply to it.
        return ParticlePlaceholder::create(plist);
    }

    // Called after the node is made and sized and before its children are built. Each setter runs
    // only for a field that is present and valid, so the initial values of the locals here never
    // reach the node.
    void applyCommon(const Value& v, Node& node, const std::string& where) const
    {
        std::string name;
        if (readString(v, "name", where, name)) {
            node.setName(name);
        }
        int tag = 0;
        if (readInt(v, "tag", where, tag)) {
            node.setTag(tag);
        }
        // Shared by anchor and position. That works because readPair leaves it alone on failure
        // and each setter is guarded by its own read.
        Vec2 pair;
        if (readPair(v, "anchor", where, pair.x, pair.y)) {
            node.setAnchorPoint(pair);
        }
        if (readPair(v, "position", where, pair.x, pair.y)) {
            node.setPosition(pair);
        }
        // Looked up by hand because two shapes are valid: readFloat would log a warning for [2, 3]
        // before the pair could be tried. A single number scales both axes alike.
        const auto scale = v.FindMember("scale");
        if (scale != v.MemberEnd()) {
            float sx = 1.0f;
            float sy = 1.0f;
            if (toFloat(scale->value, sx)) {
                node.setScale(sx);
            } else if (toPair(scale->value, sx, sy)) {
                node.setScale(sx, sy);
            } else {
                warn(where, "\"scale\" must be a number or [x, y]; ignored");
            }
        }
        float rotation = 0.0f;
        if (readFloat(v, "rotation", where, rotation)) {
            node.setRotation(rotation);
        }
        bool visible = true;
        if (readBool(v, "visible", where, visible)) {
            node.setVisible(visible);
        }
        int opacity = 255;
        if (readInt(v, "opacity", where, opacity)) {
            // Must be checked before the cast, as 256 would wrap to 0 and turn the node fully
            // transparent.
            if (opacity >= 0 && opacity <= 255) {
                node.setOpacity(static_cast<std::uint8_t>(opacity));
            } else {
                warn(where, "\"opacity\" must lie in 0..255; ignored");
            }
        }
        Color4B color;
        // Alpha is refused here, so "#rrggbbaa" makes the whole colour invalid and it is ignored.
        // Opacity has its own field above.
        if (readColor(v, "color", where, color, false)) {
            node.setColor(color.rgb());
        }
        int depth = 0;
        if (readInt(v, "depth", where, depth)) {
            node.setLocalZOrder(depth);
        }
    }

    std::string _source;
    bool _depthWarned = false;
};

// [SECTION] timeline builder -----------------------------------------------------------------

struct PropertyName {
    const char* name;
    TimelineProperty property;
};

constexpr PropertyName kProperties[] = {
    {"position", TimelineProperty::Position}, {"scale", TimelineProperty::Scale},
    {"rotation", TimelineProperty::Rotation}, {"opacity", TimelineProperty::Opacity},
    {"visible", TimelineProperty::Visible}};

// Stores each property in the key's two floats: pairs use x and y, single values use x alone. On
// false the key may be partly written, for instance an opacity of 300 is already in key.x, so the
// caller must discard it.
bool toKeyValue(const Value& v, TimelineProperty property, TimelineKey& key)
{
    switch (property) {
    case TimelineProperty::Position:
        return toPair(v, key.x, key.y);
    case TimelineProperty::Scale:
        if (toFloat(v, key.x)) {
            // One number stands for both axes, so 2 is stored just like [2, 2].
            key.y = key.x;
            return true;
        }
        return toPair(v, key.x, key.y);
    case TimelineProperty::Rotation:
        return toFloat(v, key.x);
    case TimelineProperty::Opacity:
        return toFloat(v, key.x) && key.x >= 0.0f && key.x <= 255.0f;
    case TimelineProperty::Visible:
        if (!v.IsBool()) {
            return false;
        }
        // Booleans become 1 or 0 because a key holds only numbers.
        key.x = v.GetBool() ? 1.0f : 0.0f;
        return true;
    }
    return false;
}

Timeline* buildTimeline(const Value& doc, const Builder& builder)
{
    std::vector<TimelineTrack> tracks;
    // -1 stands for "no usable duration stated" and is handed on to Timeline::create as it is. It
    // differs from the 0 passed below when there is no timeline at all.
    int duration = -1;
    const auto found = doc.FindMember("timeline");
    if (found == doc.MemberEnd()) {
        return Timeline::create(std::move(tracks), 0);
    }
    const Value& timeline = found->value;
    if (!timeline.IsObject()) {
        builder.warn("timeline", "must be an object; the timeline is empty");
        return Timeline::create(std::move(tracks), 0);
    }
    for (const auto& member : timeline.GetObject()) {
        const std::string_view name(member.name.GetString(), member.name.GetStringLength());
        if (name != "duration" && name != "tracks") {
            builder.warn("timeline", "unknown field \"" + std::string(name) + "\"; ignored");
        }
    }
    // The sign is looked at only after a successful read, so the -1 preset does not set off the
    // warning. A stated -5 is logged and put back to -1, while 0 is accepted.
    if (builder.readInt(timeline, "duration", "timeline", duration) && duration < 0) {
        builder.warn("timeline", "\"duration\" must not be negative; ignored");
        duration = -1;
    }
    const auto trackList = timeline.FindMember("tracks");
    if (trackList != timeline.MemberEnd() && !trackList->value.IsArray()) {
        builder.warn("timeline", "\"tracks\" must be an array; ignored");
    } else if (trackList != timeline.MemberEnd()) {
        int index = 0;
        for (const Value& entry : trackList->value.GetArray()) {
            // The index goes up before any check, so the numbers in the log match positions in the
            // file even after entries have been left out. The first track is 0.
            const std::string where = "timeline track " + std::to_string(index++);
            if (!entry.IsObject()) {
                builder.warn(where, "must be an object; left out");
                continue;
            }
            std::string target;
            const auto targetField = entry.FindMember("target");
            if (targetField == entry.MemberEnd() || !targetField->value.IsString()) {
                builder.warn(where, "needs a \"target\" name path; left out");
                continue;
            }
            target = targetField->value.GetString();
            // One entry can animate several properties of its target: each property field becomes
            // a track of its own. An entry with "position" and "rotation" yields two tracks with
            // the same target.
            for (const auto& member : entry.GetObject()) {
                const std::string_view field(member.name.GetString(), member.name.GetStringLength());
                if (field == "target") {
                    continue;
                }
                const PropertyName* property = nullptr;
                // Compares against the table of property names, with exact case. `property` stays
                // null when nothing matches, and the field is then reported and skipped.
                for (const PropertyName& candidate : kProperties) {
                    if (field == candidate.name) {
                        property = &candidate;
                    }
                }
                if (!property) {
                    builder.warn(where, "unknown field \"" + std::string(field) + "\"; ignored");
                    continue;
                }
                if (!member.value.IsArray()) {
                    builder.warn(where, "\"" + std::string(field) + "\" must be an array of keys; ignored");
                    continue;
                }
                TimelineTrack track;
                track.target = target;
                track.property = property->property;
                for (const Value& keyValue : member.value.GetArray()) {
                    // A fresh key for each element, so nothing from a rejected one can leak into
                    // the next.
                    TimelineKey key;
                    // The order matters: operator[] may only be used once the element is known to
                    // be an object that has the member, as RapidJSON asserts otherwise. The short
                    // circuit guarantees that.
                    const bool ok = keyValue.IsObject() && keyValue.HasMember("frame") && keyValue.HasMember("value") &&
                                    toInt(keyValue["frame"], key.frame) && key.frame >= 0 &&
                                    toKeyValue(keyValue["value"], track.property, key);
                    if (!ok) {
                        builder.warn(where, "a \"" + std::string(field) +
                                                "\" key needs {\"frame\": whole number >= 0, \"value\": ...} of the "
                                                "right type; left out");
                        continue;
                    }
                    // Keys are added in file order, with no sorting and no check for two keys on
                    // the same frame.
                    track.keys.push_back(key);
                }
                // Added even when every key was left out, so a track can arrive at
                // Timeline::create with an empty key list.
                tracks.push_back(std::move(track));
            }
        }
    }
    return Timeline::create(std::move(tracks), duration);
}

// [SECTION] documents --------------------------------------------------------------------------

// Parses and checks the outer shape; false (after one log line) when it is no layout.
bool parseLayout(const std::string& text, const std::string& source, rapidjson::Document& doc, bool checkTop)
{
    // Text that could not be read and came back empty also ends up here.
    if (text.empty()) {
        log("Layout " + source + ": the file is empty");
        return false;
    }
    doc.Parse<kParseFlags>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        logf("Layout %s: not JSON (%s at byte %zu)", source.c_str(), rapidjson::GetParseError_En(doc.GetParseError()),
             doc.GetErrorOffset());
        return false;
    }
    if (!doc.IsObject()) {
        log("Layout " + source + ": the top level must be an object");
        return false;
    }
    const auto format = doc.FindMember("format");
    // The field is optional: a file without it is accepted, but one that names another format is
    // refused.
    if (format != doc.MemberEnd() && (!format->value.IsString() || std::string_view(format->value.GetString()) !=
                                                                       std::string_view(kFormatName))) {
        log("Layout " + source + ": \"format\" is not \"" + kFormatName + "\"");
        return false;
    }
    const auto version = doc.FindMember("version");
    int versionNumber = kFormatVersion;
    // Never a reason to refuse the file: the load logs it and carries on. Checked only for the
    // node load, so reading both parts of a file logs it once.
    if (checkTop && version != doc.MemberEnd() &&
        (!toInt(version->value, versionNumber) || versionNumber > kFormatVersion)) {
        log("Layout " + source + ": \"version\" is newer than this reader; reading what it knows");
    }
    const auto root = doc.FindMember("root");
    // Required by the timeline load as well, although that load does not use the node tree. It
    // also lets createNodeFromString use doc["root"] without a further check.
    if (root == doc.MemberEnd() || !root->value.IsObject()) {
        log("Layout " + source + ": needs a \"root\" node object");
        return false;
    }
    // Node and timeline loads read the same file; only the node load reports the rest.
    for (const auto& member : doc.GetObject()) {
        const std::string_view name(member.name.GetString(), member.name.GetStringLength());
        if (checkTop && name != "format" && name != "version" && name != "design" && name != "root" &&
            name != "timeline") {
            log("Layout " + source + ": unknown field \"" + std::string(name) + "\"; ignored");
        }
    }
    return true;
}

// False (after one log line) when the file is not there.
bool readLayoutFile(const std::string& file, std::string& text)
{
    FileUtils& files = FileUtils::getInstance();
    // An empty path means the name could not be resolved. The folder test then only picks the
    // wording of the log line.
    if (files.fullPathForFilename(file).empty()) {
        log("Layout " + file + (files.isFolderNotFile(file) ? ": is a folder, not a file" : ": not found"));
        return false;
    }
    text = FileUtils::getInstance().getStringFromFile(file);
    return true;
}

} // namespace

// [SECTION] loader ------------------------------------------------------------------------------

Node* LayoutLoader::createNodeFromString(const std::string& text, const std::string& sourceName)
{
    // Owns all parsed values and goes away on return, so the builder has to copy whatever the
    // nodes keep.
    rapidjson::Document doc;
    if (!parseLayout(text, sourceName, doc, true)) {
        return nullptr;
    }
    // One builder per load, so the warning about deep nesting can appear again for the next
    // layout.
    Builder builder(sourceName);
    return builder.build(doc["root"], 0, "root");
}

Timeline* LayoutLoader::createTimelineFromString(const std::string& text, const std::string& sourceName)
{
    rapidjson::Document doc;
    // Null means the document was refused. A layout that merely has no timeline gives an empty one
    // instead.
    if (!parseLayout(text, sourceName, doc, false)) {
        return nullptr;
    }
    Builder builder(sourceName);
    return buildTimeline(doc, builder);
}

Node* LayoutLoader::createNode(const std::string& file)
{
    std::string text;
    // The file name doubles as the source name in log lines.
    return readLayoutFile(file, text) ? createNodeFromString(text, file) : nullptr;
}

Timeline* LayoutLoader::createTimeline(const std::string& file)
{
    std::string text;
    return readLayoutFile(file, text) ? createTimelineFromString(text, file) : nullptr;
}

void LayoutLoader::setParticleFactory(ParticleFactory factory)
{
    // Replaces the factory for every later load. Passing an empty function brings back the
    // placeholders; nodes already built are not touched.
    particleFactory() = std::move(factory);
}

} // namespace lark
