// The engine log: a bounded ring of the newest lines, and listeners that hear every
// line however many the ring has let go.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Log.h"

using namespace lark;

namespace {

// Writes lines to the process-wide logger and reads them back from its ring or through a listener.
// As the logger is shared, the fixture empties it before and after each case and keeps echo off in
// between. Numbered lines make a gap or a wrong order visible, and the inputs are set around the
// two bounds: lines kept and bytes per line.
class EngineLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logger::getInstance().setEcho(false);
        Logger::getInstance().clear();
    }
    void TearDown() override
    {
        Logger::getInstance().clear();
        Logger::getInstance().setEcho(true);
    }

    static void writeNumbered(std::size_t from, std::size_t count)
    {
        for (std::size_t i = from; i < from + count; ++i) {
            log("line " + std::to_string(i));
        }
    }
};

} // namespace

TEST_F(EngineLogTest, KeepsTheNewestLinesInOrderUpToItsBound)
{
    constexpr std::size_t cap = Logger::kKeptLines;
    struct Case {
        std::size_t written;
        std::size_t kept;
    };
    const Case cases[] = {{1, 1}, {cap - 1, cap - 1}, {cap, cap}, {cap + 1, cap}, {3 * cap + 7, cap}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        Logger::getInstance().clear();
        writeNumbered(0, c.written);
        const std::vector<LogLine> lines = Logger::getInstance().lines();
        ASSERT_EQ(lines.size(), c.kept);
        // Oldest first, no gap: the ring let go of exactly the oldest lines.
        const std::size_t first = c.written - c.kept;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Fatal, so a shifted ring stops at the first wrong line instead of failing for each
            // one.
            ASSERT_EQ(lines[i].text, "line " + std::to_string(first + i)) << "at " << i;
        }
    }
}

TEST_F(EngineLogTest, AListenerHearsEveryLinePastTheBoundUntilItIsRemoved)
{
    std::vector<std::string> heard;
    // The callback holds a reference to `heard`, so it must be removed before that vector goes
    // away. With the checks placed after the removal, a fatal one cannot leave it registered.
    const int id = Logger::getInstance().addListener([&heard](const LogLine& line) { heard.push_back(line.text); });
    writeNumbered(0, Logger::kKeptLines + 5);
    Logger::getInstance().clear(); // the ring's clear is not the listener's
    log("after the clear");
    Logger::getInstance().removeListener(id);
    log("after the removal");

    // The kKeptLines + 5 numbered lines and the one after the clear; the line after the removal is
    // not heard.
    ASSERT_EQ(heard.size(), Logger::kKeptLines + 6);
    EXPECT_EQ(heard.front(), "line 0");
    EXPECT_EQ(heard[Logger::kKeptLines + 4], "line " + std::to_string(Logger::kKeptLines + 4));
    EXPECT_EQ(heard.back(), "after the clear");
    EXPECT_EQ(Logger::getInstance().lines().size(), 2u) << "the ring still keeps what came after its clear";
}

TEST_F(EngineLogTest, AFormattedLineIsKeptWholeUpToItsBoundAndCutAtACharacterPastIt)
{
    // The brackets add 2 bytes, so the logged lines are 1025, 1026 and 5002 bytes long, and the
    // last is one byte short of kMaxLogLineBytes.
    const std::string lengths[] = {std::string(1023, 'a'), std::string(1024, 'b'), std::string(5000, 'c'),
                                   std::string(kMaxLogLineBytes - 3, 'd')};
    for (const std::string& text : lengths) {
        SCOPED_TRACE(text.size());
        Logger::getInstance().clear();
        logf("[%s]", text.c_str());
        const std::vector<LogLine> lines = Logger::getInstance().lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, "[" + text + "]");
    }
    // Past the bound, a two-byte character straddling it is left out whole.
    std::string longer(kMaxLogLineBytes - 2, 'e');
    // With the bracket, kMaxLogLineBytes - 1 bytes stand before this UTF-8 character: its first
    // byte is the last one within the bound and its second is past it.
    longer += "\xc3\xa9";
    longer += std::string(100, 'f');
    Logger::getInstance().clear();
    logf("[%s", longer.c_str());
    const std::vector<LogLine> lines = Logger::getInstance().lines();
    ASSERT_EQ(lines.size(), 1u);
    const std::size_t total = longer.size() + 1;
    const std::string kept = "[" + std::string(kMaxLogLineBytes - 2, 'e');
    // The count covers everything left out: the 2 bytes of the character and the 100 of 'f', 102
    // in all.
    EXPECT_EQ(lines[0].text, kept + " ... (" + std::to_string(total - kept.size()) + " more bytes)");
}
