// Headless, time only moves when the script says so, yet transfers take real time:
// the blocking send makes every answer arrive at the frame after its request, so a
// script gives the same result however fast the service is. In a window the client
// runs freely and answers come whenever they are ready.
#include "player/HttpCommands.h"

#include <cstdlib>
#include <mutex>

#include "engine/services/HttpClient.h"
#include "player/Driver.h"

namespace lark::player {

void registerHttpCommands(Driver& driver)
{
    // The worker must not be left running while the process tears its statics down.
    static std::once_flag exitHook;
    std::call_once(exitHook, [] { std::atexit([] { HttpClient::getInstance()->shutdown(); }); });

    const bool headless = driver.options().headless;
    driver.addBeforeLaunchHook([headless] {
        HttpClient* client = HttpClient::getInstance();
        // Answers still owed to an earlier run would call into a game that is gone.
        client->cancelAll();
        client->clearRequestRecord();
        client->setBlockingSend(headless);
    });

    driver.registerCommand("http", "http", [](ArgReader&) -> CommandAction {
        return [](Driver& d) { d.output().printLine(HttpClient::getInstance()->dumpJson()); };
    });
}

} // namespace lark::player
