// A small HTTP/1.1 server on 127.0.0.1 for the HTTP client's tests: one thread per
// connection, one request per connection, every route bounded in time so that the
// server always stops. It answers only what the routes below describe.
//
//   /len/N            200, Content-Length N, N bytes of a fixed binary pattern
//   /chunked/N        200, chunked, N bytes of the same pattern
//   /status/N         status N with the body "status N"
//   /hang             reads the request and never answers
//   /drip/N/MS        200, Content-Length N, then one byte every MS milliseconds
//   /endless          200, chunked, a body that never ends
//   /short            200, Content-Length 100, ten bytes, then the connection closes
//   /redirect/N       302 to /redirect/N-1; /redirect/0 answers 200 "landed"
//   /loop             302 to /loop
//   /to?u=ADDRESS     302 to ADDRESS (taken literally)
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lark::test {

// The byte at position i of every generated body (covers NUL and high bytes).
char patternByte(std::size_t i);
std::vector<char> patternBody(std::size_t size);

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return _port; }
    std::string url(std::string_view target) const;
    // Requests received for a path (the part before '?').
    int hits(std::string_view path) const;
    int totalHits() const;
    // Connections whose handler has returned; /hang and /drip return when the client leaves.
    int finishedConnections() const { return _finished.load(); }

private:
    void acceptLoop();
    void serve(int fd);
    // Sleeps up to `ms`; false when the server is stopping.
    bool pause(int ms);

    int _listenFd = -1;
    int _wakeFds[2] = {-1, -1};
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _finished{0};
    mutable std::mutex _mutex;
    std::condition_variable _stopSignal;
    std::map<std::string, int, std::less<>> _hits;
    std::vector<std::thread> _connections;
    std::thread _acceptor;
};

// A loopback port with nothing listening on it, held for the object's life.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    int port() const { return _port; }

private:
    int _fd = -1;
    int _port = 0;
};

} // namespace lark::test
