// Fuzz target: the driver's node selectors (NAME, NAME#TAG, @PICTURE). The parse is
// checked against a plain reading of the three forms, then the selector searches a
// small fixed tree whose names hold '#' and '@' themselves, and every search must find
// exactly the nodes a walk over the tree finds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/PlainReadings.h"
#include "player/Selector.h"

namespace {

using lark::player::Selector;

// The parse a text should give. When valid is false the other fields mean nothing, and tag counts
// only for the NameTag kind.
struct Expected {
    bool valid = true;
    Selector::Kind kind = Selector::Kind::Name;
    std::string name;
    int tag = 0;
};

// Works out the form by hand: "a#2" is name a with tag 2, "a#b" stays a plain name because b is no
// number, and "x#2#2" splits at its last '#' into name x#2 and tag 2.
Expected plainReading(std::string_view text)
{
    Expected e;
    if (text.empty() || text == "@") {
        e.valid = false;
        return e;
    }
    // Tested before any '#' is looked for, so a picture keeps its own: "@dir/pic#2.png" means the
    // picture dir/pic#2.png, with no tag.
    if (text[0] == '@') {
        e.kind = Selector::Kind::Picture;
        e.name = std::string(text.substr(1));
        return e;
    }
    e.name = std::string(text);
    const std::size_t hash = text.rfind('#');
    if (hash != std::string_view::npos) {
        if (const auto tag = lark::fuzz::plainInt(text.substr(hash + 1))) {
            // A leading '#' makes the text invalid only with a number after it: "#7" is refused,
            // while "#b" is a plain name.
            if (hash == 0) {
                e.valid = false; // a tag without a name
                return e;
            }
            e.kind = Selector::Kind::NameTag;
            e.name = std::string(text.substr(0, hash));
            e.tag = *tag;
        }
    }
    return e;
}

// The fixed tree that every input searches. add() appends to both lists together, so one index
// means the same node in each, and the raw pointers stay good because root holds the nodes.
struct Tree {
    lark::RefPtr<lark::Node> root;
    std::vector<lark::Node*> all;
    std::vector<std::string> pictures; // by the index in `all`
};

Tree& tree()
{
    static Tree t;
    return t;
}

lark::Node* add(lark::Node* parent, lark::Node* node, const std::string& name, int tag, const std::string& picture = {})
{
    node->setName(name);
    node->setTag(tag);
    if (parent) {
        parent->addChild(node);
    }
    tree().all.push_back(node);
    tree().pictures.push_back(picture);
    return node;
}

lark::Node* addSprite(lark::Node* parent, const std::string& name, int tag, const std::string& picture)
{
    lark::Sprite* sprite = lark::Sprite::create();
    sprite->setFileName(picture);
    return add(parent, sprite, name, tag, picture);
}

// Several names clash with the selector forms. "a" matches three nodes and "a#2" two of them. The
// node named "x#2" is found by "x#2#2", not by "x#2", and no selector reaches the one named "@a"
// or the one with an empty name.
void buildTree()
{
    using lark::Node;
    Tree& t = tree();
    // This reference must be taken before the pool is drained in LLVMFuzzerInitialize, or the new
    // root would go with it.
    t.root = lark::RefPtr<Node>(add(nullptr, Node::create(), "root", 0));
    Node* a1 = add(t.root.get(), Node::create(), "a", 1);
    Node* a2 = add(t.root.get(), Node::create(), "a", 2);
    a2->setVisible(false);
    a2->setLocalZOrder(-1);
    addSprite(a2, "a", 2, "pic.png");
    addSprite(a1, "star", -3, "@at.png");
    add(a1, Node::create(), "a#b", 0);
    add(a1, Node::create(), "x#2", 2);
    add(t.root.get(), Node::create(), "", 7);
    addSprite(t.root.get(), "#", 0, "dir/pic#2.png");
    // The smallest int, written as a difference because 2147483648 does not fit an int before the
    // minus is applied.
    add(t.root.get(), Node::create(), "@a", -2147483647 - 1);
}

bool plainMatch(const Expected& e, std::size_t index)
{
    const lark::Node* node = tree().all[index];
    switch (e.kind) {
    case Selector::Kind::Name:
        return node->getName() == e.name;
    case Selector::Kind::NameTag:
        return node->getName() == e.name && node->getTag() == e.tag;
    case Selector::Kind::Picture:
        // Nodes without a picture have an empty entry, which no selector can match, as "@" alone
        // is refused.
        return tree().pictures[index] == e.name;
    }
    return false;
}

bool contains(const std::vector<lark::Node*>& list, const lark::Node* node)
{
    for (const lark::Node* n : list) {
        if (n == node) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    lark::fuzz::quietLog();
    buildTree();
    lark::AutoreleasePool::getInstance().drain(); // the tree holds its nodes now
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<Selector> selector = Selector::parse(text);
    const Expected expected = plainReading(text);
    // Once this holds, both readings below the early return are valid and can be compared field by
    // field.
    LARK_FUZZ_CHECK(selector.has_value() == expected.valid, "a selector accepted or refused against its plain reading");
    if (!selector) {
        lark::fuzz::endInput();
        return 0;
    }
    LARK_FUZZ_CHECK(selector->text() == text, "a selector does not keep its text");
    LARK_FUZZ_CHECK(selector->kind() == expected.kind, "a selector of the wrong form");
    LARK_FUZZ_CHECK(selector->name() == expected.name, "a selector with the wrong name");
    if (expected.kind == Selector::Kind::NameTag) {
        LARK_FUZZ_CHECK(selector->tag() == expected.tag, "a selector with the wrong tag");
    }

    const lark::player::NodeFinder finder;
    const Tree& t = tree();
    const std::vector<lark::Node*> found = finder.findAll(t.root.get(), *selector);
    std::size_t matching = 0;
    bool shownMatch = false;
    for (std::size_t i = 0; i < t.all.size(); ++i) {
        if (plainMatch(expected, i)) {
            ++matching;
            LARK_FUZZ_CHECK(contains(found, t.all[i]), "a search missed a matching node");
            shownMatch = shownMatch || lark::player::isShown(*t.all[i]);
        }
    }
    // Each match was seen in the result above, so equal counts rule out both a foreign node and
    // one listed twice.
    LARK_FUZZ_CHECK(found.size() == matching, "a search found nodes that do not match");
    const lark::Node* top = finder.findTopmostShown(t.root.get(), *selector);
    LARK_FUZZ_CHECK((top != nullptr) == shownMatch, "the topmost shown match is missing or made up");
    LARK_FUZZ_CHECK(top == nullptr || (contains(found, top) && lark::player::isShown(*top)),
                    "the topmost shown match is hidden or does not match");
    lark::fuzz::endInput();
    return 0;
}
