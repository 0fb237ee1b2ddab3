// Particle systems per frame: the simulation of a full endless system, and a star
// burst at its busiest drawn into a 768 × 1024 frame (every particle turned, so every
// quad is filtered), against the same frame cleared only.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace lark;

namespace {

RefPtr<Texture2D> whiteTexture(int size)
{
    std::vector<std::uint8_t> rgba(std::size_t(size) * std::size_t(size) * 4, 255);
    auto* texture = new Texture2D();
    texture->initWithData(rgba.data(), size, size);
    // The RefPtr takes its own reference before release() gives up the one from new, so the
    // texture lives on with the returned handle as its owner.
    RefPtr<Texture2D> held(texture);
    texture->release();
    return held;
}

// Lives run from 0.35 to 0.85 s (0.6 ± 0.25), and the endless duration keeps new particles coming,
// so the count can settle instead of running out.
ParticleSystem::Config burstConfig(int total)
{
    ParticleSystem::Config c;
    c.totalParticles = total;
    c.duration = ParticleSystem::kDurationInfinity;
    c.life = 0.6f;
    c.lifeVar = 0.25f;
    c.angleVar = 180.0f;
    c.speed = 240.0f;
    c.speedVar = 90.0f;
    c.gravity = Vec2(0, -320);
    c.radialAccel = -60.0f;
    c.tangentialAccelVar = 40.0f;
    c.startSize = 30.0f;
    c.startSizeVar = 12.0f;
    c.endSize = 6.0f;
    c.startSpinVar = 180.0f;
    c.endSpin = 360.0f;
    c.endColor = {1.0f, 0.6f, 0.8f, 0.0f};
    return c;
}

void BM_UpdateFullSystem(benchmark::State& state)
{
    Director::getInstance()->reset();
    RefPtr<ParticleSystem> system(ParticleSystem::createWithConfig(burstConfig(int(state.range(0))), nullptr));
    // 120 steps of 1/60 s make 2 s, more than twice the longest life of 0.85 s, so the timed
    // updates see particles both born and dying.
    for (int i = 0; i < 120; ++i) {
        system->update(1.0f / 60); // up to its steady count
    }
    for (auto _ : state) {
        system->update(1.0f / 60);
        benchmark::DoNotOptimize(system->getParticleCount());
    }
    state.counters["particles"] = double(system->getParticleCount());
}
BENCHMARK(BM_UpdateFullSystem)->Arg(30)->Arg(500)->Arg(5000);

void BM_DrawBurst(benchmark::State& state)
{
    Director::getInstance()->reset();
    // Arg 0 builds and advances the same system but hides it, so the two runs differ only in
    // drawing the particles.
    const bool withParticles = state.range(0) != 0;
    RefPtr<Texture2D> texture = whiteTexture(32);
    RefPtr<Node> root(Node::create());
    ParticleSystem* system = ParticleSystem::createWithConfig(burstConfig(30), texture.get());
    system->setPosition(384, 512);
    system->setVisible(withParticles);
    root->addChild(system);
    // Half a second of emission, done before timing; the loop below never updates, so each
    // iteration draws the same particles.
    for (int i = 0; i < 30; ++i) {
        system->update(1.0f / 60);
    }
    Renderer renderer(768, 1024);
    for (auto _ : state) {
        renderer.renderScene(root.get());
        benchmark::DoNotOptimize(renderer.getPixels());
    }
    // The hidden system still holds particles, so the cleared-only run reports 0 explicitly.
    state.counters["particles"] = withParticles ? double(system->getParticleCount()) : 0.0;
}
BENCHMARK(BM_DrawBurst)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
