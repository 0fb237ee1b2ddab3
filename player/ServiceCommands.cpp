// `setting` runs before the launch and writes through the same store the game reads
// at launch, so the store is opened on first need rather than at registration: only
// then has the driver set the --data folder as the writable path.
#include "player/ServiceCommands.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/SdlMixerAudioBackend.h"
#include "engine/services/SettingsStore.h"
#include "player/Driver.h"

namespace lark::player {

namespace {

struct RunServices {
    bool storeReady = false;

    // The store of this run's data folder; memory only without one.
    SettingsStore& store()
    {
        SettingsStore& store = SettingsStore::getInstance();
        if (!storeReady) {
            // A store left open by an earlier run in this process belongs to another folder.
            store.close();
            store.openDefault();
            storeReady = true;
        }
        return store;
    }
};

// Headless runs stay silent and deterministic; a window gets real sound when there
// is a device, and the silent back-end when there is none.
void installAudio(const Driver& driver)
{
    AudioEngine& audio = AudioEngine::getInstance();
    audio.reset(); // the `sound` dump counts from the launch
    if (driver.options().headless) {
        return;
    }
    if (std::unique_ptr<SdlMixerAudioBackend> device = SdlMixerAudioBackend::create()) {
        audio.setBackend(std::move(device));
    } else {
        log("player: no sound device; sound calls are recorded only");
    }
}

} // namespace

void registerServiceCommands(Driver& driver)
{
    auto services = std::make_shared<RunServices>();

    driver.registerCommand(
        "setting", "setting KEY bool|int|float|string VALUE",
        [services](ArgReader& args) -> CommandAction {
            std::string key = args.word("KEY");
            std::string type = args.word("TYPE");
            std::string text = args.word("VALUE");
            std::optional<SettingValue> value = SettingsStore::parseValue(type, text);
            if (!value) {
                if (type != "bool" && type != "int" && type != "float" && type != "string") {
                    throw UsageError("TYPE must be bool, int, float or string, not '" + printable(type) + "'");
                }
                throw UsageError("'" + printable(text) + "' is not a valid " + type);
            }
            return [services, key, value = *value](Driver&) {
                // The value holds in memory all the same; the script must not go on
                // as if a later run would find it.
                if (!services->store().setValue(key, value)) {
                    throw CommandFailed("the settings store cannot keep " + key
                                        + " (see its log line); the value lasts only this run");
                }
            };
        },
        CommandPhase::BeforeLaunch);

    driver.registerCommand("settings", "settings", [services](ArgReader&) -> CommandAction {
        return [services](Driver& d) { d.output().printLine(services->store().dumpJson()); };
    });

    driver.registerCommand("sound", "sound", [](ArgReader&) -> CommandAction {
        return [](Driver& d) { d.output().printLine(AudioEngine::getInstance().dumpJson()); };
    });

    driver.addBeforeLaunchHook([services, &driver] {
        SettingsStore& store = services->store();
        if (const std::string& url = driver.options().serviceUrl; !url.empty()) {
            store.setStringForKey(kServiceSettingKey, url);
        }
        installAudio(driver);
    });
}

} // namespace lark::player
