// JSON for the dumps, written with rapidjson.
#include "player/Dumps.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/core/Node.h"
#include "engine/services/Utf16.h"
#include "player/Selector.h"

namespace lark::player {

// Turns nodes and log lines into compact JSON text and prints such text as single flushed lines.
// Each dump function fills a buffer of its own through a writer and returns a copy; the helpers
// append to that writer, so keys, values and closing calls must come in JSON order. The writer
// escapes line breaks inside strings, which is what lets a dump of many log lines still pass the
// one-line check made here.
void Output::printLine(std::string_view json)
{
    LARK_ASSERT(json.find('\n') == std::string_view::npos, "a dump must be one line");
    std::fwrite(json.data(), 1, json.size(), _stream);
    std::fputc('\n', _stream);
    std::fflush(_stream);
}

namespace {

// Works in the value's own type, because the shortest text depends on it: a float 0.1 widened to
// double first would print its extra digits. The text has no closing zero byte, so its length is
// passed on, and it goes in raw to stay an unquoted number.
template <typename T>
void writeShortest(JsonWriter& writer, T value)
{
    if (!std::isfinite(value)) {
        writer.Null();
        return;
    }
    if (value == T(0)) {
        value = T(0); // no "-0"
    }
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) {
        writer.Null();
        return;
    }
    writer.RawValue(buffer, static_cast<std::size_t>(end - buffer), rapidjson::kNumberType);
}

// Node names and log lines come from data; a stray byte must not break the JSON.
void writeString(JsonWriter& writer, const std::string& text)
{
    std::string clean = sanitizeUtf8(text);
    writer.String(clean.c_str(), static_cast<rapidjson::SizeType>(clean.size()));
}

// Writes into an object the caller has opened and must close. Position and size come from the
// world bounding box, with x and y at its centre, the point Driver::resolvePoint gives for a node;
// scale and rotation are the node's own, without its ancestors'.
void writeNodeFields(JsonWriter& writer, Node& node)
{
    const Rect box = node.getWorldBoundingBox();
    writer.Key("name");
    writeString(writer, node.getName());
    writer.Key("tag");
    writer.Int(node.getTag());
    writer.Key("visible");
    writer.Bool(node.isVisible());
    writer.Key("shown");
    writer.Bool(isShown(node));
    writer.Key("opacity");
    writer.Int(node.getOpacity());
    writer.Key("x");
    writeFloat(writer, box.getMidX());
    writer.Key("y");
    writeFloat(writer, box.getMidY());
    writer.Key("w");
    writeFloat(writer, box.size.width);
    writer.Key("h");
    writeFloat(writer, box.size.height);
    writer.Key("scaleX");
    writeFloat(writer, node.getScaleX());
    writer.Key("scaleY");
    writeFloat(writer, node.getScaleY());
    writer.Key("rotation");
    writeFloat(writer, node.getRotation());
    writer.Key("parent");
    if (node.getParent() != nullptr) {
        writeString(writer, node.getParent()->getName());
    } else {
        writer.Null();
    }
}

} // namespace

void writeFloat(JsonWriter& writer, float value)
{
    writeShortest(writer, value);
}

// Rounding happens in double: 0.0166666675 becomes 16667 microseconds and prints as 0.016667.
void writeTime(JsonWriter& writer, double seconds)
{
    writeShortest(writer, std::round(seconds * 1e6) / 1e6);
}

void writeNode(JsonWriter& writer, Node& node, bool children)
{
    writer.StartObject();
    writeNodeFields(writer, node);
    if (children) {
        writer.Key("children");
        writer.StartArray();
        for (Node* child : childrenInDrawOrder(node)) {
            writeNode(writer, *child, true);
        }
        writer.EndArray();
    }
    writer.EndObject();
}

// A flat array without children, in the order given; no matches give []. The pointers must not be
// null.
std::string findJson(const std::vector<Node*>& nodes)
{
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartArray();
    for (Node* node : nodes) {
        writeNode(writer, *node, false);
    }
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string treeJson(Node* root)
{
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    if (root != nullptr) {
        writeNode(writer, *root, true);
    } else {
        writer.Null();
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string logJson(const std::vector<LogLine>& lines)
{
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartArray();
    for (const LogLine& line : lines) {
        writeString(writer, line.text);
    }
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string logTimesJson(const std::vector<LogLine>& lines)
{
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartArray();
    for (const LogLine& line : lines) {
        writer.StartObject();
        writer.Key("t");
        writeTime(writer, line.time);
        writer.Key("text");
        writeString(writer, line.text);
        writer.EndObject();
    }
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace lark::player
