// The dumps' JSON: node objects for `find` and `tree`, the `log` array, and the
// number formats every dump shares. Output owns standard output: each dump is one
// line there and nothing else is ever written to it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/Log.h"

namespace lark {
class Node;
}

namespace lark::player {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// One dump per line, flushed at once so that a caller reading a pipe sees it before
// sending the next command.
class Output {
public:
    explicit Output(std::FILE* stream) : _stream(stream) {}
    // `json` must be one line.
    void printLine(std::string_view json);

private:
    std::FILE* _stream;
};

// Shortest text that reads back as the same float ("0.1", not 0.10000000149...);
// -0 as 0, and null for values JSON cannot hold.
void writeFloat(JsonWriter& writer, float value);
// Virtual seconds, rounded to the microsecond: frame times summed in floats would
// otherwise print as 0.50000002.
void writeTime(JsonWriter& writer, double seconds);

// The fields of `find`: name, tag, visible, shown, opacity, x, y, w, h, scaleX,
// scaleY, rotation, parent. With `children`, also "children" in draw order, nested.
void writeNode(JsonWriter& writer, Node& node, bool children);

std::string findJson(const std::vector<Node*>& nodes);
// `null` without a running scene.
std::string treeJson(Node* root);
// ["line", ...]: each engine log line as it was written.
std::string logJson(const std::vector<LogLine>& lines);
// The same lines with the virtual time each was written at (the `logtimes` dump):
// [{"t": seconds, "text": line}, ...]
std::string logTimesJson(const std::vector<LogLine>& lines);

} // namespace lark::player
