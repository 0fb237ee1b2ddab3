// `java` prints the record of calls into the Java side since launch; `java EVENT`
// has the Java side call one of the game's five entry points at once.
#include "player/JavaCommands.h"

#include <memory>
#include <string>

#include "engine/services/DesktopJavaSide.h"
#include "player/Driver.h"

namespace lark::player {

void registerJavaCommands(Driver& driver)
{
    const PlayerOptions& options = driver.options();
    DesktopJavaSideOptions sideOptions;
    sideOptions.autoAds = options.ads == AdsMode::Auto;
    sideOptions.bannerHeight = std::to_string(options.bannerHeight);
    sideOptions.dataDir = options.javaDataDir.empty() ? options.dataDir : options.javaDataDir;
    // Shared by the commands and the hook; it outlives every run of the driver and
    // takes itself out of the bridge slot when the driver goes.
    auto side = std::make_shared<DesktopJavaSide>(sideOptions);
    Driver* owner = &driver;
    // "onExit" ends the script once the line that led to it is done.
    side->setExitHandler([owner] { owner->requestQuit(); });
    // Its ad panels are drawn over every frame, in the window and in screenshots, by
    // the player's FrameComposer, which asks the bridge slot for the stand-in.

    // At the launch, after the driver's fresh director: the stand-in's timeline
    // starts with the game.
    driver.addBeforeLaunchHook([side] {
        JavaBridge::set(side.get());
        side->start();
    });

    driver.registerCommand("java", "java [EVENT]", [side](ArgReader& args) -> CommandAction {
        if (args.atEnd()) {
            return [side](Driver& d) { d.output().printLine(side->dumpJson()); };
        }
        const std::string name = args.word("EVENT");
        const std::optional<JavaEvent> event = javaEventFromName(name);
        if (!event) {
            throw UsageError("unknown Java event " + quoteWord(name)
                             + " (bannerSuccess, bannerClose, rewardVideoSuccess, rewardVideoClose, "
                               "rewardVideoCloseComplete)");
        }
        return [side, event](Driver&) { side->deliverNow(*event); };
    });
}

} // namespace lark::player
