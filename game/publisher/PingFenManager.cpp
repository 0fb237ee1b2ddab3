// The rating prompt check.
#include "game/publisher/PingFenManager.h"

namespace game {

namespace {
PingFenManager* gRating = nullptr;
}

PingFenManager* PingFenManager::getInstance()
{
    if (gRating == nullptr) {
        gRating = new PingFenManager();
    }
    return gRating;
}

void PingFenManager::destroyInstance()
{
    delete gRating;
    gRating = nullptr;
}

bool PingFenManager::check_add_pingfen()
{
    // TODO(rating): count map entries and show the prompt on every third one.
    return false;
}

} // namespace game
