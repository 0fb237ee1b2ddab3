// The driver's side of the game library: the launch of the real game through its
// start-up hook (a fresh set of game singletons for every run), the `scene`, `data`
// and `catalogue` dumps of the current scene number, the game's state store and the
// app catalogue, and `wintrophy N`, the newly won trophy a finished step would leave.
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
// The app catalogue's four lists with their loaded flags, each entry with its members
// and its pictures (size and a number shared by entries holding the same picture).
std::string catalogueJson();

// What the monkey keeps to: the scene number, the exit panel closed through its close
// button, and neither the panel's exit button nor the consent panel's "disagree"
// ever touched, since both end the app.
MonkeyRules gameMonkeyRules();

} // namespace lark::player
