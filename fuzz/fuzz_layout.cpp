// Fuzz target: layout files, read as nodes and as a timeline from the same text, the
// timeline then played on the nodes and the tree drawn into a small picture: what the
// game does with every screen it loads. Pictures, fonts and particle files named in
// the text resolve below fuzz/data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "fuzz/FuzzSupport.h"

namespace {

int levelsBelow(const lark::Node& node)
{
    int deepest = 0;
    for (const lark::Node* child : node.getChildren()) {
        deepest = std::max(deepest, levelsBelow(*child));
    }
    return deepest + 1;
}

// More frames than this would only repeat what the interpolation already did.
constexpr int kMostFramesPlayed = 240;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    lark::fuzz::quietLog();
    lark::FileUtils::getInstance().setResourceRoot(LARK_FUZZ_DATA_DIR);
    lark::ParticleSystem::registerWithLayoutLoader();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lark;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParticleSystem::setRandomSeed(1);
    {
        RefPtr<Node> root(LayoutLoader::createNodeFromString(text, "fuzz.csb"));
        RefPtr<Timeline> timeline(LayoutLoader::createTimelineFromString(text, "fuzz.csb"));
        LARK_FUZZ_CHECK(!root == !timeline, "the node load and the timeline load disagree on whether this is a layout");
        if (root) {
            LARK_FUZZ_CHECK(levelsBelow(*root) <= LayoutLoader::kMaxDepth, "nodes deeper than the limit were kept");
            LARK_FUZZ_CHECK(timeline->getDuration() >= 0, "a timeline of negative length");

            timeline->startWithTarget(root.get());
            const int frames = std::min(timeline->getDuration(), kMostFramesPlayed) + 1;
            for (int i = 0; i < frames && !timeline->isDone(); ++i) {
                timeline->step(1.0f / 60);
            }
            // Looping from the middle, then standing on the last frame.
            timeline->gotoFrameAndPlay(timeline->getDuration() / 2, true);
            for (int i = 0; i < 3; ++i) {
                timeline->step(0.5f);
            }
            timeline->gotoFrameAndPause(timeline->getDuration());

            Renderer renderer(32, 32);
            renderer.renderScene(root.get());
            timeline->stop();
        }
    }
    TextureCache::getInstance().removeAllTextures();
    fuzz::endInput();
    return 0;
}
