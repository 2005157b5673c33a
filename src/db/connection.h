#pragma once

#include "db/database.h"

#include <QSqlDatabase>

// The program's one database connection, Conexao. Whoever opens it (start-up, a test,
// a tool) owns it and hands its database to the windows that need it; its session
// (branch, column widths, kept reads, background reader, lost state) comes with it.
class Connection {
  public:
    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection();

    // Opens Conexao from the workstation's Config.ini and account file.
    bool open(QString *error);
    // With askFirst, a server that does not answer within AskMs is not waited for: the
    // connection is set up unopened and the failure is a lost connection.
    static constexpr int AskMs = 5000;
    bool open(Db::Error &error, bool askFirst = false);
    // Opens Conexao with explicit settings (tests, tools).
    bool open(const Db::Settings &s, QString *error);
    void close();
    QSqlDatabase database() const;
    Db::Session &session() const { return Db::Session::of(database()); }
    Db::Settings settings() const { return m_settings; }

  private:
    Db::Settings m_settings;
    bool m_opened = false;
};
