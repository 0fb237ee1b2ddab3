// A driver run on a small known scene, for the screenshot and window tests: a
// 40 × 30 window, a white backdrop, a red 10-point square with its corner at (5, 5)
// and a blue one that moves 30 points right over one second.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/Image.h"
#include "player/BuiltinCommands.h"
#include "player/Driver.h"
#include "tests/player/DriverOutput.h"

namespace lark::player::shots {

using lark::test::logged;

constexpr int kShotWidth = 40;
constexpr int kShotHeight = 30;
// Colours as Image::getPixel is compared with them: red in the highest byte, then green, blue and
// alpha, so opaque red is FF 00 00 FF.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFF0000FFu;
constexpr std::uint32_t kBlue = 0x0000FFFFu;

class ShotApplication : public Application {
public:
    bool applicationDidFinishLaunching() override
    {
        Scene* scene = Scene::create();
        // Added first so that the squares are drawn over it.
        scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255), kShotWidth, kShotHeight));
        LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), 10, 10);
        red->setPosition(5, 5);
        scene->addChild(red);
        LayerColor* blue = LayerColor::create(Color4B(0, 0, 255, 255), 4, 4);
        // World y runs up while picture rows run down: 4 points high at y 20, the square fills
        // rows 6 to 9 of the 30.
        blue->setPosition(0, 20);
        // Half a point per frame at 60 frames a second: after 10 frames the left edge is at x 5,
        // after 60 it rests at 30.
        blue->runAction(MoveBy::create(1.0f, Vec2(30, 0)));
        scene->addChild(blue);
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }
};

// SetUp makes no driver; a test calls makeDriver first, and may call it again for another one.
class ShotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logger::getInstance().clear();
        Logger::getInstance().setEcho(false);
        folder = std::filesystem::temp_directory_path() /
                 ("lark-shots-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        // The tests write their pictures here, so the folder has to exist before a script runs.
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // The driver goes first, while the shared services it ran with are still as the test left
        // them.
        driver.reset();
        FileUtils::getInstance().reset();
        Logger::getInstance().setEcho(true);
        std::filesystem::remove_all(folder);
    }

    // A fresh driver of the fixture's size with the built-in commands and the app.
    Driver& makeDriver(int bannerHeight = 50)
    {
        PlayerOptions options;
        options.width = kShotWidth;
        options.height = kShotHeight;
        options.bannerHeight = bannerHeight;
        // Replaces any earlier driver, so a reference from a previous call must not be used any
        // more.
        driver = std::make_unique<Driver>(options, printed.output());
        registerBuiltinCommands(*driver);
        driver->setApplicationFactory([] { return new ShotApplication(); });
        return *driver;
    }

    // Needs a driver from makeDriver: the pointer is used without a check.
    int run(const std::string& script)
    {
        std::istringstream in(script);
        return driver->run(in);
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // The picture in `file`, or null; released by the caller's RefPtr.
    RefPtr<Image> load(const std::string& file) const
    {
        RefPtr<Image> image(new Image());
        // A new Image starts with one reference of its own and the RefPtr adds a second. Dropping
        // the first leaves the RefPtr as sole owner.
        image->release();
        if (!image->initWithImageFile(file)) {
            return RefPtr<Image>();
        }
        return image;
    }

    std::filesystem::path folder;
    // Declared before `driver`, which writes to it, so that it is destroyed later.
    lark::test::CapturedOutput printed;
    std::unique_ptr<Driver> driver;
};

} // namespace lark::player::shots
