// Node selectors of the driver scripts (NAME, NAME#TAG, @PICTURE) and the searches
// over a running tree: every match in draw order, or the topmost shown one. The
// finder owns the list of ways to read a node's picture name, so that new node kinds
// (image buttons) can be matched by picture without the finder knowing them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lark {
class Node;
}

namespace lark::player {

class Selector {
public:
    enum class Kind { Name, NameTag, Picture };

    // Null for text that is no selector: empty, "@" alone, or an empty name before '#'.
    // "NAME#TAG" needs a whole number after the last '#'; otherwise the '#' is part of
    // the name.
    static std::optional<Selector> parse(std::string_view text);

    Kind kind() const { return _kind; }
    // The name, or the picture name for @PICTURE.
    const std::string& name() const { return _name; }
    int tag() const { return _tag; }
    // As written in the script.
    const std::string& text() const { return _text; }

private:
    Selector() = default;

    Kind _kind = Kind::Name;
    std::string _name;
    int _tag = 0;
    std::string _text;
};

// A node and all its ancestors visible.
bool isShown(const Node& node);

// The direct children by depth, then order of adding: the order they are drawn in.
std::vector<Node*> childrenInDrawOrder(const Node& node);

// `root` and its subtree in the order the renderer draws them: children of negative
// depth, then the node, then the rest, siblings by depth and order of adding. Visibility
// does not cut the walk. The tree is not re-sorted in place.
std::vector<Node*> nodesInDrawOrder(Node* root);

class NodeFinder {
public:
    // Answers the picture name of a node, or "" when it has none this probe knows.
    using PictureProbe = std::function<std::string(const Node&)>;

    // Knows sprites and image buttons from the start.
    NodeFinder();
    void addPictureProbe(PictureProbe probe);

    // The first non-empty answer of the probes, in the order they were added.
    std::string pictureOf(const Node& node) const;
    bool matches(const Selector& selector, const Node& node) const;

    // Every match under `root` (itself included), shown or not, in draw order.
    std::vector<Node*> findAll(Node* root, const Selector& selector) const;
    // The match drawn last among the shown ones: what a finger on it would hit first.
    Node* findTopmostShown(Node* root, const Selector& selector) const;

private:
    std::vector<PictureProbe> _probes;
};

} // namespace lark::player
