// The state store: the defaults of a fresh store, bool setters keeping only the
// lowest bit, the face snapshot staying alive while stored and let go when replaced,
// and the lock target forgotten when it is freed.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/render/RenderTexture.h"
#include "game/state/VexoData.h"

namespace game {
namespace {

// Exercises the store through its getters and setters, with tables of member pointers for the
// plain numbers and flags and with reference counts for the two stored objects. Each test begins
// without a store: SetUp destroys the singleton and the first data() call builds a new one. The
// snapshot is owned by the store while the lock target is merely watched, so the order in which
// the tree and the autorelease pool let go matters in the last test.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lark::Director::getInstance()->reset();
        VexoData::destroyInstance();
    }
    void TearDown() override
    {
        // The store goes first and gives up a snapshot it may still hold; the drain then releases
        // what create() left in the pool, so that it does not carry over into the next test.
        VexoData::destroyInstance();
        lark::AutoreleasePool::getInstance().drain();
    }
    // Fetches the instance anew at each call. A reference kept across destroyInstance() would
    // dangle, and one test destroys the store half way.
    static VexoData& data() { return *VexoData::getInstance(); }
};

TEST_F(DataTest, FreshStoreStartsFromTheDefaults)
{
    // Takes getters of one exact type, const members returning int32, so the float, bool and
    // pointer values need the separate checks below.
    struct Default {
        const char* name;
        std::int32_t (VexoData::*get)() const;
        std::int32_t value;
    };
    const Default numbers[] = {
        {"CoinNum", &VexoData::getCoinNum, 0},
        {"Map", &VexoData::getMap, 1},
        {"BoyType", &VexoData::getBoyType, 1},
        {"MeiMao1", &VexoData::getMeiMao1, 1},
        {"JieMao1", &VexoData::getJieMao1, 1},
        {"YanYing", &VexoData::getYanYing, 1},
        {"YanXian", &VexoData::getYanXian, 1},
        {"TongKong", &VexoData::getTongKong, 1},
        {"SaiHong", &VexoData::getSaiHong, 1},
        {"KouHong", &VexoData::getKouHong, 1},
        {"TouFa", &VexoData::getTouFa, 2},
        {"TouShi", &VexoData::getTouShi, 0},
        {"YiFu", &VexoData::getYiFu, 1},
        {"Shoe", &VexoData::getShoe, 1},
        {"TouSha", &VexoData::getTouSha, 0},
        {"XiangLian", &VexoData::getXiangLian, 0},
        {"ErHuan", &VexoData::getErHuan, 0},
        {"ShouChi", &VexoData::getShouChi, 0},
        {"ShangYi", &VexoData::getShangYi, 0},
        {"XiaYi", &VexoData::getXiaYi, 0},
        {"DanGao", &VexoData::getDanGao, 1},
        {"NaiYou", &VexoData::getNaiYou, 0},
        {"DanGaoZhuangShi", &VexoData::getDanGaoZhuangShi, 0},
        {"Hua", &VexoData::getHua, 0},
        {"RewardVideoStepNum", &VexoData::getRewardVideoStepNum, 0},
    };
    for (const Default& d : numbers) {
        // The brackets around the member access are needed because a call binds tighter than .*
        // does.
        EXPECT_EQ((data().*d.get)(), d.value) << d.name;
    }
    EXPECT_EQ(data().getMapRoleX(), 0.0f);
    EXPECT_EQ(data().getMapRoleY(), 0.0f);
    EXPECT_FALSE(data().getBannerSuccess());
    EXPECT_FALSE(data().getISAPPQUEST());
    EXPECT_FALSE(data().getBannerClose());
    EXPECT_FALSE(data().getFirstHome());
    EXPECT_FALSE(data().getBannerVisible());
    EXPECT_FALSE(data().getRewardVideoSuccess());
    EXPECT_EQ(data().getSaveFace(), nullptr);
    EXPECT_EQ(data().getOpenLock(), nullptr);

    // A new run forgets the choices of the last one.
    data().setTouFa(7);
    // 7 differs from the default 2, so a value outliving the destroyed store would show in the
    // next line.
    VexoData::destroyInstance();
    EXPECT_EQ(data().getTouFa(), 2);
}

TEST_F(DataTest, BoolSettersKeepOnlyTheLowestBit)
{
    struct Flag {
        const char* name;
        bool (VexoData::*get)() const;
        void (VexoData::*set)(int);
    };
    const Flag flags[] = {
        {"BannerSuccess", &VexoData::getBannerSuccess, &VexoData::setBannerSuccess},
        {"ISAPPQUEST", &VexoData::getISAPPQUEST, &VexoData::setISAPPQUEST},
        {"BannerClose", &VexoData::getBannerClose, &VexoData::setBannerClose},
        {"FirstHome", &VexoData::getFirstHome, &VexoData::setFirstHome},
        {"BannerVisible", &VexoData::getBannerVisible, &VexoData::setBannerVisible},
        {"RewardVideoSuccess", &VexoData::getRewardVideoSuccess, &VexoData::setRewardVideoSuccess},
    };
    // Alternating odd and even, so that every value has to change the flag.
    const int values[] = {1, 2, 3, 4, -1, -2, 255, 256, INT_MAX, INT_MIN, 1000001, 0};
    // A flag starts out false, so the first value, 1, already has to change it; the last, 0,
    // leaves it false again.
    for (const Flag& f : flags) {
        for (int value : values) {
            (data().*f.set)(value);
            // The lowest bit decides, not whether the value is zero: 2 and 256 give false although
            // a plain conversion to bool gives true, and -1 gives true because its bits are all
            // ones.
            EXPECT_EQ((data().*f.get)(), (value & 1) != 0) << f.name << " set to " << value;
        }
    }
}

TEST_F(DataTest, FaceSnapshotLivesWhileStoredAndLockTargetIsForgottenWhenFreed)
{
    lark::RefPtr<lark::RenderTexture> first(lark::RenderTexture::create(8, 8));
    lark::RefPtr<lark::RenderTexture> second(lark::RenderTexture::create(8, 8));
    ASSERT_TRUE(first && second);
    // create() leaves a reference with the pool. Draining it makes the test's own the single one,
    // so the counts below show the store's share alone.
    lark::AutoreleasePool::getInstance().drain();
    ASSERT_EQ(first->getReferenceCount(), 1u);

    data().setSaveFace(first.get());
    EXPECT_EQ(first->getReferenceCount(), 2u);
    // Storing the same picture again must not drop the store's own reference.
    data().setSaveFace(data().getSaveFace());
    EXPECT_EQ(first->getReferenceCount(), 2u);
    // Replacing releases the old picture and retains the new one: first falls from 2 to 1, second
    // rises from 1 to 2.
    data().setSaveFace(second.get());
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    data().setSaveFace(nullptr);
    EXPECT_EQ(second->getReferenceCount(), 1u);

    // The lock target is not held: the store forgets it when its tree lets it go.
    lark::RefPtr<lark::Node> parent(lark::Node::create());
    lark::Node* icon = lark::Node::create();
    // The parent has to take its reference before the drain, since until then the icon lives on
    // the pool's alone.
    parent->addChild(icon);
    data().setOpenLock(icon);
    lark::AutoreleasePool::getInstance().drain();
    ASSERT_EQ(data().getOpenLock(), icon);
    EXPECT_EQ(icon->getReferenceCount(), 1u);
    // Frees the parent and with it the icon, whose last reference goes. From here the icon pointer
    // must not be followed, and the store has to answer null instead of the old address.
    parent.reset();
    EXPECT_EQ(data().getOpenLock(), nullptr);
}

} // namespace
} // namespace game
