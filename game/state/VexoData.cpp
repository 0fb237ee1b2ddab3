// The state store's single instance.
#include "game/state/VexoData.h"

#include "game/frame/VexoSingletons.h"

namespace game {

namespace {
// Creates the store on first use and registers its teardown with VexoSingletons; resetting the
// pointer after deletion allows a fresh one.
VexoData* gData = nullptr;
}

VexoData* VexoData::getInstance()
{
    if (gData == nullptr) {
        gData = new VexoData();
        VexoSingletons::add("VexoData", &VexoData::destroyInstance);
    }
    return gData;
}

void VexoData::destroyInstance()
{
    delete gData;
    gData = nullptr;
}

} // namespace game
