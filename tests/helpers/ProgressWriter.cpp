// progress_writer DB SAVES: opens the settings store at DB and makes SAVES saves of
// the game's progress, writing each save's number (4 bytes) to standard output once
// it has returned. The game's kill test kills it at chosen moments.
#include <unistd.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/services/SettingsStore.h"
#include "tests/helpers/ProgressSaves.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        return 2;
    }
    lark::Logger::getInstance().setEcho(false);
    lark::SettingsStore& store = lark::SettingsStore::getInstance();
    store.open(argv[1]);
    int saves = std::atoi(argv[2]);
    for (int save = 0; save < saves; ++save) {
        game::testing::makeSave(save);
        if (::write(STDOUT_FILENO, &save, sizeof save) != static_cast<ssize_t>(sizeof save)) {
            return 1;
        }
    }
    store.close();
    return 0;
}
