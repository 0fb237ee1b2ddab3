// Full frames of the software renderer at the two portrait sizes the game meets, each
// set against a memcpy of a frame of the same size measured in the same run (the
// `x_memcpy` counter), so numbers from different machines can be compared.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/BenchFrame.h"
#include "engine/render/Renderer.h"

using namespace lark;
using namespace lark::bench;

namespace {

void frame(benchmark::State& state, int width, int height, Mix mix)
{
    RefPtr<Node> root = buildFrame(width, height, mix);
    Renderer renderer(width, height);
    renderer.renderScene(root.get());
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        renderer.renderScene(root.get());
        benchmark::DoNotOptimize(renderer.getPixels());
        benchmark::ClobberMemory();
    }
    const auto t1 = std::chrono::steady_clock::now();
    const double perFrame = std::chrono::duration<double>(t1 - t0).count() / double(state.iterations());
    const double perCopy = secondsPerMemcpy(std::size_t(width) * std::size_t(height) * 4);
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["memcpy_ms"] = perCopy * 1e3;
    state.counters["x_memcpy"] = perFrame / perCopy;
}

void memcpyFrame(benchmark::State& state, int width, int height)
{
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    std::vector<std::uint8_t> from(bytes, 1), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

} // namespace

BENCHMARK_CAPTURE(frame, identity_768x1024, 768, 1024, Mix::Identity)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frame, mixed_768x1024, 768, 1024, Mix::Mixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frame, identity_1080x2340, 1080, 2340, Mix::Identity)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frame, mixed_1080x2340, 1080, 2340, Mix::Mixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(memcpyFrame, 768x1024, 768, 1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(memcpyFrame, 1080x2340, 1080, 2340)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
