// The driver's side of the game library: the launch of the real game through its
// start-up hook (a fresh set of game singletons for every run), the `scene` and
// `data` dumps of the current scene number and the game's state store, and
// `wintrophy N`, the newly won trophy a finished step would leave.
#pragma once

#include <string>

#include "player/MonkeyCommand.h"

namespace lark::player {

class Driver;

void registerGameCommands(Driver& driver);

// {"scene": N}
std::string sceneJson();
// Every field of the state store by its name; pointer fields as true or null.
std::string dataJson();

// What the monkey keeps to: the scene number, the exit panel closed through its close
// button, and neither the panel's exit button nor the consent panel's "disagree"
// ever touched, since both end the app.
MonkeyRules gameMonkeyRules();

} // namespace lark::player
