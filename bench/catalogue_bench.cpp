// Reading a catalogue answer (readCatalogueAnswer: the outside-JSON parse, iterative and
// UTF-8 checked, then the entries) in MB/s, against rapidjson's plain recursive parse of
// the same body, which checks nothing, as the floor of what the reading could cost.
// Bodies: the local service's popular list (12 entries, some 2.5 KB), a list at the
// entry cap (100), and a body just under the 1 MiB cap, of which the first 100 are kept.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "game/publisher/AppManager.h"
#include "game/publisher/CatalogueAnswer.h"

namespace {

std::string entry(int i)
{
    const std::string n = std::to_string(i);
    return R"({"app_id":)" + n + R"(,"app_name":"Made-up App )" + n +
           R"(","app_link":"market://details?id=org.example.app)" + n +
           R"(","app_image":"http://127.0.0.1:8765/icons/app)" + n + R"(.png","ac_image1":"","ac_image2":""})";
}

std::string answerOf(std::size_t maxBytes, int maxEntries)
{
    std::string apps;
    for (int i = 0; i < maxEntries; ++i) {
        std::string next = (apps.empty() ? "" : ",") + entry(i);
        if (apps.size() + next.size() + 64 > maxBytes) {
            break;
        }
        apps += next;
    }
    return R"({"code":200,"msg":"ok","data":{"apps":[)" + apps + "]}}";
}

const std::string& body(int which)
{
    static const std::string bodies[] = {answerOf(1u << 20, 12), answerOf(1u << 20, 100),
                                         answerOf(1u << 20, 1 << 30)};
    return bodies[which];
}

void BM_ReadCatalogueAnswer(benchmark::State& state)
{
    const std::string& text = body(static_cast<int>(state.range(0)));
    std::size_t kept = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        game::CatalogueAnswer read = game::readCatalogueAnswer(text, game::AppManager::kMaxEntriesPerList);
        kept = read.entries.size();
        benchmark::DoNotOptimize(read);
    }
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                        static_cast<double>(state.iterations());
    // The yardstick in the same run: the plain parse of the same body.
    const int rounds = static_cast<int>(std::max<benchmark::IterationCount>(3, state.iterations() / 4));
    const auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc);
    }
    const double plain = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count() / rounds;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["entries"] = static_cast<double>(kept);
    state.counters["x_plain"] = ours / plain;
}
BENCHMARK(BM_ReadCatalogueAnswer)->Arg(0)->Arg(1)->Arg(2);

void BM_PlainRapidjsonParse(benchmark::State& state)
{
    const std::string& text = body(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PlainRapidjsonParse)->Arg(0)->Arg(1)->Arg(2);

} // namespace

BENCHMARK_MAIN();
