#pragma once

#include <QString>
#include <atomic>
#include <memory>

// A TCP proxy between the program and a Firebird server that delays every chunk by half
// the round trip in each direction, as a wide-area link does, and counts requests: each
// time the client speaks again after the server has answered (or first) is one exchange
// that waits on the server.
class DelayProxy {
  public:
    // Forwards 127.0.0.1:(a free port) to 127.0.0.1:serverPort.
    DelayProxy(int serverPort, int roundTripMs);
    ~DelayProxy();
    DelayProxy(const DelayProxy &) = delete;
    DelayProxy &operator=(const DelayProxy &) = delete;

    bool ok() const;
    int port() const;
    // "127.0.0.1/port", as Config.ini's Host names a server on another port.
    QString host() const;
    int requests() const;
    void resetRequests();
    void setRoundTrip(int ms);
    // A cut link: the connections carried now are dropped and new ones refused (as a
    // server that went away), until the link is given back.
    void setCut(bool cut);
    // A silent link: connections are taken and bytes read, but nothing is delivered (no
    // answer, no reset) until the link is given back, when what was held goes on in order.
    void setSilent(bool silent);

    struct State; // shared with the threads that carry each connection

  private:
    std::shared_ptr<State> m_state;
};
