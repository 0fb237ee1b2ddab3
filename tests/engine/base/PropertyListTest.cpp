// The property-list reader: every value kind of a top-level dictionary, nested
// containers kept shallow, and texts that are not property lists.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/PropertyList.h"

using namespace lark;

TEST(PropertyList, ReadsEveryKindOfTheTopDictionary)
{
    // The text puts harmless clutter in the reader's way: a DOCTYPE and a comment before the
    // dictionary, spaces around 90.5, line breaks inside the data element and an escaped ampersand
    // in the picture name.
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist SYSTEM "plist.dtd">
<plist version="1.0">
<!-- written by hand -->
<dict>
    <key>angle</key>        <real> 90.5 </real>
    <key>maxParticles</key> <integer>50</integer>
    <key>tiny</key>         <real>-1.5e-3</real>
    <key>name</key>         <string>star &amp; moon.png</string>
    <key>on</key>           <true/>
    <key>off</key>          <false/>
    <key>image</key>        <data>
        Zm9v
    </data>
    <key>nested</key>       <dict><key>inner</key><real>1</real></dict>
    <key>list</key>         <array><real>1</real><real>2</real></array>
    <key>empty</key>        <string></string>
</dict>
</plist>)";
    PlistDictionary d;
    std::string error;
    ASSERT_TRUE(parsePropertyList(xml, d, error)) << error;
    // Ten counts the keys of the outer dictionary, with "nested" and "list" as one entry each; a
    // reader that flattened the inner dictionary would give eleven.
    EXPECT_EQ(d.size(), 10u);
    EXPECT_EQ(d.count("inner"), 0u); // nested keys stay inside their container

    struct Number {
        const char* key;
        double value;
    };
    for (const Number& n : {Number{"angle", 90.5}, Number{"maxParticles", 50}, Number{"tiny", -1.5e-3}}) {
        // The count is asserted first because at() throws on a missing key, which would hide which
        // key was lost.
        ASSERT_EQ(d.count(n.key), 1u) << n.key;
        EXPECT_EQ(d.at(n.key).kind, PlistValue::Kind::Number) << n.key;
        EXPECT_DOUBLE_EQ(d.at(n.key).number, n.value) << n.key;
    }
    EXPECT_EQ(d.at("name").kind, PlistValue::Kind::String);
    EXPECT_EQ(d.at("name").text, "star & moon.png");
    EXPECT_EQ(d.at("empty").kind, PlistValue::Kind::String);
    EXPECT_EQ(d.at("empty").text, "");
    EXPECT_EQ(d.at("on").kind, PlistValue::Kind::Boolean);
    EXPECT_TRUE(d.at("on").boolean);
    EXPECT_EQ(d.at("off").kind, PlistValue::Kind::Boolean);
    EXPECT_FALSE(d.at("off").boolean);
    EXPECT_EQ(d.at("image").kind, PlistValue::Kind::String);
    // Data comes back as a String with its base64 text still encoded. The search leaves open
    // whether the white space around it is kept.
    EXPECT_NE(d.at("image").text.find("Zm9v"), std::string::npos);
    EXPECT_EQ(d.at("nested").kind, PlistValue::Kind::Container);
    EXPECT_EQ(d.at("list").kind, PlistValue::Kind::Container);
}

TEST(PropertyList, KeepsBadNumbersAsInvalidAndTheLastOfARepeatedKey)
{
    // Each of the first five fails as a number in its own way: no digits at all, beyond the range
    // of a double, empty, not finite, and a good number with letters after it.
    const std::string xml = R"(<dict>
        <key>a</key><real>abc</real>
        <key>b</key><real>1e999</real>
        <key>c</key><integer></integer>
        <key>d</key><real>nan</real>
        <key>e</key><real>12px</real>
        <key>k</key><real>1</real>
        <key>k</key><real>2</real>
    </dict>)";
    PlistDictionary d;
    std::string error;
    ASSERT_TRUE(parsePropertyList(xml, d, error)) << error; // a bare dictionary is a list too
    // A bad number spoils its own entry and not the whole list: the parse succeeds and the key
    // stays, marked Invalid.
    for (const char* key : {"a", "b", "c", "d", "e"}) {
        EXPECT_EQ(d.at(key).kind, PlistValue::Kind::Invalid) << key;
    }
    // The raw text is kept beside the Invalid mark, so a caller can still show what was written.
    EXPECT_EQ(d.at("e").text, "12px");
    EXPECT_DOUBLE_EQ(d.at("k").number, 2.0);
}

TEST(PropertyList, RefusesTextsThatAreNotPropertyLists)
{
    struct Case {
        const char* xml;
        const char* reason;
    };
    // The reasons are fragments looked for inside the error. Where two keys follow each other the
    // error must name "a", the one left without a value, not "b".
    const Case cases[] = {
        {"", "not XML"},
        {"<plist><dict><key>a</key><real>1</real>", "not XML"},
        {"<plist version=\"1.0\"><array/></plist>", "dictionary"},
        {"<html><body/></html>", "dictionary"},
        {"<plist><dict><key>a</key></dict></plist>", "\"a\" has no value"},
        {"<plist><dict><key>a</key><key>b</key><real>1</real></dict></plist>", "\"a\" has no value"},
        {"<plist><dict><real>1</real></dict></plist>", "<real> where a <key>"},
    };
    for (const Case& c : cases) {
        PlistDictionary d;
        // An entry planted beforehand shows that a refused text does not leave the caller with
        // values from an earlier parse.
        d["stale"] = PlistValue{};
        std::string error;
        EXPECT_FALSE(parsePropertyList(c.xml, d, error)) << c.xml;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.xml << " -> " << error;
        EXPECT_EQ(d.count("stale"), 0u) << c.xml;
    }
}
