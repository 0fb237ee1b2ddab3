// The driver's side of the engine's services: the `setting KEY TYPE VALUE` command, the
// `settings` and `sound` dumps, and the services' set-up for a run (the settings store
// in the --data folder; a silent audio back-end headless, SDL_mixer in a window).
#pragma once

namespace lark::player {

class Driver;

void registerServiceCommands(Driver& driver);

} // namespace lark::player
