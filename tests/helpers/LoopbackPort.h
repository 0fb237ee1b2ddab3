// A loopback port held by a test for a service that misbehaves at the socket level:
//   Silent    takes connections into its backlog and never answers them, so a request
//             to it stays in flight until the client's own time-out;
//   Refusing  is bound without listening, so a connection to it is refused at once.
// port() is 0 when the port could not be had.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lark::test {

class LoopbackPort {
public:
    enum class Mode { Silent, Refusing };

    explicit LoopbackPort(Mode mode)
    {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (_fd >= 0 && ::bind(_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            (mode == Mode::Refusing || ::listen(_fd, 64) == 0) &&
            ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            _port = ntohs(address.sin_port);
        }
    }
    ~LoopbackPort()
    {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    int port() const { return _port; }

private:
    int _fd = -1;
    int _port = 0;
};

} // namespace lark::test
