// The driver commands that come with the player itself: time, touches, the back key,
// background and foreground, quit, and the node and log dumps. Commands of other
// areas (settings, screenshots, the platform side) register from their own files.
#pragma once

namespace lark::player {

class Driver;

void registerBuiltinCommands(Driver& driver);

} // namespace lark::player
