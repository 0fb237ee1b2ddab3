// The layout loader on real files: every node kind and common field, named and
// tagged lookup, search paths, the particle hook; and on broken files and fields,
// which give null or defaults with one log line each, never a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/ParticlePlaceholder.h"
#include "engine/layout/Timeline.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Panel.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "tests/engine/layout/LayoutFixtures.h"

using namespace lark;

namespace {

// Gives the layout loader files and strings and checks the nodes, the timelines and the log lines
// that come out. The loader works with state shared by the whole process (Director, FileUtils,
// Logger and the particle factory), so the fixture puts that back before and after a test. wrap()
// supplies the outer object of the format, which leaves a test to write the root node only. The
// number of log lines is part of what is checked, so the log is cleared before a load whose lines
// are counted separately.
class LayoutLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->reset();
        FileUtils::getInstance().reset();
        // Comes after the two resets, so that anything they log is not counted against the test.
        Logger::getInstance().clear();
        // Placeholders, whatever an application made earlier in this process set.
        LayoutLoader::setParticleFactory(nullptr);
    }
    void TearDown() override
    {
        // A test's factory may refer to its local variables, so it must not outlive the test, even
        // one that ended early at an assertion.
        LayoutLoader::setParticleFactory(nullptr);
        // The test with damaged layouts turns the echo off and can stop halfway, so it is turned
        // on again here.
        Logger::getInstance().setEcho(true);
        FileUtils::getInstance().reset();
        Director::getInstance()->reset();
    }

    static std::vector<std::string> logLines()
    {
        // Copies the texts, so that a later clear() does not change what a test has already
        // collected.
        std::vector<std::string> out;
        for (const LogLine& line : Logger::getInstance().lines()) {
            out.push_back(line.text);
        }
        return out;
    }

    // Each test runs in a fixture object of its own and so gets its own folder, which is deleted
    // with that object after TearDown.
    lark::testing::LayoutDir dir;
};

std::string wrap(const std::string& rootBody)
{
    // The body goes in as it is and has to be a JSON value already: "{}" gives {"format":
    // "lark-layout", "version": 1, "root": {}}. Some tests pass a wrong one on purpose.
    return R"({"format": "lark-layout", "version": 1, "root": )" + rootBody + "}";
}

// Counts the nodes on the longest way down, so a node without children gives 1. The recursion
// relies on the loader having limited the depth of the tree.
int treeDepth(const Node* node)
{
    int deepest = 0;
    for (const Node* child : node->getChildren()) {
        deepest = std::max(deepest, treeDepth(child));
    }
    return deepest + 1;
}

void collectTypes(const Node* node, std::multiset<std::string>& types)
{
    // A multiset keeps repeats, so a caller can ask how many nodes of a kind there are.
    types.insert(node->getTypeName());
    for (const Node* child : node->getChildren()) {
        collectTypes(child, types);
    }
}

} // namespace

TEST_F(LayoutLoaderTest, BuildsEveryKindWithItsFields)
{
    RefPtr<Image> picture(new Image());
    // The object made with new already carries one reference and RefPtr adds its own. Dropping the
    // first leaves the RefPtr as the only owner.
    picture->release();
    // Only 4 by 3, unlike the 99 by 99 that the layout states for it, so the check further down
    // can tell which size was used.
    ASSERT_TRUE(picture->initWithSize(4, 3));
    const std::string png = dir.path("pic.png");
    ASSERT_TRUE(picture->saveToFile(png));

    // The picture's path is set into the JSON as plain text, so it must not contain characters
    // that JSON wants escaped, such as a quote or a backslash.
    const std::string file = dir.write("1.csb", wrap(R"({
        "name": "scene_root", "size": [768, 1024],
        "children": [
          {"kind": "Panel", "name": "bg", "size": [768, 1024], "background": [250, 230, 240, 200],
           "clip": true, "depth": -1},
          {"name": "step", "position": [100, 200], "children": [
            {"kind": "Sprite", "name": "step", "tag": 1, "picture": ")" + png + R"(", "size": [99, 99],
             "position": [10, 20]},
            {"kind": "Sprite", "name": "yingzi", "tag": 1, "size": [30, 10]},
            {"kind": "Sprite", "name": "step", "tag": 2, "picture": "missing/nothing.png",
             "size": [40, 50], "position": [60, 20], "flipX": true},
            {"kind": "Sprite", "name": "yingzi", "tag": 2, "size": [30, 10]}
          ]},
          {"kind": "Text", "name": "info", "text": "Hello\nWorld", "fontSize": 30, "align": "right",
           "color": "#ff0000", "position": [384, 900]},
          {"kind": "Particle", "name": "Particle", "plist": "xiaoxing.plist", "visible": false},
          {"name": "moved", "position": [1.5, -2], "anchor": [0.25, 0.75], "size": [8, 4],
           "scale": [2, -3], "rotation": 30, "opacity": 128, "color": [10, 20, 30], "depth": 5,
           "visible": false}
        ]})"));

    RefPtr<Node> root(LayoutLoader::createNode(file));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "scene_root");
    EXPECT_EQ(root->getContentSize(), Size(768, 1024));
    ASSERT_EQ(root->getChildrenCount(), 5u);

    auto* bg = root->getChildByName<Panel>("bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getBackgroundColor(), Color4B(250, 230, 240, 200));
    EXPECT_TRUE(bg->isClippingEnabled());
    EXPECT_EQ(bg->getLocalZOrder(), -1);

    // Named, then told apart by tag; shadows share their object's tag.
    Node* step = root->getChildByName("step");
    ASSERT_NE(step, nullptr);
    // Sprite and shadow share tag 1 and the lookup answers the first match, so the layout has to
    // list the sprite before its shadow. The name check below confirms which one was found.
    auto* first = dynamic_cast<Sprite*>(step->getChildByTag(1));
    auto* second = dynamic_cast<Sprite*>(step->getChildByTag(2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getName(), "step");
    EXPECT_EQ(first->getContentSize(), Size(4, 3)); // the picture's own size wins over the stated one
    EXPECT_EQ(first->getFileName(), png);
    EXPECT_NE(first->getTexture(), nullptr);
    EXPECT_EQ(first->getPosition(), Vec2(10, 20));
    // A missing picture leaves an empty sprite of the stated size, still in its place.
    EXPECT_EQ(second->getTexture(), nullptr);
    EXPECT_EQ(second->getContentSize(), Size(40, 50));
    EXPECT_EQ(second->getPosition(), Vec2(60, 20));
    EXPECT_TRUE(second->isFlippedX());
    int shadowsOfTwo = 0;
    for (Node* sibling : step->getChildren()) {
        // The comparison adds 1 for a match and 0 otherwise.
        shadowsOfTwo += sibling->getName() == "yingzi" && sibling->getTag() == 2;
    }
    EXPECT_EQ(shadowsOfTwo, 1);

    auto* info = root->getChildByName<Label>("info");
    ASSERT_NE(info, nullptr);
    // In the raw string \n is still two characters; the JSON parser turns them into a line break,
    // which gives the two lines counted below.
    EXPECT_EQ(info->getString(), "Hello\nWorld");
    EXPECT_FLOAT_EQ(info->getFontSize(), 30.0f);
    EXPECT_EQ(info->getAlignment(), TextAlignment::Right);
    // A colour may be written as "#ff0000" or as three numbers, as on the node "moved".
    EXPECT_EQ(info->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(info->getLineCount(), 2u);

    auto* particle = root->getChildByName<ParticlePlaceholder>("Particle");
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->getPlistFile(), "xiaoxing.plist");
    EXPECT_FALSE(particle->isVisible());

    Node* moved = root->getChildByName("moved");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->getPosition(), Vec2(1.5f, -2.0f));
    EXPECT_EQ(moved->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(moved->getContentSize(), Size(8, 4));
    EXPECT_FLOAT_EQ(moved->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(moved->getScaleY(), -3.0f);
    EXPECT_FLOAT_EQ(moved->getRotation(), 30.0f);
    EXPECT_EQ(moved->getOpacity(), 128);
    EXPECT_EQ(moved->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(moved->getLocalZOrder(), 5);
    EXPECT_FALSE(moved->isVisible());

    // Depth decides the draw order: the background comes first, "moved" last.
    root->sortAllChildren();
    EXPECT_EQ(root->getChildren().front(), bg);
    EXPECT_EQ(root->getChildren().back(), moved);

    const auto lines = logLines();
    // The one line is for the picture that could not be found. The two shadows have no picture
    // field at all, and that is no reason to log.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("missing/nothing.png"), std::string::npos);
}

TEST_F(LayoutLoaderTest, FindsLayoutsAndPicturesThroughSearchPaths)
{
    RefPtr<Image> picture(new Image());
    picture->release();
    ASSERT_TRUE(picture->initWithSize(6, 2));
    // Makes "common" along the way, which the layout written below needs, because write() does not
    // create folders.
    std::filesystem::create_directories(dir.path("common/wc_1"));
    ASSERT_TRUE(picture->saveToFile(dir.path("common/wc_1/face.png")));
    dir.write("common/1.csb", wrap(R"({"children": [{"kind": "Sprite", "name": "face", "picture": "wc_1/face.png"}]})"));

    FileUtils::getInstance().setResourceRoot(dir.path(""));
    // With this path "1.csb" is found as common/1.csb under the root and "wc_1/face.png" as
    // common/wc_1/face.png.
    FileUtils::getInstance().addSearchPath("common");
    RefPtr<Node> root(LayoutLoader::createNode("1.csb"));
    ASSERT_TRUE(root);
    auto* face = root->getChildByName<Sprite>("face");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getContentSize(), Size(6, 2));
    EXPECT_EQ(face->getFileName(), "wc_1/face.png"); // as the layout named it
    EXPECT_TRUE(logLines().empty());
}

TEST_F(LayoutLoaderTest, BrokenFilesGiveNullAndOneLogLine)
{
    struct Case {
        const char* what;
        const char* text; // null: the file does not exist
    };
    // The rows run from no file at all to valid JSON of the wrong shape. In the last one \xC3
    // opens a two-byte UTF-8 character, and the quote after it cannot be its second byte.
    const Case cases[] = {
        {"missing file", nullptr},
        {"empty file", ""},
        {"not JSON", "{\"root\": {"},
        {"binary junk", "\x01\x02\xff\xfe"},
        {"top level is an array", "[1, 2]"},
        {"no root", R"({"format": "lark-layout", "version": 1})"},
        {"root is not an object", R"({"root": [1]})"},
        {"another format", R"({"format": "sheet", "root": {}})"},
        {"broken UTF-8 in a string", "{\"root\": {\"name\": \"a\xC3\"}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text becomes a string up to its first zero byte, so a row cannot contain one.
        const std::string file = c.text ? dir.write("broken.csb", c.text) : dir.path("absent.csb");
        Logger::getInstance().clear();
        EXPECT_EQ(LayoutLoader::createNode(file), nullptr);
        EXPECT_EQ(logLines().size(), 1u);
        // Cleared again so that the timeline loader is counted separately. It has to refuse the
        // same files with a line of its own.
        Logger::getInstance().clear();
        EXPECT_EQ(LayoutLoader::createTimeline(file), nullptr);
        EXPECT_EQ(logLines().size(), 1u);
    }
}

TEST_F(LayoutLoaderTest, WrongFieldsKeepDefaultsWithOneLogLine)
{
    struct Case {
        const char* node;
        // Gets the node built from the row, which exists however wrong its field was.
        std::function<void(Node&)> check;
    };
    // A row holds exactly one mistake, since exactly one log line is expected for it. Some values
    // have the right type but lie out of range: 1e40 is beyond a float, whose largest value is
    // about 3.4e38, 256 is one too many for opacity, and "#12345" is a digit short. An unknown
    // field such as "wobble" is reported too, but the tag beside it is still read.
    const Case cases[] = {
        {R"({"tag": "3"})", [](Node& n) { EXPECT_EQ(n.getTag(), Node::kInvalidTag); }},
        {R"({"tag": 2.5})", [](Node& n) { EXPECT_EQ(n.getTag(), Node::kInvalidTag); }},
        {R"({"name": 7})", [](Node& n) { EXPECT_EQ(n.getName(), ""); }},
        {R"({"position": [1]})", [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2()); }},
        {R"({"position": [1, "2"]})", [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2()); }},
        {R"({"size": [1e40, 2]})", [](Node& n) { EXPECT_EQ(n.getContentSize(), Size()); }},
        {R"({"scale": "big"})", [](Node& n) { EXPECT_EQ(n.getScaleX(), 1.0f); }},
        {R"({"rotation": true})", [](Node& n) { EXPECT_EQ(n.getRotation(), 0.0f); }},
        {R"({"visible": 0})", [](Node& n) { EXPECT_TRUE(n.isVisible()); }},
        {R"({"opacity": 256})", [](Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {R"({"opacity": -1})", [](Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {R"({"color": [1, 2]})", [](Node& n) { EXPECT_EQ(n.getColor(), Color3B::white()); }},
        {R"({"color": "#12345"})", [](Node& n) { EXPECT_EQ(n.getColor(), Color3B::white()); }},
        {R"({"depth": "top"})", [](Node& n) { EXPECT_EQ(n.getLocalZOrder(), 0); }},
        {R"({"kind": 3})", [](Node& n) { EXPECT_STREQ(n.getTypeName(), "Node"); }},
        {R"({"kind": "Button", "children": [{"name": "kept"}]})",
         [](Node& n) {
             // An unknown kind becomes a plain node, and its children are built all the same.
             EXPECT_STREQ(n.getTypeName(), "Node");
             EXPECT_NE(n.getChildByName("kept"), nullptr);
         }},
        {R"({"children": {"a": 1}})", [](Node& n) { EXPECT_EQ(n.getChildrenCount(), 0u); }},
        {R"({"children": [5, {"name": "ok"}]})",
         [](Node& n) {
             // This leaves only the lambda when it fails, which is enough to protect the access
             // below. The 5 is skipped and its valid neighbour kept.
             ASSERT_EQ(n.getChildrenCount(), 1u);
             EXPECT_EQ(n.getChildren()[0]->getName(), "ok");
         }},
        {R"({"wobble": 1, "tag": 4})", [](Node& n) { EXPECT_EQ(n.getTag(), 4); }},
        {R"({"picture": "a.png"})", [](Node& n) { EXPECT_STREQ(n.getTypeName(), "Node"); }},
        {R"({"kind": "Sprite", "picture": 5, "size": [3, 3]})",
         [](Node& n) {
             // A bad picture field does not change the kind, and the stated size is used as it is
             // for a missing picture.
             ASSERT_STREQ(n.getTypeName(), "Sprite");
             EXPECT_EQ(n.getContentSize(), Size(3, 3));
         }},
        {R"({"kind": "Text", "text": "a", "fontSize": 0})",
         [](Node& n) { EXPECT_FLOAT_EQ(static_cast<Label&>(n).getFontSize(), Label::kDefaultFontSize); }},
        {R"({"kind": "Text", "text": "a", "align": "middle"})",
         [](Node& n) { EXPECT_EQ(static_cast<Label&>(n).getAlignment(), TextAlignment::Left); }},
        {R"({"kind": "Text", "text": ["a"]})", [](Node& n) { EXPECT_EQ(static_cast<Label&>(n).getString(), ""); }},
        {R"({"kind": "Panel", "background": [0, 0, 0, 300]})",
         [](Node& n) { EXPECT_EQ(static_cast<Panel&>(n).getBackgroundColor().a, 0); }},
        {R"({"kind": "Panel", "clip": "yes"})",
         [](Node& n) { EXPECT_FALSE(static_cast<Panel&>(n).isClippingEnabled()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        Logger::getInstance().clear();
        // The row becomes the only child of a correct root, so the one log line can only come from
        // the row itself.
        RefPtr<Node> root(LayoutLoader::createNodeFromString(wrap(R"({"children": [)" + std::string(c.node) + "]}"),
                                                             "fields.csb"));
        ASSERT_TRUE(root);
        ASSERT_EQ(root->getChildrenCount(), 1u);
        c.check(*root->getChildren()[0]);
        const auto lines = logLines();
        ASSERT_EQ(lines.size(), 1u);
        // The second argument of the load is the name that the log uses for the source.
        EXPECT_NE(lines[0].find("fields.csb"), std::string::npos);
    }
}

TEST_F(LayoutLoaderTest, AbsurdNestingIsCutNotFatal)
{
    // Far deeper than any call stack would survive if parsing or building recursed.
    const int levels = 200000;
    std::string deep;
    // A level takes 14 characters to open and 2 to close, so 200000 levels need 3.2 million
    // characters.
    deep.reserve(levels * 16);
    for (int i = 0; i < levels; ++i) {
        deep += R"({"children": [)";
    }
    for (int i = 0; i < levels; ++i) {
        deep += "]}";
    }
    RefPtr<Node> root(LayoutLoader::createNodeFromString(wrap(deep), "deep.csb"));
    ASSERT_TRUE(root);
    // treeDepth counts the root as 1, so the limit includes the root as well.
    EXPECT_EQ(treeDepth(root.get()), LayoutLoader::kMaxDepth);
    // One line for the whole cut, not one for each of the many levels dropped.
    EXPECT_EQ(logLines().size(), 1u);

    // The same depth inside a field value, and cut off unterminated.
    std::string deepValue = R"({"position": )" + std::string(levels, '[') + std::string(levels, ']') + "}";
    Logger::getInstance().clear();
    RefPtr<Node> valueRoot(LayoutLoader::createNodeFromString(wrap(deepValue), "deep-value.csb"));
    ASSERT_TRUE(valueRoot);
    // The nested arrays are not a pair of numbers, so the position keeps its default like any
    // other wrong field.
    EXPECT_EQ(valueRoot->getPosition(), Vec2());
    EXPECT_EQ(logLines().size(), 1u);

    Logger::getInstance().clear();
    // Brackets that are never closed are not valid JSON, so here the answer is null, unlike the
    // two loads above.
    EXPECT_EQ(LayoutLoader::createNodeFromString(std::string(levels, '['), "open.csb"), nullptr);
    EXPECT_EQ(logLines().size(), 1u);
    // The timeline loader copes with the same depth. The text has no timeline in it, and that
    // still gives an object, not null.
    EXPECT_NE(LayoutLoader::createTimelineFromString(wrap(deep), "deep.csb"), nullptr);
}

TEST_F(LayoutLoaderTest, ParticleNodesUseTheRegisteredFactory)
{
    const std::string layout =
        wrap(R"({"children": [{"kind": "Particle", "name": "Particle", "plist": "sanhua2.plist", "tag": 3,
                                "position": [5, 6]}]})");
    std::vector<std::string> asked;
    LayoutLoader::setParticleFactory([&](const std::string& plist) -> Node* {
        asked.push_back(plist);
        Node* system = Node::create();
        // The name is set so that the check below can show it being replaced by the layout's own.
        system->setName("made by the factory");
        return system;
    });
    RefPtr<Node> root(LayoutLoader::createNodeFromString(layout, "p.csb"));
    ASSERT_TRUE(root);
    // Asked once, with the file name just as the layout has it.
    ASSERT_EQ(asked, std::vector<std::string>{"sanhua2.plist"});
    Node* made = root->getChildByTag(3);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getTypeName(), "Node");
    EXPECT_EQ(made->getName(), "Particle"); // the layout's fields win over the factory's
    EXPECT_EQ(made->getPosition(), Vec2(5, 6));
    EXPECT_TRUE(logLines().empty());

    // A factory that cannot make the system: a placeholder stands in, with one line.
    LayoutLoader::setParticleFactory([](const std::string&) -> Node* { return nullptr; });
    root = RefPtr<Node>(LayoutLoader::createNodeFromString(layout, "p.csb"));
    ASSERT_TRUE(root);
    auto* placeholder = dynamic_cast<ParticlePlaceholder*>(root->getChildByTag(3));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->getPlistFile(), "sanhua2.plist");
    // The first load logged nothing, so this line belongs to the second one and no clear() is
    // needed between them.
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(LayoutLoaderTest, DemoLayoutShowsEveryKindAndItsTimelineLoops)
{
    // The pictures come from the asset pack when it has been built.
    FileUtils::getInstance().setResourceRoot(std::string(LARK_BINARY_DIR) + "/assets");
    const std::string demo = std::string(LARK_SOURCE_DIR) + "/assets/demo/demo.csb";
    RefPtr<Node> root(LayoutLoader::createNode(demo));
    ASSERT_TRUE(root);
    std::multiset<std::string> types;
    collectTypes(root.get(), types);
    for (const char* kind : {"Panel", "Sprite", "Label", "ParticlePlaceholder"}) {
        EXPECT_GT(types.count(kind), 0u) << kind;
    }
    // Nested nodes told apart by tag, each with its shadow of the same tag.
    Node* stars = root->findDescendantByName("stars");
    ASSERT_NE(stars, nullptr);
    for (int tag = 1; tag <= 3; ++tag) {
        int named = 0;
        int shadows = 0;
        for (Node* child : stars->getChildren()) {
            // Nodes share their names, so only name and tag together pick out one of them.
            named += child->getName() == "star" && child->getTag() == tag;
            shadows += child->getName() == "yingzi" && child->getTag() == tag;
        }
        EXPECT_EQ(named, 1) << tag;
        EXPECT_EQ(shadows, 1) << tag;
    }
    // Only missing pictures may be reported (they come from the picture tool's build).
    for (const std::string& line : logLines()) {
        // Relies on the word "picture" being in the loader's message for a missing one; other
        // wording would fail here.
        EXPECT_NE(line.find("picture"), std::string::npos) << line;
    }

    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    scene->addChild(root.get());
    // Drops the picture lines allowed above, so that the last check sees only what the timeline
    // logs.
    Logger::getInstance().clear();
    RefPtr<Timeline> timeline(LayoutLoader::createTimeline(demo));
    ASSERT_TRUE(timeline);
    ASSERT_GT(timeline->getDuration(), 0);
    ASSERT_FALSE(timeline->getTracks().empty());
    // The tag is how the action is found again on the node after the run.
    timeline->setTag(1101);
    timeline->gotoFrameAndPlay(0, true);
    root->runAction(timeline.get());
    // One step of 1/60 second advances the timeline by one frame, so two full rounds and 7 steps
    // more end on frame 7. With a duration of 60 that would be 127 steps, wrapping at 60 and 120.
    // This needs a duration above 7.
    for (int frame = 0; frame < timeline->getDuration() * 2 + 7; ++frame) {
        Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    // A looping timeline does not finish, so it must still be attached after two rounds.
    EXPECT_EQ(root->getActionByTag(1101), timeline.get());
    EXPECT_EQ(timeline->getCurrentFrame(), 7);
    EXPECT_TRUE(logLines().empty()); // every track found its node
}

TEST_F(LayoutLoaderTest, MutatedLayoutsLoadOrFailCleanly)
{
    const std::string demo = FileUtils::getInstance().getStringFromFile(std::string(LARK_SOURCE_DIR) +
                                                                        "/assets/demo/demo.csb");
    ASSERT_FALSE(demo.empty());
    // Many of the 1500 rounds log something, which would flood the test output.
    Logger::getInstance().setEcho(false);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // A fixed seed gives the same damaged texts in each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat quickly; with an odd factor and an odd addend
        // the last one simply alternates. Dropping 8 bits keeps that pattern out of the small
        // remainders taken below.
        return seed >> 8;
    };
    // Mostly characters that mean something in JSON, plus the bytes 0xFF and 0x80, which are not
    // valid UTF-8 on their own.
    const char replacements[] = "{}[]\",:0-9.eE \xff\x80tfn#/";
    int loaded = 0;
    int refused = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string mutant = demo;
        // One to four edits, few enough for a fair share of the texts to stay loadable.
        const int edits = 1 + int(next() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = next() % mutant.size();
            switch (next() % 3) {
            case 0:
                // The size of the array includes the closing zero, and the minus one keeps it from
                // being picked.
                mutant[at] = replacements[next() % (sizeof replacements - 1)];
                break;
            case 1:
                // Removes one to eight characters; near the end erase() simply stops at the end of
                // the string.
                mutant.erase(at, 1 + next() % 8);
                break;
            default:
                mutant.insert(at, 1, replacements[next() % (sizeof replacements - 1)]);
                break;
            }
            if (mutant.empty()) {
                // The next edit takes a remainder by the length, which must not be zero.
                mutant = "{";
            }
        }
        Logger::getInstance().clear();
        RefPtr<Node> root(LayoutLoader::createNodeFromString(mutant, "mutant.csb"));
        if (!root) {
            ++refused;
            // A refused text must leave exactly one line. The damaged text is printed on failure,
            // so that it can be tried by itself.
            ASSERT_EQ(Logger::getInstance().lines().size(), 1u) << mutant;
            continue;
        }
        ++loaded;
        RefPtr<Timeline> timeline(LayoutLoader::createTimelineFromString(mutant, "mutant.csb"));
        // A text good enough for nodes must also give a timeline object, even when the damage hit
        // the timeline's own part.
        ASSERT_TRUE(timeline);
        timeline->gotoFrameAndPlay(0, true);
        scene->addChild(root.get());
        root->runAction(timeline.get());
        // A few frames let the tracks act on the damaged tree, where nodes they name may be
        // missing or of another kind.
        for (int frame = 0; frame < 3; ++frame) {
            Director::getInstance()->mainLoop(1.0f / 60.0f);
        }
        // Empties the scene again, so that trees from earlier rounds do not run along in later
        // ones.
        root->removeFromParent();
    }
    // Both paths were exercised, not just one of them.
    EXPECT_GT(loaded, 100);
    EXPECT_GT(refused, 100);
}
