// Loopback TCP over POSIX sockets.
#include "platform/platform.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

sockaddr_in loopback_address(int port)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

int wait_for(Socket s, short events, int timeout_ms)
{
    pollfd p{s, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, timeout_ms);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        return r > 0 ? 1 : 0;
    }
}

}  // namespace

Socket tcp_listen_loopback(int port, int backlog, int* error, bool* bind_failed)
{
    if (bind_failed) *bind_failed = false;
    const Socket s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        if (error) *error = errno;
        return kNoSocket;
    }
    const int one = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    const sockaddr_in addr = loopback_address(port);
    if (::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(s, backlog) != 0) {
        if (error) *error = errno;
        if (bind_failed) *bind_failed = true;
        ::close(s);
        return kNoSocket;
    }
    return s;
}

Socket tcp_connect_loopback(int port)
{
    const Socket s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return kNoSocket;
    const sockaddr_in addr = loopback_address(port);
    if (::connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(s);
        return kNoSocket;
    }
    return s;
}

int tcp_local_port(Socket s)
{
    sockaddr_in addr{};
    socklen_t len = sizeof(addr);
    if (::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
    return ntohs(addr.sin_port);
}

int tcp_wait_readable(Socket s, int timeout_ms)
{
    return wait_for(s, POLLIN, timeout_ms);
}

Socket tcp_accept(Socket listener)
{
    const Socket c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    return c < 0 ? kNoSocket : c;
}

long tcp_recv(Socket s, char* buf, size_t len)
{
    for (;;) {
        const ssize_t n = ::recv(s, buf, len, 0);
        if (n < 0 && errno == EINTR) continue;
        return n < 0 ? -1 : static_cast<long>(n);
    }
}

long tcp_send_some(Socket s, const char* data, size_t len, int timeout_ms)
{
    const int ready = wait_for(s, POLLOUT, timeout_ms);
    if (ready <= 0) return ready;
    for (;;) {
        const ssize_t n = ::send(s, data, len, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
        return n < 0 ? -1 : static_cast<long>(n);
    }
}

void tcp_close(Socket s)
{
    if (s >= 0) ::close(s);
}

}  // namespace platform
