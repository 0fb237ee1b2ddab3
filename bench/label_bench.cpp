// Laying out one long paragraph wrapped at a page's width: the time a glyph, for
// paragraphs ten times apart in length. Layout that is linear in the text gives
// x_linear (the long paragraph's time a glyph over the short one's) near 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/base/Ref.h"
#include "engine/nodes/Label.h"

namespace {

std::string paragraph(std::size_t words)
{
    std::string text;
    const char* word[] = {"policy ", "games ", "children ", "keep ", "progress ", "device "};
    for (std::size_t i = 0; i < words; ++i) {
        text += word[i % 6];
    }
    return text;
}

double secondsPerLayout(const std::string& text, int rounds)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        lark::RefPtr<lark::Label> label(lark::Label::create());
        label->setMaxLineWidth(600.0f);
        label->setString(text);
        benchmark::DoNotOptimize(label->getLineCount());
    }
    lark::AutoreleasePool::getInstance().drain();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / rounds;
}

void longParagraph(benchmark::State& state)
{
    lark::Label::setDefaultFontPath(LARK_FONT_DEFAULT);
    const std::string shortText = paragraph(4000);
    const std::string longText = paragraph(40000);
    double perGlyphShort = 0.0, perGlyphLong = 0.0;
    for (auto _ : state) {
        perGlyphShort = secondsPerLayout(shortText, 5) / double(shortText.size());
        perGlyphLong = secondsPerLayout(longText, 1) / double(longText.size());
    }
    state.counters["short_ms"] = perGlyphShort * double(shortText.size()) * 1e3;
    state.counters["long_ms"] = perGlyphLong * double(longText.size()) * 1e3;
    state.counters["x_linear"] = perGlyphLong / perGlyphShort;
}
BENCHMARK(longParagraph)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
