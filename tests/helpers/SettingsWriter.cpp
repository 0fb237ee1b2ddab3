// settings_writer DB STEPS: opens the settings store at DB and makes STEPS writes of
// the shared sequence, writing each step's number (4 bytes) to standard output once
// its set has returned. The durability test kills it at random moments.
#include <unistd.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "tests/helpers/SettingsWriterSteps.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        return 2;
    }
    lark::Logger::getInstance().setEcho(false);
    lark::SettingsStore& store = lark::SettingsStore::getInstance();
    store.open(argv[1]);
    int steps = std::atoi(argv[2]);
    for (int step = 0; step < steps; ++step) {
        lark::testing::applyWriterStep(store, step);
        if (::write(STDOUT_FILENO, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) {
            return 1;
        }
    }
    store.close();
    return 0;
}
