// The player window's present path against the headless drawing of the same frames:
// the 30-sprite frame at 768 × 1024 drawn by the software renderer, then handed to a
// window on SDL's offscreen video driver (no display needed). `x_draw` is the present's
// time over the drawing's, both measured frame by frame in the same run. Frames change
// as a play scene's do: one sprite moving (a band of rows), everything moving (every
// row), or nothing (the comparison alone).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchFrame.h"
#include "engine/render/Renderer.h"
#include "player/GameWindow.h"

using namespace lark;
using namespace lark::bench;
using lark::player::GameWindow;
using lark::player::PresentMode;

namespace {

constexpr int kWidth = 768;
constexpr int kHeight = 1024;

enum class Change { OneSprite, Everything, Nothing };

enum class Path {
    Surface,
    // SDL's software renderer: a texture copied onto the window's surface.
    SoftwareTexture,
    // The renderer SDL picks first (GL where Mesa is installed: its software rasteriser here).
    DefaultTexture,
};

void present(benchmark::State& state, Path path, Change change)
{
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, path == Path::SoftwareTexture ? "software" : "");
    std::string why;
    std::unique_ptr<GameWindow> window = GameWindow::open(
        kWidth, kHeight, "bench", why, path == Path::Surface ? PresentMode::Surface : PresentMode::Texture);
    if (!window) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    RefPtr<Node> root = buildFrame(kWidth, kHeight, Mix::Identity);
    Node* mover = root->getChildren().back();
    Renderer renderer(kWidth, kHeight);
    renderer.renderScene(root.get());
    window->present(renderer);

    double drawSeconds = 0.0;
    double presentSeconds = 0.0;
    int step = 0;
    for (auto _ : state) {
        ++step;
        const float nudge = (step % 2 == 0) ? 1.0f : -1.0f;
        if (change == Change::OneSprite) {
            mover->setPositionX(mover->getPositionX() + nudge);
        } else if (change == Change::Everything) {
            root->setPositionY(root->getPositionY() + nudge);
        }
        const auto t0 = std::chrono::steady_clock::now();
        renderer.renderScene(root.get());
        benchmark::DoNotOptimize(renderer.getPixels());
        benchmark::ClobberMemory();
        const auto t1 = std::chrono::steady_clock::now();
        window->present(renderer);
        const auto t2 = std::chrono::steady_clock::now();
        drawSeconds += std::chrono::duration<double>(t1 - t0).count();
        presentSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double frames = double(state.iterations());
    state.counters["draw_ms"] = drawSeconds / frames * 1e3;
    state.counters["present_ms"] = presentSeconds / frames * 1e3;
    state.counters["x_draw"] = presentSeconds / drawSeconds;
    state.counters["presents"] = double(window->getPresentCount());
    state.SetLabel(window->describePresentPath());
}

} // namespace

BENCHMARK_CAPTURE(present, surface_one_sprite, Path::Surface, Change::OneSprite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(present, surface_everything, Path::Surface, Change::Everything)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(present, surface_nothing, Path::Surface, Change::Nothing)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(present, software_texture_everything, Path::SoftwareTexture, Change::Everything)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(present, default_texture_everything, Path::DefaultTexture, Change::Everything)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // A window without a display, whatever the machine running the benchmark has.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
