// Fuzz target: property lists, and the particle emitters made from them: parse, build
// the emitter (textures by name below fuzz/data or embedded as base64 gzip data),
// then run it for a second and a half on a moving parent and draw it now and then.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/PropertyList.h"
#include "engine/base/Ref.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Frames run for each emitter: at a step of 1/60 s, 90 of them make 1.5 s, and a draw on every
// 30th falls on frames 30, 60 and 90.
constexpr int kFrames = 90;
constexpr int kDrawEvery = 30;

bool finite(lark::Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The caller must hold its own reference to the system, since it is put under a parent that is
// held only for this call and is taken off again at the end.
void runEmitter(lark::ParticleSystem& system)
{
    using namespace lark;
    const ParticleSystem::Config& config = system.getConfig();
    LARK_FUZZ_CHECK(config.totalParticles >= 1 && config.totalParticles <= ParticleSystem::kMaxTotalParticles,
                    "an emitter outside 1..kMaxTotalParticles particles");
    LARK_FUZZ_CHECK(config.life > 0.0f, "an emitter whose particles never live");

    RefPtr<Node> parent(Node::create());
    parent->addChild(&system);
    system.setPosition(Vec2(12, 12));
    Renderer renderer(24, 24);
    // Counting from 1 puts the last draw on the final frame. The parent's x cycles through 0..6
    // and its y through 0..4, so from frame 6 to 7 x jumps back from 6 to 0.
    for (int frame = 1; frame <= kFrames; ++frame) {
        // Free and relative particles fold in how far the emitter and its parent moved.
        parent->setPosition(Vec2(float(frame % 7), float(frame % 5)));
        system.update(1.0f / 60);
        LARK_FUZZ_CHECK(system.getParticleCount() <= static_cast<std::size_t>(config.totalParticles),
                        "more particles alive than the emitter holds");
        for (std::size_t i = 0; i < system.getParticleCount(); ++i) {
            const ParticleSystem::Particle& p = system.getParticles()[i];
            LARK_FUZZ_CHECK(finite(system.getParticlePosition(i)) && std::isfinite(p.size) && p.size >= 0.0f,
                            "a particle went off to infinity");
            LARK_FUZZ_CHECK(p.timeToLive > 0.0f, "a dead particle is still shown");
        }
        if (frame % kDrawEvery == 0) {
            renderer.renderScene(parent.get());
        }
    }
    system.removeFromParentAndCleanup(true);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    lark::fuzz::quietLog();
    lark::FileUtils::getInstance().setResourceRoot(LARK_FUZZ_DATA_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lark;
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    PlistDictionary dictionary;
    std::string error;
    if (!parsePropertyList(xml, dictionary, error)) {
        LARK_FUZZ_CHECK(dictionary.empty(), "a refused property list left entries behind");
        LARK_FUZZ_CHECK(!error.empty(), "a refused property list without a reason");
        fuzz::endInput();
        return 0;
    }
    for (const auto& [key, value] : dictionary) {
        if (value.kind == PlistValue::Kind::Number) {
            LARK_FUZZ_CHECK(std::isfinite(value.number), "a number entry that is not finite");
        }
    }
    // Seeded anew for each input, so that the random draws do not depend on the inputs before it
    // and a failure can be repeated from its input alone.
    ParticleSystem::setRandomSeed(1);
    {
        // A null system means the dictionary makes no emitter, which is a fair outcome. The inner
        // block drops this reference before the textures are removed and the input is ended.
        RefPtr<ParticleSystem> system(ParticleSystem::createWithDictionary(dictionary, LARK_FUZZ_DATA_DIR, "fuzz.plist"));
        if (system) {
            runEmitter(*system);
        }
    }
    // The cache is shared by all inputs, so textures of this one would otherwise pile up.
    TextureCache::getInstance().removeAllTextures();
    fuzz::endInput();
    return 0;
}
