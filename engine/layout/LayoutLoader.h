// Loads our JSON layout files (the game keeps their ".csb" names) into node trees,
// and their keyframe animations into timelines; docs/layout-format.md describes the
// format. Bad data never stops a load halfway: a broken file gives null and a log
// line, a broken field gives its default and a log line.
#pragma once

#include <functional>
#include <string>

namespace lark {

class Node;
class Timeline;

class LayoutLoader {
public:
    // Deeper nodes are left out (with one log line per file).
    static constexpr int kMaxDepth = 64;

    // Makes the emitter of a "Particle" node from its ".plist" name; returns an
    // autoreleased node, or null to fall back to a ParticlePlaceholder.
    using ParticleFactory = std::function<Node*(const std::string& plistFile)>;

    // The layout's root node (autoreleased, not added anywhere), or null when the file
    // is missing or is not a layout.
    static Node* createNode(const std::string& file);
    // The layout's timeline (autoreleased, set to play once from frame 0), or null
    // when the file is missing or is not a layout. A layout without a timeline gives
    // an empty one of length 0. Run it on the node createNode made from the same file.
    static Timeline* createTimeline(const std::string& file);

    // The same from text in memory; `sourceName` only names it in log lines.
    static Node* createNodeFromString(const std::string& text, const std::string& sourceName);
    static Timeline* createTimelineFromString(const std::string& text, const std::string& sourceName);

    // An empty factory goes back to placeholders.
    static void setParticleFactory(ParticleFactory factory);
};

} // namespace lark
