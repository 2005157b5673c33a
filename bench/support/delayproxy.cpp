/*
 * Loopback TCP proxy that forwards each accepted connection to serverPort and holds every chunk
 * for half the round trip in each direction. The acceptor thread gives each connection one thread
 * pumping client to server and a second pumping back, and each pump owns a writer thread that
 * sends queued chunks when they fall due. All of these threads share State through a shared_ptr,
 * so it outlives the proxy object. requests counts each time the client speaks after the server.
 * setSilent holds delivery, and setCut ends current connections and refuses new ones.
 */
#include "delayproxy.h"

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;

struct DelayProxy::State {
    int listener = -1;
    int port = 0;
    int serverPort = 0;
    std::atomic<int> roundTrip{0};
    std::atomic<int> requests{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> cut{false};
    std::atomic<bool> silent{false};
    std::mutex socketsMutex;
    // Holds only descriptors still open, since the connection thread erases them before closing.
    std::set<int> sockets; // both ends of every connection carried now
    std::thread acceptor;
    std::mutex threadsMutex;
    std::vector<std::thread> threads;
};

namespace {
// Bytes from one recv with the time they may be sent.
struct Chunk {
    Clock::time_point due;
    std::vector<char> bytes;
};

// One direction of one connection: a reader that stamps each chunk with the time it may
// leave, and a writer that sends it then.
struct Pipe {
    std::mutex m;
    std::condition_variable cv;
    std::deque<Chunk> queue;
    bool closed = false;
};

// Which side spoke last on a connection, to count a request when the client speaks after
// the server.
struct Link {
    // Starts true, so the client's first chunk on a connection counts as a request.
    std::atomic<bool> serverSpokeLast{true};
};

void pump(int from, int to, bool clientToServer, std::shared_ptr<Link> link,
          std::shared_ptr<DelayProxy::State> s) {
    auto pipe = std::make_shared<Pipe>();
    // Only one writer sends each direction's chunks, in FIFO order, so bytes are never reordered,
    // even when setRoundTrip shortens the delay for later chunks.
    std::thread writer([pipe, to, s] {
        for (;;) {
            std::unique_lock lock(pipe->m);
            pipe->cv.wait(lock, [&] { return pipe->closed || !pipe->queue.empty(); });
            // Empty queue after waking means the reader has closed the pipe; queued chunks are
            // always drained before this point.
            if (pipe->queue.empty())
                break;
            Chunk c = std::move(pipe->queue.front());
            pipe->queue.pop_front();
            lock.unlock();
            std::this_thread::sleep_until(c.due);
            // A silent link holds what it carries, as a route that went down and came
            // back delivers it late.
            while (s->silent && !s->stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            size_t sent = 0;
            while (sent < c.bytes.size()) {
                const ssize_t n =
                    ::send(to, c.bytes.data() + sent, c.bytes.size() - sent, MSG_NOSIGNAL);
                // The peer is gone; return without sending the shutdown.
                if (n <= 0)
                    return;
                sent += size_t(n);
            }
        }
        ::shutdown(to, SHUT_WR);
    });
    std::vector<char> buf(64 * 1024);
    for (;;) {
        const ssize_t n = ::recv(from, buf.data(), buf.size(), 0);
        if (n <= 0)
            break;
        if (clientToServer) {
            // Client chunks that arrive before any server reply count once. For example, two
            // client chunks, a reply, then one more client chunk give 2 requests.
            if (link->serverSpokeLast.exchange(false))
                ++s->requests;
        } else {
            link->serverSpokeLast = true;
        }
        std::lock_guard lock(pipe->m);
        // roundTrip * 500 µs is half the round trip, e.g. 40 ms gives 20 ms each way and about 40
        // ms per exchange. The value is read when the chunk arrives, so a change only affects
        // later chunks.
        pipe->queue.push_back({Clock::now() + std::chrono::microseconds(s->roundTrip * 500),
                               std::vector<char>(buf.begin(), buf.begin() + n)});
        pipe->cv.notify_one();
    }
    {
        std::lock_guard lock(pipe->m);
        pipe->closed = true;
        pipe->cv.notify_one();
    }
    // pump returns only after every queued chunk has been sent or a send has failed, which makes
    // the caller's shutdown and close come after delivery.
    writer.join();
}

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}
} // namespace

DelayProxy::DelayProxy(int serverPort, int roundTripMs) : m_state(std::make_shared<State>()) {
    auto s = m_state;
    s->serverPort = serverPort;
    s->roundTrip = roundTripMs;
    s->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(s->listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(s->listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
        ::listen(s->listener, 16) != 0 ||
        ::getsockname(s->listener, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
        ::close(s->listener);
        // Here ok() is false and no acceptor thread exists.
        s->listener = -1;
        return;
    }
    s->port = ntohs(a.sin_port);
    s->acceptor = std::thread([s] {
        while (!s->stop) {
            pollfd p{s->listener, POLLIN, 0};
            // The 100 ms poll timeout lets the loop see stop without a pending connection.
            if (::poll(&p, 1, 100) <= 0)
                continue;
            const int client = ::accept(s->listener, nullptr, nullptr);
            if (client < 0)
                continue;
            const int noDelay = 1;
            ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
            // While cut, or when the server refuses, the client is closed at once.
            const int server = s->cut ? -1 : connectTo(s->serverPort);
            if (server < 0) {
                ::close(client);
                continue;
            }
            {
                std::lock_guard lock(s->socketsMutex);
                s->sockets.insert(client);
                s->sockets.insert(server);
            }
            auto link = std::make_shared<Link>();
            std::lock_guard lock(s->threadsMutex);
            s->threads.emplace_back([client, server, link, s] {
                // The server-to-client pump runs on its own thread while this thread pumps client
                // to server.
                std::thread back(pump, server, client, false, link, s);
                pump(client, server, true, link, s);
                ::shutdown(server, SHUT_RDWR);
                back.join();
                {
                    std::lock_guard lock(s->socketsMutex);
                    s->sockets.erase(client);
                    s->sockets.erase(server);
                }
                ::close(client);
                ::close(server);
            });
        }
    });
}

DelayProxy::~DelayProxy() {
    // The acceptor notices stop within one poll timeout.
    m_state->stop = true;
    if (m_state->acceptor.joinable())
        m_state->acceptor.join();
    if (m_state->listener >= 0)
        ::close(m_state->listener);
    // Connections still open end when their ends close; their threads are left to finish.
    std::lock_guard lock(m_state->threadsMutex);
    for (std::thread &t : m_state->threads)
        t.detach();
}

bool DelayProxy::ok() const {
    return m_state->listener >= 0;
}
int DelayProxy::port() const {
    return m_state->port;
}
QString DelayProxy::host() const {
    return QStringLiteral("127.0.0.1/%1").arg(m_state->port);
}
int DelayProxy::requests() const {
    return m_state->requests;
}
void DelayProxy::resetRequests() {
    m_state->requests = 0;
}
void DelayProxy::setRoundTrip(int ms) {
    m_state->roundTrip = ms;
}
void DelayProxy::setSilent(bool silent) {
    m_state->silent = silent;
}

void DelayProxy::setCut(bool cut) {
    m_state->cut = cut;
    if (!cut)
        return;
    // Closed by their threads once both directions have stopped.
    std::lock_guard lock(m_state->socketsMutex);
    // After the shutdown each recv returns 0, so both pumps end and their thread closes the
    // descriptors.
    for (int fd : m_state->sockets)
        ::shutdown(fd, SHUT_RDWR);
}
