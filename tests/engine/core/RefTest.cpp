// Reference counting and the end-of-frame release.
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"

using namespace lark;

namespace {
struct Tracked : Node {
    static int alive;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    static Tracked* create() { return createAndInit<Tracked>(); }
};
int Tracked::alive = 0;
} // namespace

TEST(Ref, CreatedObjectDiesAtFrameEndUnlessHeld)
{
    Director::getInstance()->reset();
    Tracked* loose = Tracked::create();
    Tracked* held = Tracked::create();
    held->retain();
    Tracked* parent = Tracked::create();
    Node* root = Node::create();
    root->retain();
    root->addChild(parent);
    EXPECT_EQ(Tracked::alive, 3);
    (void)loose;
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(Tracked::alive, 2); // held and parent
    parent->removeFromParent();
    EXPECT_EQ(Tracked::alive, 1);
    held->release();
    EXPECT_EQ(Tracked::alive, 0);
    root->release();
}
