// The policy text's cleaning on 1 MB, against the plain reading that searches the line
// again from its start at every round (measured once per shape in the same run; the
// counter x_literal is its time over the one pass's). Shapes: one line of tags, one
// line of entities, and a text of ordinary paragraphs. Then what a capped answer costs
// the main thread from its arrival to the page on the screen: the whole answer
// (outside JSON reading, the log line, the cleaning) of a 1 MiB body, and the policy
// panel built on the text that gives (its label holds only what the page can show).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "game/frame/VexoSingletons.h"
#include "game/publisher/YinSiZhengCeKuangView.h"
#include "game/publisher/YinSiZhengCeManager.h"
#include "tests/game/publisher/LiteralPolicyCleaning.h"

using game::YinSiZhengCeManager;

namespace {

constexpr std::size_t kTextBytes = 1u << 20;
// The largest body an answer may have.
constexpr std::size_t kBodyCap = 1u << 20;

enum class Shape { Tags, Entities, Paragraphs, Words };

std::string repeatTo(const std::string& unit, std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + unit.size());
    while (text.size() + unit.size() <= bytes) {
        text += unit;
    }
    return text;
}

std::string textOf(Shape shape, std::size_t bytes)
{
    switch (shape) {
    case Shape::Tags:
        return repeatTo("<b>", bytes);
    case Shape::Entities:
        return repeatTo("&lt;", bytes);
    case Shape::Words: // one paragraph without a break
        return repeatTo("words, words ", bytes);
    case Shape::Paragraphs:
        break;
    }
    return repeatTo("<p>We keep what you tell us safe&nbsp;and never <b>sell</b> it.<br/>Ask us &amp; we delete it.</p>",
                    bytes);
}

double secondsOf(const std::function<void()>& work, int rounds)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        work();
    }
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / rounds;
}

void cleaning(benchmark::State& state, Shape shape)
{
    const std::string text = textOf(shape, kTextBytes);
    YinSiZhengCeManager* policy = YinSiZhengCeManager::getInstance();
    std::string plain;
    const double literal = secondsOf([&] { plain = game::testing::literalClean(text); }, 1);
    policy->decodeNeiRong(text);
    if (policy->getYinSiNeiRong() != plain) {
        state.SkipWithError("the one pass and the plain reading disagree");
        return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        policy->decodeNeiRong(text);
        benchmark::DoNotOptimize(policy->getYinSiNeiRong().data());
    }
    const auto t1 = std::chrono::steady_clock::now();
    const double onePass = std::chrono::duration<double>(t1 - t0).count() / double(state.iterations());
    state.counters["one_pass_ms"] = onePass * 1e3;
    state.counters["literal_ms"] = literal * 1e3;
    state.counters["x_literal"] = literal / onePass;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

// A body at the cap whose content is `shape`.
std::vector<char> answerBody(Shape shape)
{
    const std::string head = R"({"code":0,"data":{"p_content":")";
    const std::string tail = "\"}}";
    const std::string body = head + textOf(shape, kBodyCap - head.size() - tail.size()) + tail;
    return std::vector<char>(body.begin(), body.end());
}

void wholeAnswer(benchmark::State& state, Shape shape)
{
    // The log line holds the whole text: echoed, it would measure the terminal.
    lark::Logger::getInstance().setEcho(false);
    const lark::HttpResponse answer(lark::HttpError::None, 200, answerBody(shape), "",
                                    YinSiZhengCeManager::kRequestTag, "");
    YinSiZhengCeManager* policy = YinSiZhengCeManager::getInstance();
    for (auto _ : state) {
        policy->setYinSiNeiRong("");
        policy->onResponseCallback(&answer);
        benchmark::DoNotOptimize(policy->getYinSiNeiRong().data());
        lark::Logger::getInstance().clear();
    }
    if (policy->getYinSiNeiRong().empty()) {
        state.SkipWithError("the answer was not taken");
    }
    state.counters["body_bytes"] = double(answer.getResponseData().size());
}

// The panel's build with the stored text of a capped answer: the page, its label laid
// out, the scroll view. Drawing is not part of it.
void panelBuild(benchmark::State& state, Shape shape)
{
    lark::Logger::getInstance().setEcho(false);
    lark::FileUtils::getInstance().reset();
    lark::FileUtils::getInstance().setResourceRoot(LARK_BINARY_DIR "/assets");
    const lark::HttpResponse answer(lark::HttpError::None, 200, answerBody(shape), "",
                                    YinSiZhengCeManager::kRequestTag, "");
    YinSiZhengCeManager::getInstance()->onResponseCallback(&answer);
    state.counters["text_bytes"] = double(YinSiZhengCeManager::getInstance()->getYinSiNeiRong().size());
    for (auto _ : state) {
        lark::RefPtr<game::YinSiZhengCeKuangView> panel(game::YinSiZhengCeKuangView::create());
        benchmark::DoNotOptimize(panel.get());
        lark::AutoreleasePool::getInstance().drain();
    }
    lark::Logger::getInstance().clear();
    lark::FileUtils::getInstance().reset();
}

} // namespace

BENCHMARK_CAPTURE(cleaning, tags_1MB, Shape::Tags)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cleaning, entities_1MB, Shape::Entities)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cleaning, paragraphs_1MB, Shape::Paragraphs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeAnswer, tags_1MiB_body, Shape::Tags)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeAnswer, paragraphs_1MiB_body, Shape::Paragraphs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(panelBuild, paragraphs_1MiB_body, Shape::Paragraphs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(panelBuild, one_paragraph_1MiB_body, Shape::Words)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
