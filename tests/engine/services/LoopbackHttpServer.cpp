// The loopback test server: POSIX sockets, a wake pipe so that accept and every
// waiting route notice the stop at once, and upper bounds on every route.
#include "tests/engine/services/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace lark::test {

namespace {

// Longest a route keeps a connection when the client neither reads nor leaves.
constexpr int kRouteLimitMs = 15'000;

// Loops because send may take just part of the bytes. MSG_NOSIGNAL turns a departed client into an
// error return instead of a SIGPIPE that would end the test process. False also covers the send
// timeout set in serve, and callers then stop their route.
bool sendAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Whatever is passed as extra must be complete header lines, each ending in CRLF, because the
// closing header and the blank line are appended straight after it.
std::string head(int status, std::string_view reason, std::string_view extra)
{
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
    text += extra;
    text += "Connection: close\r\n\r\n";
    return text;
}

// The size line is hexadecimal: 3001 bytes give "bb9". Empty input would produce "0" and two line
// ends, which is the end-of-body marker, so data pieces must not be empty.
std::string chunk(std::string_view bytes)
{
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
    return std::string(size) + std::string(bytes) + "\r\n";
}

// Starts at 1 to skip the leading slash: "/drip/5/20" gives "drip", "5", "20". A bare "/" gives
// one empty part, and an empty path gives no parts.
std::vector<std::string> splitPath(std::string_view path)
{
    std::vector<std::string> parts;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// A missing part and one that does not start with a number both read as 0, so "/len" answers like
// "/len/0".
long number(const std::vector<std::string>& parts, std::size_t index)
{
    return index < parts.size() ? std::strtol(parts[index].c_str(), nullptr, 10) : 0;
}

} // namespace

// The i / 256 term keeps the pattern from repeating every 256 bytes: position 0 gives 0 but
// position 256 gives 1, so a body with a block lost or moved does not compare equal.
char patternByte(std::size_t i)
{
    return static_cast<char>((i * 131 + i / 256) & 0xff);
}

std::vector<char> patternBody(std::size_t size)
{
    std::vector<char> body(size);
    for (std::size_t i = 0; i < size; ++i) {
        body[i] = patternByte(i);
    }
    return body;
}

// [SECTION] life cycle

LoopbackHttpServer::LoopbackHttpServer()
{
    if (::pipe(_wakeFds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    _listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    int yes = 1;
    ::setsockopt(_listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(_listenFd, 64) != 0) {
        throw std::runtime_error("bind/listen on 127.0.0.1 failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    // Started last, since the thread uses the listening socket and the wake pipe at once.
    _acceptor = std::thread([this] { acceptLoop(); });
}

// Stops in a fixed order: raise the flag, wake the sleepers, join the threads, and close the
// descriptors last, because running threads still poll them.
LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        // The flag changes under the mutex that pause holds while testing it; otherwise the notify
        // could fall between that test and the wait and be missed.
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _stopSignal.notify_all();
    char byte = 0;
    // Nobody reads this byte, so the pipe stays readable and one write wakes the accept loop and
    // all waiting connections.
    [[maybe_unused]] ssize_t n = ::write(_wakeFds[1], &byte, 1);
    // Once the acceptor has ended, _connections no longer grows and can be walked without the
    // lock.
    _acceptor.join();
    for (std::thread& connection : _connections) {
        connection.join();
    }
    ::close(_listenFd);
    ::close(_wakeFds[0]);
    ::close(_wakeFds[1]);
}

std::string LoopbackHttpServer::url(std::string_view target) const
{
    return "http://127.0.0.1:" + std::to_string(_port) + std::string(target);
}

int LoopbackHttpServer::hits(std::string_view path) const
{
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _hits.find(path);
    return it == _hits.end() ? 0 : it->second;
}

int LoopbackHttpServer::totalHits() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    int total = 0;
    for (const auto& [path, count] : _hits) {
        total += count;
    }
    return total;
}

bool LoopbackHttpServer::pause(int ms)
{
    std::unique_lock<std::mutex> lock(_mutex);
    // wait_for returns the predicate's value, so a full sleep gives true and a stop, even one
    // raised beforehand, gives false.
    return !_stopSignal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return _stopping.load(); });
}

void LoopbackHttpServer::acceptLoop()
{
    for (;;) {
        pollfd fds[2] = {{_listenFd, POLLIN, 0}, {_wakeFds[0], POLLIN, 0}};
        // The wake pipe is checked before accepting, so a connection still queued at the stop is
        // not taken up.
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0) {
            return;
        }
        int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        std::lock_guard<std::mutex> lock(_mutex);
        _connections.emplace_back([this, fd] {
            // The socket is closed before _finished goes up, so a test that sees the new count
            // knows the connection is already closed on this side.
            serve(fd);
            ::close(fd);
            ++_finished;
        });
    }
}

// [SECTION] routes

void LoopbackHttpServer::serve(int fd)
{
    // A client that stops reading makes send fail after a second without progress; without this
    // the thread could block there and hold up the join in the destructor.
    timeval timeout{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);

    // Reads until the end of the request head; a client that leaves or stalls ends it.
    // The wait is also ended by a readable socket after the head (client closed) below.
    auto waitReadable = [&](int ms) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {_wakeFds[0], POLLIN, 0}};
        // False on timeout, poll error or stop, and the stop wins even when the client has sent
        // data too. The time limit starts anew with each call.
        return ::poll(fds, 2, ms) > 0 && (fds[1].revents & POLLIN) == 0;
    };
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (!waitReadable(kRouteLimitMs)) {
            return;
        }
        char buffer[2048];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0 || request.size() > 64 * 1024) {
            return;
        }
        request.append(buffer, static_cast<std::size_t>(n));
    }
    std::size_t space = request.find(' ');
    std::size_t space2 = request.find(' ', space + 1);
    if (space == std::string::npos || space2 == std::string::npos) {
        return;
    }
    // For "GET /to?u=x HTTP/1.1" the target is "/to?u=x" and the path "/to"; without a '?' the
    // path is the whole target.
    std::string target = request.substr(space + 1, space2 - space - 1);
    std::string path = target.substr(0, target.find('?'));
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Counted before anything is sent, so a client holding its answer finds the request
        // already in hits.
        ++_hits[path];
    }
    std::vector<std::string> parts = splitPath(path);
    const std::string& route = parts.empty() ? std::string() : parts[0];

    if (route == "len" || route == "chunked") {
        std::vector<char> body = patternBody(static_cast<std::size_t>(number(parts, 1)));
        std::string_view bytes(body.data(), body.size());
        if (route == "len") {
            if (sendAll(fd, head(200, "OK", "Content-Length: " + std::to_string(body.size()) + "\r\n"))) {
                sendAll(fd, bytes);
            }
        } else {
            bool ok = sendAll(fd, head(200, "OK", "Transfer-Encoding: chunked\r\n"));
            // Uneven pieces, so that the cap is crossed inside a piece as well as between.
            for (std::size_t at = 0; ok && at < bytes.size(); at += 3001) {
                // For 7000 bytes the pieces are 3001, 3001 and 998; for 0 the loop is skipped and
                // just the end marker goes out.
                ok = sendAll(fd, chunk(bytes.substr(at, 3001)));
            }
            if (ok) {
                sendAll(fd, "0\r\n\r\n");
            }
        }
    } else if (route == "status") {
        long status = number(parts, 1);
        std::string body = "status " + std::to_string(status);
        if (sendAll(fd, head(static_cast<int>(status), "Test", "Content-Length: " + std::to_string(body.size()) + "\r\n"))) {
            sendAll(fd, body);
        }
    } else if (route == "hang") {
        // Answer nothing; return as soon as the client closes (a readable socket that
        // yields 0 bytes) or the server stops.
        while (waitReadable(kRouteLimitMs)) {
            char buffer[256];
            // Further bytes from the client are discarded; they keep the connection waiting.
            if (::recv(fd, buffer, sizeof buffer, 0) <= 0) {
                return;
            }
        }
    } else if (route == "drip") {
        long size = number(parts, 1);
        int gap = static_cast<int>(number(parts, 2));
        bool ok = sendAll(fd, head(200, "OK", "Content-Length: " + std::to_string(size) + "\r\n"));
        // Bounds the total time: with a gap of 1000 ms at most 14 bytes go out, after which the
        // body stays short of its Content-Length. A gap of 0 sends the full size.
        for (long i = 0; ok && i < size && (i + 1) * gap < kRouteLimitMs; ++i) {
            char byte = patternByte(static_cast<std::size_t>(i));
            ok = sendAll(fd, std::string_view(&byte, 1)) && pause(gap);
        }
    } else if (route == "endless") {
        std::vector<char> body = patternBody(16 * 1024);
        std::string piece = chunk(std::string_view(body.data(), body.size()));
        bool ok = sendAll(fd, head(200, "OK", "Transfer-Encoding: chunked\r\n"));
        // No end marker follows the loop, so even at the cap the client never receives a complete
        // body.
        for (int i = 0; ok && !_stopping && i < 16 * 1024; ++i) { // at most 256 MiB
            ok = sendAll(fd, piece);
        }
    } else if (route == "short") {
        std::vector<char> body = patternBody(10);
        if (sendAll(fd, head(200, "OK", "Content-Length: 100\r\n"))) {
            sendAll(fd, std::string_view(body.data(), body.size()));
        }
    } else if (route == "redirect") {
        // /redirect/3 takes three redirects and a fourth request to reach "landed".
        long left = number(parts, 1);
        if (left <= 0) {
            if (sendAll(fd, head(200, "OK", "Content-Length: 6\r\n"))) {
                sendAll(fd, "landed");
            }
        } else {
            sendAll(fd, head(302, "Found", "Location: /redirect/" + std::to_string(left - 1) + "\r\nContent-Length: 0\r\n"));
        }
    } else if (route == "loop") {
        sendAll(fd, head(302, "Found", "Location: /loop\r\nContent-Length: 0\r\n"));
    } else if (route == "to") {
        std::size_t at = target.find("u=");
        // Taken from target, as path has lost the query. Everything after the first "u=" is copied
        // undecoded, including any later '&' or '?'.
        std::string location = at == std::string::npos ? std::string() : target.substr(at + 2);
        sendAll(fd, head(302, "Found", "Location: " + location + "\r\nContent-Length: 0\r\n"));
    } else {
        sendAll(fd, head(404, "Not Found", "Content-Length: 0\r\n"));
    }
}

// [SECTION] closed port

ClosedPort::ClosedPort()
{
    // Bound but not listening: connections are refused, and no one else can take the port.
    _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero from the initialiser, so the kernel picks a free one here.
    if (::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("bind on 127.0.0.1 failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
}

ClosedPort::~ClosedPort()
{
    ::close(_fd);
}

} // namespace lark::test
