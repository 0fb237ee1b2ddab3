// Frame animation on sprites: which picture shows in which frame, the return to the
// sprite's own picture after a pass, endless passes and missing frame files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "tests/engine/actions/StageFixture.h"

using namespace lark;

namespace {

// Plays animations on a sprite, lists the file name it shows after each frame and compares that
// list with one built from runs of equal names. The pictures are real files, written before each
// case and deleted afterwards. Picture 4 is the sprite's own and 1 to 3 serve as animation frames,
// so a 4 in the list means the own picture is back. A picture due at frame n already shows in the
// reading of frame n, which is why the first run is one shorter than its duration.
class AnimateTest : public lark::testing::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        // FileUtils is shared by the whole process, so it is cleared of earlier settings before
        // the root is set below.
        FileUtils::getInstance().reset();
        // ctest runs the cases as parallel processes: each gets a folder of its own.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = std::filesystem::path(::testing::TempDir()) / ("lark_animate_" + test + "_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        FileUtils::getInstance().setResourceRoot(dir.string());
        // Pictures of different widths, so the content size tells them apart too.
        for (int width = 1; width <= 4; ++width) {
            RefPtr<Image> image(new Image());
            // The RefPtr holds a reference of its own, so the one from `new` is given up here;
            // otherwise the image would outlive the loop.
            image->release();
            // A fatal failure here ends SetUp, and the test body is then not run.
            ASSERT_TRUE(image->initWithSize(width, 1));
            ASSERT_TRUE(image->saveToFile((dir / name(width)).string()));
        }
    }

    void TearDown() override
    {
        // The stage is taken down while its files still exist. Below, the error code form of
        // remove_all does not throw on a file system error, so a folder that cannot be deleted
        // does not fail the test.
        StageFixture::TearDown();
        FileUtils::getInstance().reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    static std::string name(int width) { return "w" + std::to_string(width) + ".png"; }

    Sprite* addSprite()
    {
        Sprite* sprite = Sprite::create(name(4));
        EXPECT_NE(sprite, nullptr);
        scene->addChild(sprite);
        return sprite;
    }

    // The file shown after each of `count` frames.
    std::vector<std::string> record(Sprite* sprite, int count)
    {
        std::vector<std::string> shown;
        for (int i = 0; i < count; ++i) {
            // The frame runs before the reading, so entry 0 is the state after frame 1, not at
            // time 0.
            runFrames(1);
            shown.push_back(sprite->getFileName());
        }
        return shown;
    }

    static std::vector<std::string> repeated(const std::string& file, int count)
    {
        return std::vector<std::string>(static_cast<std::size_t>(count), file);
    }

    static std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts)
    {
        std::vector<std::string> all;
        for (const auto& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    std::filesystem::path dir;
};

TEST_F(AnimateTest, EachFrameShowsFromItsStartTime)
{
    Sprite* sprite = addSprite();
    auto* animate = Animate::create(Animation::create({name(1), name(2), name(3)}, 0.1f));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);
    sprite->runAction(animate);
    const auto shown = record(sprite, 18);
    // At 6 frames a picture, the second starts at frame 6 and the third at 12, giving frames 1 to
    // 5, 6 to 11 and 12 to 18. The action ends in frame 18 and the third picture stays up, which
    // makes its run 7.
    EXPECT_EQ(shown, concat({repeated(name(1), 5), repeated(name(2), 6), repeated(name(3), 7)}));
    EXPECT_EQ(sprite->getContentSize(), Size(3.0f, 1.0f));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoreShowsTheOwnPictureAfterThePass)
{
    Sprite* sprite = addSprite();
    RefPtr<Animation> animation(Animation::create({name(1), name(2)}, 0.1f)); // used twice
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation.get()));
    const auto shown = record(sprite, 12);
    // Frame 12 ends the pass and already shows the own picture, so the second run stops at 6.
    EXPECT_EQ(shown, concat({repeated(name(1), 5), repeated(name(2), 6), {name(4)}}));
    EXPECT_EQ(sprite->getContentSize(), Size(4.0f, 1.0f));

    // Stopped half-way it goes back as well.
    sprite->runAction(Animate::create(animation.get()));
    // Frame 8 of the new pass lies within the second picture's frames, 6 to 11.
    runFrames(8);
    EXPECT_EQ(sprite->getFileName(), name(2));
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getFileName(), name(4));
}

TEST_F(AnimateTest, EndlessAnimationStartsOverOnTime)
{
    // Two frames, 0.3 s each, back to the first after each pass, without end.
    Sprite* sprite = addSprite();
    auto* animation = Animation::create({name(1), name(2)}, 0.3f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(RepeatForever::create(Animate::create(animation)));
    const auto shown = record(sprite, 72);
    // A pass is 36 frames: picture 1 in 1 to 17, picture 2 in 18 to 35. In frame 36 the pass ends
    // and the next one starts at once, so picture 1 is read there and the own picture never is,
    // although restoring is on.
    const auto pass = concat({repeated(name(1), 17), repeated(name(2), 18)});
    EXPECT_EQ(shown, concat({pass, {name(1)}, pass, {name(1)}}));
}

TEST_F(AnimateTest, LoopsPlayThePassAgainWithinOneAction)
{
    Sprite* sprite = addSprite();
    auto* animate = Animate::create(Animation::create({name(1), name(2)}, 0.05f, 2));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.2f);
    sprite->runAction(animate);
    // 0.05 s is 3 frames, so the changes come at frames 3, 6 and 9, and the last picture keeps
    // frame 12 as well: 2, 3, 3 and 4.
    EXPECT_EQ(record(sprite, 12), concat({repeated(name(1), 2), repeated(name(2), 3), repeated(name(1), 3),
                                          repeated(name(2), 4)}));
}

TEST_F(AnimateTest, MissingFrameIsSkippedAndLoggedOnce)
{
    Logger::getInstance().clear();
    Logger::getInstance().setEcho(false);
    Sprite* sprite = addSprite();
    auto* animation = Animation::create({name(1), "nowhere.png", name(3)}, 0.05f);
    sprite->runAction(RepeatForever::create(Animate::create(animation)));
    // A pass is 9 frames: picture 1 shows in 1 to 5 and picture 3 in 6 to 8. Frame 9 already
    // belongs to picture 1 of the next pass, so its second run is 9 to 14.
    const auto shown = record(sprite, 18);
    Logger::getInstance().setEcho(true);
    // The missing middle frame leaves the first one up; each pass ends with a restart.
    EXPECT_EQ(shown, concat({repeated(name(1), 5), repeated(name(3), 3), repeated(name(1), 6), repeated(name(3), 3),
                             {name(1)}}));
    std::size_t missing = 0;
    for (const auto& line : Logger::getInstance().lines()) {
        // Both passes reach the missing frame, yet just one line may name it.
        missing += line.text.find("nowhere.png") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(missing, 1u);
}

TEST_F(AnimateTest, OnAPlainNodeItOnlyTakesItsTime)
{
    Node* node = addNode();
    node->runAction(Animate::create(Animation::create({name(1)}, 0.1f)));
    // runUntilIdle gives the frame number since the start of the test. It equals the duration of 6
    // frames only because no frame ran before.
    EXPECT_EQ(runUntilIdle(node), 6);
}

} // namespace
