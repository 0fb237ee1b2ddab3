// The driver's side of the engine's services: the `setting KEY TYPE VALUE` command, the
// `settings` and `sound` dumps, and the services' set-up for a run (the settings store
// in the --data folder with the --service address in it; a silent audio back-end
// headless, SDL_mixer in a window).
#pragma once

namespace lark::player {

class Driver;

// The setting that holds the base address of the publisher's web service (string,
// "http(s)://host[:port]"). `--service URL` stores it just before the launch; without
// the option the launch reads whatever an earlier run or a `setting` line left, and
// with nothing stored the game has no address to ask.
inline constexpr const char* kServiceSettingKey = "service_url";

void registerServiceCommands(Driver& driver);

} // namespace lark::player
