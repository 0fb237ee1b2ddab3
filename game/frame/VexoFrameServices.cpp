// The slot of the frame's services and its do-nothing stand-in.
#include "game/frame/VexoFrameServices.h"

#include <utility>

#include "game/frame/VexoSingletons.h"

namespace game {

namespace {

// The one owner of the installed services. Being a function-local static, it is built on the first
// call, whatever the order of static initialisation.
std::unique_ptr<VexoFrameServices>& installed()
{
    static std::unique_ptr<VexoFrameServices> services;
    return services;
}

void uninstall()
{
    installed().reset();
}

} // namespace

VexoFrameServices& VexoFrameServices::get()
{
    static VexoFrameServices standIn;
    return installed() != nullptr ? *installed() : standIn;
}

void VexoFrameServices::install(std::unique_ptr<VexoFrameServices> services)
{
    // The assignment destroys the services held before, so a reference kept from get() must not
    // outlive an install or the reset.
    installed() = std::move(services);
    VexoSingletons::add("VexoFrameServices", &uninstall);
}

bool VexoFrameServices::getIsSwitchHeld(CURRENTSCENE)
{
    return false;
}

} // namespace game
