// Text labels: block sizes from lines and wrapping, where the ink lands for each
// alignment, broken UTF-8, missing fonts, and drawing through the renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

using namespace lark;

namespace {

// Checks labels from the outside, by their content size, line count and the alpha of their
// texture. Expected sizes are mostly measured from other labels with the same font instead of
// written as pixel numbers, so they don't depend on one font's metrics. Ink positions are read by
// copying the texture into an image and scanning rows, and two tests go on to draw the label
// through a renderer and read the pixels back. The default font path and the log are shared state:
// the log is emptied before each test and the font path put back after it.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->reset();
        Logger::getInstance().clear();
    }
    void TearDown() override
    {
        // One test points the default at a missing file; without this, labels made later in the
        // same process would come out blank.
        Label::setDefaultFontPath(LARK_FONT_DEFAULT);
        Director::getInstance()->reset();
    }
};

// Returns an owning RefPtr, so a label used only within one expression lives until its size has
// been read.
RefPtr<Label> makeLabel(const std::string& text, float size = 24.0f, TextAlignment align = TextAlignment::Left)
{
    return RefPtr<Label>(Label::create(text, size, align));
}

// Ink columns of the texture rows [rowBegin, rowEnd): first and last column with alpha.
struct InkSpan {
    // -1 in both fields means no ink was found, so the tests use first >= 0 to ask whether there
    // is any.
    int first = -1;
    int last = -1;
};

// Row 0 is the top of the text, so the first of two lines is [0, h / 2). The range must lie within
// the texture; a label without one gives the empty span.
InkSpan inkColumns(Label& label, int rowBegin, int rowEnd)
{
    InkSpan span;
    Texture2D* texture = label.getTexture();
    if (!texture) {
        return span;
    }
    RefPtr<Image> image(texture->newImage());
    image->release(); // newImage hands over one reference; the RefPtr keeps its own
    for (int y = rowBegin; y < rowEnd; ++y) {
        for (int x = 0; x < image->getWidth(); ++x) {
            // Alpha is the lowest byte of the pixel. The threshold leaves out faint edge pixels,
            // which would widen the span.
            if ((image->getPixel(x, y) & 0xFF) > 64) {
                // The -1 start has to be replaced, not compared, since std::min would keep it; for
                // last, std::max copes with it.
                span.first = span.first < 0 ? x : std::min(span.first, x);
                span.last = std::max(span.last, x);
            }
        }
    }
    return span;
}

} // namespace

TEST_F(LabelTest, BlockGrowsWithTextAndWithLines)
{
    const float one = makeLabel("a")->getContentSize().width;
    const float two = makeLabel("ab")->getContentSize().width;
    const float three = makeLabel("abc")->getContentSize().width;
    EXPECT_GT(one, 0.0f);
    EXPECT_GT(two, one);
    EXPECT_GT(three, two);

    RefPtr<Label> single = makeLabel("abc");
    RefPtr<Label> twoLines = makeLabel("abc\nabc");
    RefPtr<Label> threeLines = makeLabel("abc\n\nabc");
    EXPECT_EQ(single->getLineCount(), 1u);
    EXPECT_EQ(twoLines->getLineCount(), 2u);
    EXPECT_EQ(threeLines->getLineCount(), 3u); // an empty line still takes its height
    // The width is that of the widest line, so repeating the same line adds height only.
    EXPECT_FLOAT_EQ(twoLines->getContentSize().width, single->getContentSize().width);
    EXPECT_FLOAT_EQ(twoLines->getContentSize().height, 2 * single->getContentSize().height);
    EXPECT_FLOAT_EQ(threeLines->getContentSize().height, 3 * single->getContentSize().height);

    // A bigger font makes a bigger block; the texture matches the block.
    RefPtr<Label> big = makeLabel("abc", 48.0f);
    // Asks for slightly less than double, because rounding may keep twice the font size from
    // giving exactly twice the height.
    EXPECT_GT(big->getContentSize().height, 1.9f * single->getContentSize().height);
    ASSERT_NE(big->getTexture(), nullptr);
    EXPECT_EQ(big->getTexture()->getPixelsWide(), int(big->getContentSize().width));
    EXPECT_EQ(big->getTexture()->getPixelsHigh(), int(big->getContentSize().height));
}

TEST_F(LabelTest, LineBreakPutsInkInBothLines)
{
    RefPtr<Label> label = makeLabel("Hello\nWorld");
    ASSERT_EQ(label->getLineCount(), 2u);
    // Lines are equally high, so half the height separates them.
    const int h = int(label->getContentSize().height);
    EXPECT_GE(inkColumns(*label, 0, h / 2).first, 0);
    EXPECT_GE(inkColumns(*label, h / 2, h).first, 0);
    // "\r\n" breaks once, like "\n".
    EXPECT_EQ(makeLabel("Hello\r\nWorld")->getContentSize(), label->getContentSize());
}

TEST_F(LabelTest, AlignmentMovesTheShortLine)
{
    // The short first line sits left, centred or right within the block the long line sets.
    const std::string text = "ii\nWWWWWWWW";
    struct Case {
        TextAlignment align;
        const char* what;
    };
    const Case cases[] = {{TextAlignment::Left, "left"}, {TextAlignment::Center, "center"},
                          {TextAlignment::Right, "right"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Label> label = makeLabel(text, 24.0f, c.align);
        const int w = int(label->getContentSize().width);
        const int h = int(label->getContentSize().height);
        const InkSpan shortLine = inkColumns(*label, 0, h / 2);
        const InkSpan longLine = inkColumns(*label, h / 2, h);
        ASSERT_GE(shortLine.first, 0);
        ASSERT_GE(longLine.first, 0);
        // Glyphs need not fill their advance, so three pixels of slack are allowed on each side;
        // the last column is w - 1, hence w - 4 below.
        EXPECT_LE(longLine.first, 3);
        EXPECT_GE(longLine.last, w - 4);
        switch (c.align) {
        case TextAlignment::Left:
            EXPECT_LE(shortLine.first, 3);
            EXPECT_LT(shortLine.last, w / 2);
            break;
        case TextAlignment::Center:
            // Compares the middle of the ink with the middle of the block.
            EXPECT_NEAR((shortLine.first + shortLine.last) / 2.0, w / 2.0, 3.0);
            break;
        case TextAlignment::Right:
            EXPECT_GT(shortLine.first, w / 2);
            EXPECT_GE(shortLine.last, w - 4);
            break;
        }
    }

    // Changing only the alignment redraws the picture at the same size.
    RefPtr<Label> label = makeLabel(text);
    const Size before = label->getContentSize();
    const int h = int(before.height);
    const int leftFirst = inkColumns(*label, 0, h / 2).first;
    label->setAlignment(TextAlignment::Right);
    EXPECT_EQ(label->getContentSize(), before);
    // Ten pixels is far beyond edge noise, so the picture really was redrawn although the size
    // stayed the same.
    EXPECT_GT(inkColumns(*label, 0, h / 2).first, leftFirst + 10);
}

TEST_F(LabelTest, WrapsAtSpacesThenInsideOverlongWords)
{
    // The limits are measured with the font under test, which lets the cases sit right at the edge
    // of fitting.
    const float lineWidth = makeLabel("aaa aaa")->getContentSize().width;
    const float oneLineHeight = makeLabel("a")->getContentSize().height;

    RefPtr<Label> label = makeLabel("aaa aaa aaa");
    label->setMaxLineWidth(lineWidth); // exactly the width of "aaa aaa": it still fits
    ASSERT_EQ(label->getLineCount(), 2u);
    // The space at the break does not count: the lines are "aaa aaa" and "aaa", and the block is
    // no wider than the first.
    EXPECT_FLOAT_EQ(label->getContentSize().width, lineWidth);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 2 * oneLineHeight);

    label->setMaxLineWidth(lineWidth - 1.0f); // one point less: every word gets a line
    EXPECT_EQ(label->getLineCount(), 3u);
    EXPECT_LE(label->getContentSize().width, lineWidth - 1.0f);

    // A word longer than the line breaks between letters; no line is ever empty.
    RefPtr<Label> word = makeLabel("abcdefghijklmnop");
    const float full = word->getContentSize().width;
    word->setMaxLineWidth(full / 3.0f);
    // Lines of at most a third of the width need at least three; letters that don't divide evenly
    // may need more.
    EXPECT_GE(word->getLineCount(), 3u);
    EXPECT_LE(word->getContentSize().width, full / 3.0f);
    word->setMaxLineWidth(1.0f); // narrower than any letter: one letter a line
    // Each line takes at least one letter even when that letter exceeds the limit, so wrapping
    // always moves forward: 16 letters, 16 lines.
    EXPECT_EQ(word->getLineCount(), 16u);

    // Ideographs break anywhere (their picture may be missing; their advance is not).
    RefPtr<Label> ideographs = makeLabel("\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xBD\xA0\xE5\xA5\xBD");
    const float ideographWidth = ideographs->getContentSize().width;
    // Four characters of three bytes each and no space among them: half the width leaves two a
    // line.
    ideographs->setMaxLineWidth(ideographWidth / 2.0f);
    EXPECT_EQ(ideographs->getLineCount(), 2u);

    // Zero switches the limit off rather than being a width nothing fits in.
    label->setMaxLineWidth(0.0f); // no wrapping again
    EXPECT_EQ(label->getLineCount(), 1u);
}

TEST_F(LabelTest, BrokenUtf8ShowsOneReplacementPerBrokenSequence)
{
    const std::string mark = "\xEF\xBF\xBD";
    struct Case {
        const char* what;
        std::string broken;
        // Well-formed text with the marks written out; the broken text must measure the same, so
        // one mark too many or too few shows up in the width.
        std::string same;
    };
    // A sequence that starts well and is cut short becomes a single mark, as E2 82 before "x".
    // Where the second byte already rules the sequence out, each byte gets its own: three for ED
    // A0 80, four for F4 90 80 80. The literals are split before "b" because it is a hex digit and
    // would be read as part of the \x escape.
    const Case cases[] = {
        {"stray continuation byte", "a\x80" "b", "a" + mark + "b"},
        {"byte never used in UTF-8", "a\xFF" "b", "a" + mark + "b"},
        {"sequence cut short", "\xE2\x82" "x", mark + "x"},
        {"sequence cut at the end", "x\xF0\x9F\x98", "x" + mark},
        {"overlong slash", "\xC0\xAF", mark + mark},
        {"surrogate half", "\xED\xA0\x80", mark + mark + mark},
        {"past the last code point", "\xF4\x90\x80\x80", mark + mark + mark + mark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Label> broken = makeLabel(c.broken);
        RefPtr<Label> same = makeLabel(c.same);
        EXPECT_GT(broken->getContentSize().width, 0.0f);
        EXPECT_EQ(broken->getContentSize(), same->getContentSize());
        EXPECT_NE(broken->getTexture(), nullptr);
    }
}

TEST_F(LabelTest, EmptyTextHasNoSizeAndDrawsNothing)
{
    // Starts with real text, so that emptying it has a size to take back.
    RefPtr<Label> label = makeLabel("Hello");
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_EQ(label->getTexture(), nullptr);

    Renderer renderer(64, 64);
    // In the middle of the picture, where anything still drawn would change pixels that are
    // checked.
    label->setPosition(32, 32);
    renderer.renderScene(label.get(), Color4B(10, 20, 30, 255));
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(renderer.getPixelColor(x, y), Color4B(10, 20, 30, 255)) << x << "," << y;
        }
    }
}

TEST_F(LabelTest, DrawsTintedByTheNodeColour)
{
    RefPtr<Label> label = makeLabel("MMMM", 32.0f);
    label->setColor(Color3B(255, 0, 0));
    // Puts the block's corner at the origin, so the text extends into the picture instead of being
    // partly cut off.
    label->setAnchorPoint(Vec2::zero());
    Renderer renderer(200, 100);
    renderer.renderScene(label.get(), Color4B(0, 0, 0, 255));
    int red = 0;
    int other = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Color4B p = renderer.getPixelColor(x, y);
            // Edge pixels blend red with the black background, for example (120, 0, 0), and count
            // in neither group. Untinted white text would land in other.
            if (p.r > 200 && p.g < 30 && p.b < 30) {
                ++red;
            } else if (p.g > 30 || p.b > 30) {
                ++other;
            }
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_EQ(other, 0);
}

TEST_F(LabelTest, MissingFontLogsOnceAndShowsNothing)
{
    // Set before the labels are made, since they have no font path of their own and fall back on
    // this one.
    Label::setDefaultFontPath("/nonexistent/lark-no-such-font.ttf");
    RefPtr<Label> first = makeLabel("Hello");
    RefPtr<Label> second = makeLabel("World");
    EXPECT_EQ(first->getContentSize(), Size());
    EXPECT_EQ(second->getTexture(), nullptr);
    const auto lines = Logger::getInstance().lines();
    // Two labels failed on the same path, yet only the first failure is logged.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("lark-no-such-font.ttf"), std::string::npos);

    // A font of its own brings the label back while the default stays broken.
    second->setFontPath(LARK_FONT_DEFAULT);
    EXPECT_GT(second->getContentSize().width, 0.0f);
    EXPECT_NE(second->getTexture(), nullptr);
}

TEST_F(LabelTest, PictureIsRedrawnOnlyAfterAChange)
{
    RefPtr<Label> label = makeLabel("abc");
    Texture2D* first = label->getTexture();
    ASSERT_NE(first, nullptr);
    // Keeps the first texture alive, so a new one cannot be given the same address and the last
    // comparison of pointers stays meaningful.
    RefPtr<Texture2D> keep(first);
    EXPECT_EQ(label->getTexture(), first);
    label->setString("abc"); // the same text changes nothing
    EXPECT_EQ(label->getTexture(), first);
    label->setString("abd");
    EXPECT_NE(label->getTexture(), first);
}
