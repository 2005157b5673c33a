#pragma once

#include "db/database.h"

#include <QString>
#include <QTemporaryDir>

// A Firebird server of one test's own (scripts/fbserver.sh on a free port), for a test
// that restarts it under open connections while the shared server serves other tests.
// Stopped when the object goes.
class OwnServer {
  public:
    OwnServer();
    ~OwnServer();
    bool ok() const { return m_ok; }
    // Settings for a database file of that name in the server's folder.
    Db::Settings settings(const QString &fileName) const;
    // Creates the program's database fileName there (first user's password "1234") and
    // opens it under connectionName; false with the error.
    bool openNew(const QString &fileName, const QString &connectionName, QString *error) const;
    // Stops and starts the server again: every open connection is lost.
    bool restart();
    // The server's process (0 when unknown), for benchmarks that read its accounting.
    qint64 pid() const;

  private:
    QTemporaryDir m_dir;
    QString m_folder, m_port;
    Db::Settings m_settings;
    bool m_ok = false;
};
