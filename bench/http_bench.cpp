// Round trips of the HTTP client on the loopback interface: a batch of requests sent
// at once and pumped frame by frame until every answer is delivered (the catalogue's
// four lists and their icons are such a batch). A place freed by a finished transfer
// should be taken at once, not after the worker's idle wait.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "engine/core/Director.h"
#include "engine/services/HttpClient.h"
#include "tests/engine/services/LoopbackHttpServer.h"

using namespace lark;

namespace {

void BM_HttpBatch(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string size = std::to_string(state.range(1));
    lark::test::LoopbackHttpServer server;
    HttpClient client;
    Director* director = Director::getInstance();
    director->reset();
    long long answered = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            client.send(HttpRequest(server.url("/len/" + size), "bench", [&](const HttpResponse& r) {
                answered += r.isSucceed() ? 1 : 0;
            }));
        }
        while (client.getPendingCount() > 0) {
            director->mainLoop(1.0f / 60);
            std::this_thread::yield();
        }
    }
    if (answered != static_cast<long long>(count) * state.iterations()) {
        state.SkipWithError("some requests failed");
    }
    state.SetItemsProcessed(answered);
    client.shutdown();
    director->reset();
}
// Requests per batch, body bytes.
BENCHMARK(BM_HttpBatch)->Args({8, 1024})->Args({40, 1024})->Args({8, 256 * 1024})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
