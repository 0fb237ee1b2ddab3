// The state store's single instance.
#include "game/state/VexoData.h"

namespace game {

namespace {
VexoData* gData = nullptr;
}

VexoData* VexoData::getInstance()
{
    if (gData == nullptr) {
        gData = new VexoData();
    }
    return gData;
}

void VexoData::destroyInstance()
{
    delete gData;
    gData = nullptr;
}

} // namespace game
