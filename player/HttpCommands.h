// The driver's side of the HTTP client: the `http` dump, and the client's set-up for
// each run (a fresh record, nothing owed to an earlier run, and headless the blocking
// send that keeps answers on the virtual clock).
#pragma once

namespace lark::player {

class Driver;

void registerHttpCommands(Driver& driver);

} // namespace lark::player
