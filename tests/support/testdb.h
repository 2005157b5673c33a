#pragma once

#include "db/connection.h"
#include "db/database.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>

// A fresh installation folder with an embedded database made by the installer, and
// the program's connection Conexao open on it. The first user is ADM / ADMINISTRADOR
// with password "1234".
class TestDb {
  public:
    TestDb();
    ~TestDb();
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QSqlDatabase db() const;
    QString home() const { return m_dir.path(); }
    Db::Settings settings() const { return m_settings; }
    // The connection the test's windows are given; a test may close and reopen it.
    Connection &connection() { return m_connection; }

    // Runs a statement with bound values; fails the test on error.
    bool exec(const QString &sql, const QVariantList &binds = {});
    // The first column of the first row.
    QVariant scalar(const QString &sql, const QVariantList &binds = {});

  private:
    QTemporaryDir m_dir;
    Db::Settings m_settings;
    bool m_ok = false;
    QString m_error;
    Connection m_connection;
};

// A template database made once per test process and copied per test, so that
// each test case starts from the installer's output without paying for it each time.
QString templateDatabase();

// Settings of the private Firebird server that scripts/test.sh starts
// (LUMIVAR_TEST_FB_HOST / _USER / _PASSWORD / _DIR); empty host when it is not running.
Db::Settings testServer();

// A new database on the private server, made by the installer (first user ADM, password
// 1234), its file name starting with prefix; empty host when it could not be made.
Db::Settings newServerDatabase(const QString &prefix, QString *error);
// Two workstations at once: work(1, db) and work(2, db) on threads of their own, each
// with its own connection to s. False when one could not connect or did not finish.
bool twoWorkstations(const Db::Settings &s,
                     const std::function<void(int id, QSqlDatabase db)> &work);
// The same for count workstations, work(1, db) to work(count, db).
bool workstations(int count, const Db::Settings &s,
                  const std::function<void(int id, QSqlDatabase db)> &work);
