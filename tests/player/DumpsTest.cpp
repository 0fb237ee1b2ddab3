// The dumps' JSON: field set and values of a node, nesting of the tree, numbers
// written short and exact, and strings that stay valid JSON whatever a name holds.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <limits>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "player/Dumps.h"

using namespace lark;
using namespace lark::player;

namespace {

// Runs writeFloat on its own into a fresh buffer, so the result is the bare text of one number
// with no JSON around it. Returning a std::string copies the characters out before the buffer goes
// away.
std::string floatText(float value)
{
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writeFloat(writer, value);
    return buffer.GetString();
}

std::string timeText(double value)
{
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writeTime(writer, value);
    return buffer.GetString();
}

// Gives each test a director that has been reset and runs one empty scene named "scene", under
// which the tests build their nodes. The director is a singleton, so it is reset on both sides of
// a test to keep state from passing between them.
class DumpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->reset();
        scene = Scene::create();
        scene->setName("scene");
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    Scene* scene = nullptr;
};

} // namespace

TEST(DumpNumbers, FloatsAreShortestExactAndNeverBrokenJson)
{
    struct Case {
        float value;
        const char* text;
    };
    // 0.1f widened to double would print as 0.10000000149011612, and one third needs eight digits
    // to read back as the same float. Negative zero loses its sign, and infinity and NaN become
    // null because JSON has no number for them.
    const Case cases[] = {
        {0.1f, "0.1"}, {384.0f, "384"}, {-0.0f, "0"}, {-12.5f, "-12.5"}, {1.0f / 3.0f, "0.33333334"},
        {std::numeric_limits<float>::infinity(), "null"}, {std::numeric_limits<float>::quiet_NaN(), "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(floatText(c.value), c.text) << c.value;
    }
}

TEST(DumpNumbers, TimesRoundToTheMicrosecond)
{
    // 30 frames of a float 1/60 summed in a double is not 0.5.
    double t = 0.0;
    for (int i = 0; i < 30; ++i) {
        // The division is done in float, giving about 0.0166666675, so thirty of them add up to
        // about 0.500000026.
        t += 1.0f / 60.0f;
    }
    // Shows that the sum really is off, without which the next check would say nothing about
    // rounding.
    ASSERT_NE(t, 0.5);
    EXPECT_EQ(timeText(t), "0.5");
    EXPECT_EQ(timeText(1.0 / 60.0), "0.016667");
    EXPECT_EQ(timeText(0.0), "0");
}

TEST_F(DumpsTest, FindObjectsCarryExactlyTheContractFieldsWithWorldGeometry)
{
    Node* parent = Node::create();
    parent->setName("panel");
    parent->setPosition(100.0f, 200.0f);
    // The child's world size is doubled by this, while its dumped scaleX stays 1: x, y, w and h
    // are world values, scale and rotation the node's own.
    parent->setScale(2.0f);
    parent->setVisible(false);
    scene->addChild(parent);
    Node* child = Node::create();
    child->setName("item");
    child->setTag(4);
    child->setContentSize(Size(30.0f, 10.0f));
    // With the anchor in the middle, turning and scaling leave the centre in place. A dump of the
    // box's corner would give (115, 180) instead of (120, 210).
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10.0f, 5.0f);
    child->setScale(1.0f, 0.5f);
    child->setRotation(90.0f);
    child->setOpacity(128);
    parent->addChild(child);

    rapidjson::Document doc;
    doc.Parse(findJson({child}).c_str());
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_TRUE(doc.IsArray());
    ASSERT_EQ(doc.Size(), 1u);
    const auto& o = doc[0];
    std::vector<std::string> keys;
    for (auto it = o.MemberBegin(); it != o.MemberEnd(); ++it) {
        keys.emplace_back(it->name.GetString());
    }
    // The vectors compare in order, so a field that is added, dropped or moved fails here.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "tag", "visible", "shown", "opacity", "x", "y", "w", "h",
                                              "scaleX", "scaleY", "rotation", "parent"}));
    EXPECT_STREQ(o["name"].GetString(), "item");
    EXPECT_EQ(o["tag"].GetInt(), 4);
    EXPECT_TRUE(o["visible"].GetBool());
    EXPECT_FALSE(o["shown"].GetBool()); // the parent is hidden
    EXPECT_EQ(o["opacity"].GetInt(), 128);
    // Centre at the parent's (100, 200) + 2 × (10, 5); the 30 × 5 box turned a quarter
    // and doubled: 10 wide, 60 high.
    EXPECT_NEAR(o["x"].GetDouble(), 120.0, 1e-3);
    EXPECT_NEAR(o["y"].GetDouble(), 210.0, 1e-3);
    EXPECT_NEAR(o["w"].GetDouble(), 10.0, 1e-3);
    EXPECT_NEAR(o["h"].GetDouble(), 60.0, 1e-3);
    EXPECT_EQ(o["scaleX"].GetDouble(), 1.0);
    EXPECT_EQ(o["scaleY"].GetDouble(), 0.5);
    EXPECT_EQ(o["rotation"].GetDouble(), 90.0);
    EXPECT_STREQ(o["parent"].GetString(), "panel");
}

TEST_F(DumpsTest, TreeNestsChildrenInDrawOrderAndTheRootHasNoParent)
{
    Node* over = Node::create();
    over->setName("over");
    scene->addChild(over, 1);
    Node* under = Node::create();
    under->setName("under");
    // Added last but with the lower order, so a dump in order of adding would put "over" first and
    // fail below.
    scene->addChild(under, -1);
    Node* leaf = Node::create();
    leaf->setName("leaf");
    over->addChild(leaf);

    rapidjson::Document doc;
    doc.Parse(treeJson(scene).c_str());
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_STREQ(doc["name"].GetString(), "scene");
    // The root still has the "parent" member, with null as its value; reading a member that is
    // absent would trip RapidJSON's own assertion.
    EXPECT_TRUE(doc["parent"].IsNull());
    const auto& kids = doc["children"];
    ASSERT_EQ(kids.Size(), 2u);
    EXPECT_STREQ(kids[0]["name"].GetString(), "under");
    EXPECT_STREQ(kids[1]["name"].GetString(), "over");
    ASSERT_EQ(kids[1]["children"].Size(), 1u);
    EXPECT_STREQ(kids[1]["children"][0]["parent"].GetString(), "over");
    // A leaf carries an empty array, so a reader can walk "children" without testing for it.
    EXPECT_EQ(kids[1]["children"][0]["children"].Size(), 0u);

    EXPECT_EQ(treeJson(nullptr), "null");
}

TEST_F(DumpsTest, StringsWithQuotesNewlinesAndBadBytesStayOneLineOfValidJson)
{
    Node* odd = Node::create();
    // 0xFF occurs nowhere in valid UTF-8, so the name cannot be copied as it is into valid JSON.
    odd->setName(std::string("a\"b\nc\xff"));
    scene->addChild(odd);
    std::string json = findJson({odd});
    EXPECT_EQ(json.find('\n'), std::string::npos);
    rapidjson::Document doc;
    // RapidJSON does not check the encoding by default; with this flag a raw 0xFF left in the text
    // would be a parse error.
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(json.c_str());
    ASSERT_FALSE(doc.HasParseError());
    // Parsing undoes the escapes, so the quote and newline come back, and the bad byte reads as
    // U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(std::string(doc[0]["name"].GetString()), "a\"b\nc\xEF\xBF\xBD");

    // In the raw string \t is a backslash and a letter, the escape expected in the output. logJson
    // leaves the times out; logTimesJson pairs each with its text.
    EXPECT_EQ(logJson({{0.25, "x\ty"}, {0.5, "z"}}), R"(["x\ty","z"])");
    EXPECT_EQ(logTimesJson({{0.25, "x\ty"}}), R"([{"t":0.25,"text":"x\ty"}])");
}
