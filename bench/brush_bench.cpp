// One brush segment of the copy brush at radius 30 (what every move of a make-up
// stroke costs), a 100-pixel horizontal one and a 20-pixel diagonal one, on pictures
// of 512² and 1024². Each is set against two references measured in the same run:
//   x_bound    the lower bound: the union of the touched pixels written once, and
//              the dirty rectangle brought into the sprite's texture;
//   x_literal  the literal brush (every footprint pixel by pixel, then a whole new
//              texture from the whole picture), divided by the same bound.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/base/Ref.h"
#include "engine/core/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "game/interaction/VexoDrawManager.h"
#include "tests/game/interaction/LiteralBrush.h"

using namespace lark;
using game::DRAW_COPY;
using game::VexoDrawManager;

namespace {

constexpr int kRadius = 30;

enum class Shape { Horizontal100, Diagonal20 };

RefPtr<Image> noise(int size, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> rgba(std::size_t(size) * std::size_t(size) * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = i % 4 == 3 ? 255 : std::uint8_t(rng());
    }
    RefPtr<Image> image(new Image());
    image->release();
    image->initWithRawData(rgba.data(), size, size);
    return image;
}

RefPtr<Image> filled(int size, std::uint8_t value)
{
    const std::vector<std::uint8_t> rgba(std::size_t(size) * std::size_t(size) * 4, value);
    RefPtr<Image> image(new Image());
    image->release();
    image->initWithRawData(rgba.data(), size, size);
    return image;
}

RefPtr<Image> copyOf(const Image& image)
{
    RefPtr<Image> copy(new Image());
    copy->release();
    copy->initWithRawData(image.getData(), image.getWidth(), image.getHeight());
    return copy;
}

// A folder with "init.png" and "draw.png" of size × size as the asset pack.
class Pack {
public:
    explicit Pack(int size)
        : _path(std::filesystem::temp_directory_path() /
                ("lark-brush-bench-" + std::to_string(::getpid()) + "-" + std::to_string(size)))
    {
        std::filesystem::create_directories(_path);
        noise(size, 1)->saveToFile((_path / "init.png").string());
        noise(size, 2)->saveToFile((_path / "draw.png").string());
        FileUtils::getInstance().reset();
        FileUtils::getInstance().setResourceRoot(_path.string());
    }
    ~Pack()
    {
        FileUtils::getInstance().reset();
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }

private:
    std::filesystem::path _path;
};

void segmentOf(Shape shape, int size, Vec2* a, Vec2* b)
{
    const float c = float(size) * 0.5f + 0.25f;
    if (shape == Shape::Horizontal100) {
        *a = Vec2(c - 50.0f, c);
        *b = Vec2(c + 50.0f, c);
    } else {
        const float d = 20.0f / std::sqrt(2.0f);
        *a = Vec2(c, c);
        *b = Vec2(c + d, c + d);
    }
}

template <typename Round>
double secondsPerRound(int rounds, Round&& round)
{
    round(); // caches warm, first allocations done
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        round();
    }
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / rounds;
}

// The touched pixels of the segment, found once by the literal brush, as runs of
// each picture row; then each run copied and the dirty rectangle uploaded.
double secondsPerBound(const Image& init, const Image& draw, Vec2 a, Vec2 b)
{
    const int size = init.getWidth();
    RefPtr<Image> mark = filled(size, 0);
    game::testing::literalApply(*mark, *filled(size, 255), game::testing::literalFootprints(a, b, kRadius, true, DRAW_COPY), kRadius,
                                DRAW_COPY);
    struct Run {
        std::size_t offset, bytes;
    };
    std::vector<Run> runs;
    int minX = size, maxX = -1, minRow = size, maxRow = -1;
    for (int row = 0; row < size; ++row) {
        for (int x = 0; x < size; ++x) {
            const std::size_t at = (std::size_t(row) * std::size_t(size) + std::size_t(x)) * 4;
            if (mark->getData()[at] == 0) {
                continue;
            }
            int end = x;
            while (end + 1 < size && mark->getData()[at + std::size_t(end + 1 - x) * 4] != 0) {
                ++end;
            }
            runs.push_back({at, std::size_t(end - x + 1) * 4});
            minX = std::min(minX, x);
            maxX = std::max(maxX, end);
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
            x = end;
        }
    }
    RefPtr<Image> picture = copyOf(init);
    RefPtr<Texture2D> texture(new Texture2D());
    texture->release();
    texture->initWithImage(picture.get());
    return secondsPerRound(20000, [&] {
        std::uint8_t* out = picture->getData();
        const std::uint8_t* in = draw.getData();
        for (const Run& run : runs) {
            std::memcpy(out + run.offset, in + run.offset, run.bytes);
        }
        texture->updateRect(picture.get(), minX, minRow, maxX - minX + 1, maxRow - minRow + 1);
        benchmark::DoNotOptimize(texture->getMutablePixels());
        benchmark::ClobberMemory();
    });
}

double secondsPerLiteral(const Image& init, const Image& draw, Vec2 a, Vec2 b)
{
    RefPtr<Image> picture = copyOf(init);
    RefPtr<Sprite> sprite(Sprite::createWithTexture(game::testing::literalTexture(*picture).get()));
    return secondsPerRound(200, [&] {
        const auto rects = game::testing::literalFootprints(a, b, kRadius, true, DRAW_COPY);
        if (game::testing::literalApply(*picture, draw, rects, kRadius, DRAW_COPY)) {
            sprite->setTexture(game::testing::literalTexture(*picture).get());
        }
        benchmark::DoNotOptimize(sprite->getTexture());
        benchmark::ClobberMemory();
    });
}

void segment(benchmark::State& state, int size, Shape shape)
{
    Pack pack(size);
    VexoDrawManager::destroyInstance();
    VexoDrawManager* brush = VexoDrawManager::getInstance();
    RefPtr<Sprite> sprite(Sprite::create("init.png"));
    sprite->setAnchorPoint(Vec2::zero());
    Vec2 a, b;
    segmentOf(shape, size, &a, &b);
    // The bound and the literal brush start from the unpainted pictures.
    RefPtr<Image> init(new Image());
    init->release();
    init->initWithImageFile("init.png");
    const Image& draw = *brush->getDrawImageIcon("draw.png");
    const double bound = secondsPerBound(*init, draw, a, b);
    const double literal = secondsPerLiteral(*init, draw, a, b);

    // The first segment of a stroke gives the sprite its own texture; the moves after
    // it are what is measured.
    brush->onDrawBegan(a);
    brush->onDrawImage(sprite.get(), b, "init.png", "draw.png", DRAW_COPY, kRadius, true);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        brush->onDrawBegan(a);
        brush->onDrawImage(sprite.get(), b, "init.png", "draw.png", DRAW_COPY, kRadius, true);
        benchmark::DoNotOptimize(sprite->getTexture());
        benchmark::ClobberMemory();
    }
    const auto t1 = std::chrono::steady_clock::now();
    const double perSegment = std::chrono::duration<double>(t1 - t0).count() / double(state.iterations());
    state.counters["segment_us"] = perSegment * 1e6;
    state.counters["bound_us"] = bound * 1e6;
    state.counters["literal_us"] = literal * 1e6;
    state.counters["x_bound"] = perSegment / bound;
    state.counters["x_literal"] = literal / bound;

    sprite.reset();
    VexoDrawManager::destroyInstance();
    TextureCache::getInstance().removeAllTextures();
    AutoreleasePool::getInstance().drain();
}

} // namespace

BENCHMARK_CAPTURE(segment, horizontal100_512, 512, Shape::Horizontal100)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(segment, diagonal20_512, 512, Shape::Diagonal20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(segment, horizontal100_1024, 1024, Shape::Horizontal100)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(segment, diagonal20_1024, 1024, Shape::Diagonal20)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
