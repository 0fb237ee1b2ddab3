// Selector forms and the draw-order searches: every match for `find`, the topmost
// shown match for a point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/MenuItemImage.h"
#include "player/Selector.h"

using namespace lark;
using namespace lark::player;

TEST(SelectorParse, FormsAndRefusals)
{
    struct Case {
        const char* text;
        bool ok;
        Selector::Kind kind;
        const char* name;
        int tag;
    };
    const Case cases[] = {
        {"kouhong", true, Selector::Kind::Name, "kouhong", 0},
        {"shuzi#3", true, Selector::Kind::NameTag, "shuzi", 3},
        {"shuzi#-1", true, Selector::Kind::NameTag, "shuzi", -1},
        {"a#b#12", true, Selector::Kind::NameTag, "a#b", 12}, // the last '#' splits
        {"a#", true, Selector::Kind::Name, "a#", 0},          // no number: part of the name
        {"a#1x", true, Selector::Kind::Name, "a#1x", 0},
        {"@mainbtn_next.png", true, Selector::Kind::Picture, "mainbtn_next.png", 0},
        {"@a#3", true, Selector::Kind::Picture, "a#3", 0}, // pictures take no tag
        {"", false, Selector::Kind::Name, "", 0},
        {"@", false, Selector::Kind::Name, "", 0},
        {"#3", false, Selector::Kind::Name, "", 0},
    };
    for (const Case& c : cases) {
        auto s = Selector::parse(c.text);
        ASSERT_EQ(s.has_value(), c.ok) << c.text;
        if (!s) {
            continue;
        }
        EXPECT_EQ(s->kind(), c.kind) << c.text;
        EXPECT_EQ(s->name(), c.name) << c.text;
        if (c.kind == Selector::Kind::NameTag) {
            EXPECT_EQ(s->tag(), c.tag) << c.text;
        }
        EXPECT_EQ(s->text(), c.text);
    }
}

namespace {

class NodeSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->reset();
        root = Scene::create();
        root->setName("root");
        Director::getInstance()->runWithScene(root);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    Node* add(Node* parent, const std::string& name, int tag = Node::kInvalidTag, int z = 0)
    {
        Node* n = Node::create();
        n->setName(name);
        n->setTag(tag);
        parent->addChild(n, z);
        return n;
    }
    static std::vector<std::string> names(const std::vector<Node*>& nodes)
    {
        std::vector<std::string> out;
        for (Node* n : nodes) {
            out.push_back(n->getName() + (n->getTag() != Node::kInvalidTag ? "#" + std::to_string(n->getTag()) : ""));
        }
        return out;
    }
    static Selector sel(const char* text) { return *Selector::parse(text); }

    Scene* root = nullptr;
    NodeFinder finder;
};

} // namespace

TEST_F(NodeSearchTest, DrawOrderPutsNegativeDepthBeforeTheParentAndTiesByArrival)
{
    Node* a = add(root, "a", -1, 1);
    add(root, "b", -1, 0);
    add(root, "c", -1, -2);
    add(a, "a_under", -1, -1);
    add(a, "a_over", -1, 0);
    add(root, "d", -1, 1); // same depth as "a", added later: drawn after
    EXPECT_EQ(names(nodesInDrawOrder(root)), (std::vector<std::string>{"c", "root", "b", "a_under", "a", "a_over", "d"}));
    // A depth change after adding re-sorts the walk without a frame being drawn.
    a->setLocalZOrder(5);
    EXPECT_EQ(names(nodesInDrawOrder(root)), (std::vector<std::string>{"c", "root", "b", "d", "a_under", "a", "a_over"}));
}

TEST_F(NodeSearchTest, FindListsHiddenMatchesButPointsTakeTheTopmostShown)
{
    Node* low = add(root, "card", 1, 0);
    Node* mid = add(root, "card", 2, 1);
    Node* top = add(root, "card", 3, 2);
    top->setVisible(false);
    Node* box = add(root, "box", -1, 3);
    box->setVisible(false);
    Node* inside = add(box, "card", 4, 0); // visible itself, parent hidden

    EXPECT_EQ(names(finder.findAll(root, sel("card"))), (std::vector<std::string>{"card#1", "card#2", "card#3", "card#4"}));
    EXPECT_EQ(finder.findTopmostShown(root, sel("card")), mid);
    EXPECT_FALSE(isShown(*inside));
    EXPECT_TRUE(inside->isVisible());

    EXPECT_EQ(finder.findTopmostShown(root, sel("card#1")), low);
    EXPECT_EQ(finder.findTopmostShown(root, sel("card#3")), nullptr); // hidden itself
    EXPECT_EQ(finder.findTopmostShown(root, sel("card#4")), nullptr); // hidden parent
    EXPECT_EQ(finder.findAll(root, sel("card#4")).size(), 1u);
    mid->setVisible(false);
    EXPECT_EQ(finder.findTopmostShown(root, sel("card")), low);
}

TEST_F(NodeSearchTest, PictureSelectorsAskTheProbesInOrder)
{
    Sprite* sprite = Sprite::create();
    sprite->setFileName("mainbtn_next.png");
    sprite->setName("next");
    root->addChild(sprite);
    // Pictures that do not exist: the names are what the game gave, loaded or not.
    MenuItemImage* image = MenuItemImage::create("btn_ok_normal.png", "btn_ok_pressed.png", nullptr);
    ASSERT_NE(image, nullptr);
    image->setName("ok");
    root->addChild(image);
    Node* button = add(root, "button");
    Node* plain = add(root, "plain");

    EXPECT_EQ(names(finder.findAll(root, sel("@mainbtn_next.png"))), (std::vector<std::string>{"next"}));
    EXPECT_TRUE(finder.findAll(root, sel("@mainbtn_next")).empty()); // exact names only
    // An image button goes by its normal picture only.
    EXPECT_EQ(finder.findTopmostShown(root, sel("@btn_ok_normal.png")), image);
    EXPECT_TRUE(finder.findAll(root, sel("@btn_ok_pressed.png")).empty());

    // A node kind the finder does not know gets matched once a probe for it is added.
    finder.addPictureProbe([button](const Node& n) { return &n == button ? std::string("btn_ok.png") : std::string(); });
    EXPECT_EQ(finder.findTopmostShown(root, sel("@btn_ok.png")), button);
    EXPECT_EQ(finder.pictureOf(*plain), "");
    EXPECT_EQ(finder.pictureOf(*sprite), "mainbtn_next.png"); // the sprite probe still answers first
}
