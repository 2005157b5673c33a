#pragma once

#include <QSqlDatabase>
#include <memory>

namespace Db {

struct Settings;

// Whether a connection goes to a server over the network (the embedded engine needs no
// link to answer).
bool isRemote(const QSqlDatabase &db);

// Asking a server whether it answers at all, on a connection of its own in a thread of
// its own: a link that stopped carrying anything holds an opening for minutes (the
// client library's connect timeout), a lost answer forever, and the caller must not wait
// that long. A question no answer came to is left to end by itself.
class LinkProbe {
  public:
    enum class Reach {
        None,     // no question under way
        Pending,  // asked, no answer yet
        Answered, // the server or the network answered (an attachment, or a refusal)
        Silent,   // given up: no one waited any more
    };

    // How long one question waits for the server before it is asked again.
    static constexpr int AnswerSeconds = 10;

    LinkProbe();
    ~LinkProbe();
    LinkProbe(const LinkProbe &) = delete;
    LinkProbe &operator=(const LinkProbe &) = delete;

    // Asks the server of db (same name, account and password), again and again until
    // something comes back, unless a question is under way or its answer not yet taken.
    void start(const QSqlDatabase &db);
    void start(const QString &databaseName, const QString &user, const QString &password);
    // Waits at most ms for the question under way. An answer is given once: the next
    // call finds no question.
    Reach wait(int ms);

    struct State;

  private:
    std::shared_ptr<State> m_state;
};

// The same asked once, waiting at most ms: true when the server or the network answered
// by then.
bool answers(const Settings &s, int ms);

} // namespace Db
