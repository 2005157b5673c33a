/*
 * Runs the lumivar-admin tool as a child process and reads or changes the embedded database file
 * between its runs. runAdmin gives back an AdminRun whose code stays -1 when the tool times out or
 * crashes. scalarIn and execIn each open a connection for a single statement, and
 * Db::withConnection closes it afterwards so that the tool can open the file next.
 */
#include "adminrun.h"

#include "db/database.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>

AdminRun runAdmin(const QString &home, const QStringList &args, const QProcessEnvironment &extra) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMIVAR_HOME"), home);
    // Keys in extra are inserted last, so they override both the system environment and
    // LUMIVAR_HOME.
    for (const QString &k : extra.keys())
        env.insert(k, extra.value(k));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/lumivar-admin"),
            args);
    // Standard input is closed at once, so a command that waits for an answer reads end of file
    // instead of hanging until the five-minute wait runs out.
    p.closeWriteChannel();
    AdminRun r;
    if (!p.waitForFinished(300000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QVariant scalarIn(const QString &db, const QString &sql) {
    Db::Settings s;
    s.database = db;
    QVariant v;
    Db::withConnection(s, nullptr, [&](QSqlDatabase c) {
        QSqlQuery q(c);
        if (q.exec(sql) && q.next())
            v = q.value(0);
        return true;
    });
    return v;
}

bool execIn(const QString &db, const QString &sql) {
    Db::Settings s;
    s.database = db;
    return Db::withConnection(s, nullptr, [&](QSqlDatabase c) { return QSqlQuery(c).exec(sql); });
}
