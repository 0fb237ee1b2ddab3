// A running scene and a 60 fps frame clock for action and scheduler tests. Frame n
// is the n-th mainLoop after the test started; callbacks read `frame` to say when
// they ran.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Node.h"

namespace lark::testing {

class StageFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        Director::getInstance()->reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }

    void TearDown() override { Director::getInstance()->reset(); }

    // A node on the running scene (held by the scene).
    Node* addNode()
    {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }

    void runFrames(int count)
    {
        for (int i = 0; i < count; ++i) {
            ++frame;
            Director::getInstance()->mainLoop(kFrame);
        }
    }

    // Runs frames until the node has no actions left; the frame that finished them,
    // or -1 if `limit` frames were not enough.
    int runUntilIdle(Node* node, int limit = 10000)
    {
        for (int i = 0; i < limit; ++i) {
            runFrames(1);
            if (node->getNumberOfRunningActions() == 0) {
                return frame;
            }
        }
        return -1;
    }

    Scene* scene = nullptr;
    int frame = 0;
};

} // namespace lark::testing
