// The process-wide application slot.
#include "engine/core/Application.h"

#include "engine/nodes/ParticleSystem.h"

namespace lark {

namespace {
Application* g_application = nullptr;
}

Application* Application::getInstance()
{
    return g_application;
}

void Application::destroyInstance()
{
    // The destructor empties the slot.
    delete g_application;
}

Application::Application()
{
    Application* previous = g_application;
    // The slot already names the new object while the old one is deleted, so an old
    // destructor that asks for the instance does not see itself.
    g_application = this;
    delete previous;
    // Every host launches through here (a device through the game library's start-up
    // hook, the player through the same hook or its demo), so this is where the
    // engine's own node kinds are joined to the layout loader.
    ParticleSystem::registerWithLayoutLoader();
}

Application::~Application()
{
    if (g_application == this) {
        g_application = nullptr;
    }
}

} // namespace lark
