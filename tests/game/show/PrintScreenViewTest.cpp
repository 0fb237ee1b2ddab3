// The screenshot panel opened by the show scene's shutter: what the picture holds
// (the scene as it stood, never the button bar nor the panel), how it sits in the
// panel, the touch barrier and the hidden effect layer, and the one write per
// capture with the Java side asked 0.3 s after each press, or not at all without a
// path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/RenderTexture.h"
#include "engine/services/DesktopJavaSide.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoUiLayer.h"
#include "game/show/PrintScreenView.h"
#include "game/show/VexoPrintScreenManager.h"
#include "tests/game/show/ShowStage.h"

using namespace game;
using lark::Node;
using lark::RefPtr;
using lark::Vec2;
namespace fs = std::filesystem;

namespace {

class PrintScreenViewTest : public game::testing::ShowStage {
protected:
    // The Java stand-in gets a data folder: "getSDPictures" answers paths in it.
    void useDataFolder()
    {
        lark::DesktopJavaSideOptions options;
        options.dataDir = data.path().string();
        _java = std::make_unique<lark::DesktopJavaSide>(options);
        lark::JavaBridge::set(_java.get());
        _java->start();
    }

    // The show scene in photo mode, then the shutter: the panel it opened.
    PrintScreenView* takePhoto(ShowView* show)
    {
        openPhotoMode(show);
        tap(centreOf(tools(show)->getPart(ShowToolView::kShutterName)));
        PrintScreenView* found = nullptr;
        for (Node* child : VexoUiLayer::getInstance()->getChildren()) {
            found = dynamic_cast<PrintScreenView*>(child) != nullptr ? static_cast<PrintScreenView*>(child) : found;
        }
        EXPECT_NE(found, nullptr);
        return found;
    }

    static void press(PrintScreenView* panel, const char* button)
    {
        tap(centreOf(panel->getUINode()->findDescendantByName(button)));
    }

    fs::path picture(int n) const { return data.path() / "pictures" / ("picture_" + std::to_string(n) + ".png"); }

    // The screen as it stands now, drawn whole, as a straight RGBA picture.
    static RefPtr<lark::Image> screen()
    {
        RefPtr<lark::RenderTexture> shot(lark::RenderTexture::create(static_cast<int>(kWidth), static_cast<int>(kHeight)));
        shot->beginWithClear(lark::Color4B(0, 0, 0, 0));
        shot->visit(root());
        shot->end();
        RefPtr<lark::Image> image(shot->newImage());
        image->release();
        return image;
    }

    // How many pixels differ by more than 2 in any channel.
    static int differences(const lark::Image& a, const lark::Image& b)
    {
        EXPECT_EQ(a.getWidth(), b.getWidth());
        EXPECT_EQ(a.getHeight(), b.getHeight());
        if (a.getDataLen() != b.getDataLen()) {
            return -1;
        }
        int count = 0;
        for (std::size_t i = 0; i < a.getDataLen(); i += 4) {
            for (std::size_t c = 0; c < 4; ++c) {
                if (std::abs(a.getData()[i + c] - b.getData()[i + c]) > 2) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    }

    lark::filetest::TempDir data;
};

// [SECTION] the picture

TEST_F(PrintScreenViewTest, ThePictureIsTheSceneAtTheShutterWithoutTheBarOrThePanel)
{
    useDataFolder();
    ShowView* show = enterShow();
    stroke(design({300, 500}), design({300, 500}) + Vec2(120, 60)); // the bride moved
    openPhotoMode(show);

    // What the shutter leaves on the screen at its moment, drawn by hand: no frame,
    // no camera, no switches; and once with the button bar, once without.
    ShowToolView* camera = tools(show);
    show->getPhotoFrame()->setVisible(false);
    camera->setVisible(false);
    part(show, {"ui"})->setVisible(false);
    const RefPtr<lark::Image> withBar = screen();
    VexoButtonLayer::getInstance()->setVisible(false);
    const RefPtr<lark::Image> expected = screen();
    VexoButtonLayer::getInstance()->setVisible(true);
    show->getPhotoFrame()->setVisible(true);
    camera->setVisible(true);
    part(show, {"ui"})->setVisible(true);
    ASSERT_GT(differences(*withBar, *expected), 1000) << "the bar must show for the check to mean anything";

    PrintScreenView* panel = takePhoto(show);
    press(panel, PrintScreenView::kPhotoName);
    ASSERT_TRUE(fs::exists(picture(1)));
    RefPtr<lark::Image> written(new lark::Image());
    written->release();
    ASSERT_TRUE(written->initWithImageFile(picture(1).string()));
    EXPECT_EQ(differences(*written, *expected), 0);

    // The panel shows the same picture, fitted to "core".
    lark::RenderTexture* shown = VexoPrintScreenManager::getInstance()->getPicture();
    Node* slot = panel->getUINode()->findDescendantByName("png");
    ASSERT_EQ(shown->getParent(), slot);
    EXPECT_EQ(shown->getPosition(), Vec2(250, 300));
    EXPECT_FLOAT_EQ(shown->getScaleX(), 500.0f / kWidth);
    EXPECT_FLOAT_EQ(shown->getScaleY(), 600.0f / kHeight);
}

TEST_F(PrintScreenViewTest, EveryCaptureReusesThePictureClearedAndIsWrittenAnew)
{
    useDataFolder();
    ShowView* show = enterShow();
    PrintScreenView* first = takePhoto(show);
    lark::RenderTexture* picture1 = VexoPrintScreenManager::getInstance()->getPicture();
    press(first, PrintScreenView::kPhotoName);
    press(first, PrintScreenView::kCloseName);
    frames(1);
    EXPECT_EQ(countChildrenOfType<PrintScreenView>(VexoUiLayer::getInstance()), 0);

    // With the scene's layouts hidden the second capture shows nothing, not the first.
    show->getUIBgNode()->setVisible(false);
    show->getUINode()->setVisible(false);
    PrintScreenView* second = takePhoto(show);
    EXPECT_EQ(VexoPrintScreenManager::getInstance()->getPicture(), picture1);
    RefPtr<lark::Image> pixels(picture1->newImage());
    pixels->release();
    const Vec2 bare = design({400, 950});
    const std::size_t at =
        (static_cast<std::size_t>(kHeight - bare.y) * pixels->getWidth() + static_cast<std::size_t>(bare.x)) * 4;
    EXPECT_EQ(pixels->getData()[at + 3], 0);
    EXPECT_EQ(picture1->getParent(), second->getUINode()->findDescendantByName("png"));
    press(second, PrintScreenView::kPhotoName);
    EXPECT_EQ(javaCount("getSDPictures"), 2);
    EXPECT_TRUE(fs::exists(picture(2)));
}

// [SECTION] the panel

TEST_F(PrintScreenViewTest, WhileUpThePanelTakesEveryTouchAndHidesTheEffectLayer)
{
    ShowView* show = enterShow();
    const int hides = javaCount("hideBanner");
    PrintScreenView* panel = takePhoto(show);
    EXPECT_EQ(javaCount("hideBanner"), hides + 1);
    EXPECT_FALSE(VexoEffectLayer::getInstance()->isVisible());
    EXPECT_EQ(javaCount("getSDPictures"), 0) << "a capture alone asks for no path";

    tap(design({300, 500})); // on the bride, through the panel's backdrop
    EXPECT_FLOAT_EQ(show->getGirl()->getScaleX(), 1.0f);
    tap(centreOf(tools(show)->getPart(ShowToolView::kCameraName)));
    EXPECT_FALSE(show->getPhotoFrame()->isVisible());

    // The buttons keep their shape on a layout stretched 2.26 × 2.
    for (const char* name : {"photo", "email", "close"}) {
        Node* button = panel->getUINode()->findDescendantByName(name);
        const lark::Rect box = button->getWorldBoundingBox();
        EXPECT_NEAR(box.size.width / box.size.height, button->getContentSize().width / button->getContentSize().height,
                    1e-3f)
            << name;
    }

    const int shows = javaCount("showBanner");
    press(panel, PrintScreenView::kCloseName);
    EXPECT_EQ(countChildrenOfType<PrintScreenView>(VexoUiLayer::getInstance()), 0);
    EXPECT_TRUE(VexoEffectLayer::getInstance()->isVisible());
    EXPECT_EQ(javaCount("showBanner"), shows + 1);
    tap(design({300, 500}));
    EXPECT_FLOAT_EQ(show->getGirl()->getScaleX(), -1.0f) << "the scene hears touches again";
}

// [SECTION] saving and mailing

TEST_F(PrintScreenViewTest, PhotoTwiceWritesOnceAndAsksTheGalleryTwiceEachAfterThreeTenths)
{
    useDataFolder();
    PrintScreenView* panel = takePhoto(enterShow());
    press(panel, PrintScreenView::kPhotoName); // acts at the touch-up; a frame follows
    EXPECT_EQ(javaCount("getSDPictures"), 1);
    ASSERT_TRUE(fs::exists(picture(1))) << "written at the end of the frame";
    frames(16);
    EXPECT_EQ(javaCount("savePrintScreen"), 0);
    frames(1);
    EXPECT_EQ(javaCount("savePrintScreen"), 1);
    EXPECT_TRUE(fs::exists(data.path() / "gallery" / "picture_1.png"));

    fs::remove(picture(1));
    press(panel, PrintScreenView::kPhotoName);
    seconds(0.3f);
    EXPECT_EQ(javaCount("getSDPictures"), 1);
    EXPECT_EQ(javaCount("savePrintScreen"), 2);
    EXPECT_FALSE(fs::exists(picture(1))) << "not written again";
}

TEST_F(PrintScreenViewTest, EmailAfterPhotoMailsTheWrittenPictureWithoutWritingAgain)
{
    useDataFolder();
    PrintScreenView* panel = takePhoto(enterShow());
    press(panel, PrintScreenView::kPhotoName);
    seconds(0.5f);
    press(panel, PrintScreenView::kEmailName);
    EXPECT_EQ(javaCount("getSDPictures"), 1);
    frames(16);
    EXPECT_EQ(javaCount("sendEmailPrintScreen"), 0);
    frames(1);
    EXPECT_EQ(javaCount("sendEmailPrintScreen"), 1);
    EXPECT_EQ(javaCount("savePrintScreen"), 1);
    EXPECT_TRUE(fs::exists(data.path() / "mail" / "mail_1.eml"));
}

// Each press asks for its own action, even when the next press comes within the
// 0.3 s: a photo is not turned into a second mail.
TEST_F(PrintScreenViewTest, PhotoThenEmailWithinTheDelayAsksForEachOnce)
{
    useDataFolder();
    PrintScreenView* panel = takePhoto(enterShow());
    press(panel, PrintScreenView::kPhotoName);
    press(panel, PrintScreenView::kEmailName);
    seconds(0.5f);
    EXPECT_EQ(javaMethods().back(), "sendEmailPrintScreen");
    EXPECT_EQ(javaCount("savePrintScreen"), 1);
    EXPECT_EQ(javaCount("sendEmailPrintScreen"), 1);
}

TEST_F(PrintScreenViewTest, AnEmptyPathDoesNothingAndTheNextPressAsksAgain)
{
    PrintScreenView* panel = takePhoto(enterShow()); // the stand-in has no folder to give
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        press(panel, n == 1 ? PrintScreenView::kPhotoName : PrintScreenView::kEmailName);
        seconds(1.0f);
        EXPECT_EQ(javaCount("getSDPictures"), n);
        EXPECT_EQ(javaCount("savePrintScreen") + javaCount("sendEmailPrintScreen"), 0);
    }
    useDataFolder();
    press(panel, PrintScreenView::kPhotoName);
    seconds(0.3f);
    EXPECT_EQ(javaCount("getSDPictures"), 1);
    EXPECT_EQ(javaCount("savePrintScreen"), 1);
    EXPECT_TRUE(fs::exists(picture(1)));
}

} // namespace
