// Selector parsing and draw-order searches over node trees.
#include "player/Selector.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/MenuItemImage.h"

namespace lark::player {

// Reads selector words and finds the nodes they mean. parse sorts a word into a picture, a name
// with a tag, or a plain name; NodeFinder flattens the tree with nodesInDrawOrder and tests nodes
// with matches, which compares whole strings exactly. findAll keeps draw order and includes hidden
// nodes, while findTopmostShown walks the same list from its end and stops at the first shown
// match.
std::optional<Selector> Selector::parse(std::string_view text)
{
    Selector s;
    s._text = std::string(text);
    if (text.empty()) {
        return std::nullopt;
    }
    if (text.front() == '@') {
        if (text.size() == 1) {
            return std::nullopt;
        }
        s._kind = Kind::Picture;
        s._name = std::string(text.substr(1));
        return s;
    }
    s._name = std::string(text);
    // The last '#' splits, so "a#b#7" is the name "a#b" with tag 7. When what follows is not
    // wholly an int, as in "Item#x", the whole text stays the name.
    if (auto hash = text.rfind('#'); hash != std::string_view::npos) {
        std::string_view tagText = text.substr(hash + 1);
        int tag = 0;
        auto [ptr, ec] = std::from_chars(tagText.data(), tagText.data() + tagText.size(), tag);
        if (!tagText.empty() && ec == std::errc() && ptr == tagText.data() + tagText.size()) {
            // "#7" has a tag but no name, and is refused.
            if (hash == 0) {
                return std::nullopt;
            }
            s._kind = Kind::NameTag;
            s._name = std::string(text.substr(0, hash));
            s._tag = tag;
        }
    }
    return s;
}

bool isShown(const Node& node)
{
    // One hidden ancestor hides the node. The walk goes up to the top of the tree, past whatever
    // root a search began at.
    for (const Node* n = &node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

std::vector<Node*> childrenInDrawOrder(const Node& node)
{
    // The renderer sorts children lazily when it draws; a dump must not depend on whether
    // a frame was drawn, so sort a copy the same way.
    std::vector<Node*> children = node.getChildren();
    std::stable_sort(children.begin(), children.end(), [](const Node* a, const Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) {
            return a->getLocalZOrder() < b->getLocalZOrder();
        }
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    return children;
}

namespace {

void appendInDrawOrder(Node* node, std::vector<Node*>& out)
{
    std::vector<Node*> children = childrenInDrawOrder(*node);
    std::size_t i = 0;
    // Relies on the sorted order: it stops at the first child whose z is not negative. Children at
    // z -1, 0 and 2 give the -1 subtree, the node itself, then the 0 and 2 subtrees.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        appendInDrawOrder(children[i], out);
    }
    out.push_back(node);
    for (; i < children.size(); ++i) {
        appendInDrawOrder(children[i], out);
    }
}

} // namespace

std::vector<Node*> nodesInDrawOrder(Node* root)
{
    std::vector<Node*> out;
    // A null root gives an empty list, so findAll finds nothing and findTopmostShown returns null.
    if (root != nullptr) {
        appendInDrawOrder(root, out);
    }
    return out;
}

NodeFinder::NodeFinder()
{
    addPictureProbe([](const Node& node) -> std::string {
        const auto* sprite = dynamic_cast<const Sprite*>(&node);
        return sprite != nullptr ? sprite->getFileName() : std::string();
    });
    // An image button goes by its normal picture, whichever one it shows now.
    addPictureProbe([](const Node& node) -> std::string {
        const auto* button = dynamic_cast<const MenuItemImage*>(&node);
        return button != nullptr ? button->getNormalImageFile() : std::string();
    });
}

void NodeFinder::addPictureProbe(PictureProbe probe)
{
    _probes.push_back(std::move(probe));
}

std::string NodeFinder::pictureOf(const Node& node) const
{
    // Probes are asked in the order they were added and the first non-empty answer wins, so one
    // added later cannot override the two from the constructor.
    for (const auto& probe : _probes) {
        if (std::string picture = probe(node); !picture.empty()) {
            return picture;
        }
    }
    return {};
}

bool NodeFinder::matches(const Selector& selector, const Node& node) const
{
    switch (selector.kind()) {
    case Selector::Kind::Name:
        return node.getName() == selector.name();
    case Selector::Kind::NameTag:
        return node.getTag() == selector.tag() && node.getName() == selector.name();
    case Selector::Kind::Picture:
        // A node without a picture yields "", which no parsed picture selector equals, since parse
        // refuses a bare "@".
        return pictureOf(node) == selector.name();
    }
    return false;
}

std::vector<Node*> NodeFinder::findAll(Node* root, const Selector& selector) const
{
    std::vector<Node*> found;
    for (Node* node : nodesInDrawOrder(root)) {
        if (matches(selector, *node)) {
            found.push_back(node);
        }
    }
    return found;
}

Node* NodeFinder::findTopmostShown(Node* root, const Selector& selector) const
{
    std::vector<Node*> order = nodesInDrawOrder(root);
    // What is drawn last lies on top, hence the walk from the end.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (isShown(**it) && matches(selector, **it)) {
            return *it;
        }
    }
    return nullptr;
}

} // namespace lark::player
