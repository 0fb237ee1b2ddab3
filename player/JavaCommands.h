// The player's Java side: installs the desktop stand-in as the engine's Java bridge
// for every run, from the `--ads`, `--banner-height` and `--data` options, and
// registers the driver's `java` dump and `java EVENT` command.
#pragma once

namespace lark::player {

class Driver;

void registerJavaCommands(Driver& driver);

} // namespace lark::player
