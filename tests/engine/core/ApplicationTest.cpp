// The application slot: one instance per process, a new one replaces the old.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"

using namespace lark;

namespace {

// Records its own death and what the slot held at that moment.
class RecordingApplication : public Application {
public:
    RecordingApplication(std::string name, std::vector<std::string>& deaths) : _name(std::move(name)), _deaths(deaths) {}
    ~RecordingApplication() override
    {
        _deaths.push_back(_name + (Application::getInstance() == this ? ":in-slot" : ":out"));
    }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    std::string _name;
    std::vector<std::string>& _deaths;
};

} // namespace

TEST(ApplicationSlot, NewInstanceDeletesThePreviousAndTakesTheSlot)
{
    std::vector<std::string> deaths;
    auto* first = new RecordingApplication("first", deaths);
    EXPECT_EQ(Application::getInstance(), first);

    auto* second = new RecordingApplication("second", deaths);
    // The old one is gone, and it already saw the new one in the slot.
    EXPECT_EQ(deaths, (std::vector<std::string>{"first:out"}));
    EXPECT_EQ(Application::getInstance(), second);

    Application::destroyInstance();
    EXPECT_EQ(deaths, (std::vector<std::string>{"first:out", "second:in-slot"}));
    EXPECT_EQ(Application::getInstance(), nullptr);
    Application::destroyInstance(); // an empty slot stays empty
    EXPECT_EQ(deaths.size(), 2u);
}

TEST(ApplicationSlot, DeletingTheOwnerDirectlyEmptiesTheSlot)
{
    std::vector<std::string> deaths;
    auto* owner = new RecordingApplication("owner", deaths);
    delete owner;
    EXPECT_EQ(Application::getInstance(), nullptr);

    auto* current = new RecordingApplication("current", deaths);
    EXPECT_EQ(Application::getInstance(), current);
    Application::destroyInstance();
    EXPECT_EQ(deaths, (std::vector<std::string>{"owner:in-slot", "current:in-slot"}));
}
