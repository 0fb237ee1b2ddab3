// The singletons' one owner: the reset between runs destroys whatever registered on
// creation, the last made first, without being told about it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/GameApplication.h"
#include "game/frame/VexoSingletons.h"
#include "tests/game/GameStage.h"

using namespace game;

namespace {

std::vector<std::string> gDestroyed;

// Managers of the shape the game's have, unknown to the reset. Destroying the
// second makes the third, as a view reaching a manager on its way out would.
template <int N>
class TestManager {
public:
    static TestManager* getInstance()
    {
        if (sInstance == nullptr) {
            sInstance = new TestManager();
            VexoSingletons::add(name().c_str(), &TestManager::destroyInstance);
        }
        return sInstance;
    }
    static void destroyInstance()
    {
        if (sInstance == nullptr) {
            return;
        }
        delete sInstance;
        sInstance = nullptr;
        gDestroyed.push_back(name());
        if (N == 2) {
            TestManager<3>::getInstance();
        }
    }
    static bool exists() { return sInstance != nullptr; }
    static std::string name() { return "TestManager" + std::to_string(N); }

private:
    static inline TestManager* sInstance = nullptr;
};

using SingletonsTest = game::testing::GameStage;

TEST_F(SingletonsTest, ResetDestroysUnlistedManagersLastMadeFirst)
{
    gDestroyed.clear();
    TestManager<1>::getInstance();
    TestManager<2>::getInstance();
    TestManager<1>::getInstance(); // asked again: still made first
    ASSERT_EQ(VexoSingletons::getNames(), (std::vector<std::string>{"TestManager1", "TestManager2"}));

    resetGameForNewRun();

    EXPECT_FALSE(TestManager<1>::exists());
    EXPECT_FALSE(TestManager<2>::exists());
    EXPECT_FALSE(TestManager<3>::exists()) << "made during the reset, destroyed by it too";
    EXPECT_EQ(gDestroyed, (std::vector<std::string>{"TestManager2", "TestManager3", "TestManager1"}));
    EXPECT_TRUE(VexoSingletons::getNames().empty());

    // Made again in the next run, it is destroyed again.
    TestManager<1>::getInstance();
    resetGameForNewRun();
    EXPECT_FALSE(TestManager<1>::exists());
    EXPECT_EQ(gDestroyed.back(), "TestManager1");
}

} // namespace
