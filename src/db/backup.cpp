#include "db/backup.h"

#include "db/installer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace Backup {

namespace {
const QRegularExpression BackupName(QStringLiteral("^Lumivar-\\d{8}-\\d{6}\\.fbk$"));

// gbak, with the server account passed in its environment rather than on its command
// line, where every user of the machine could read it.
bool gbak(const Db::Settings &s, const QStringList &args, QString *error) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!s.host.isEmpty()) {
        env.insert(QStringLiteral("ISC_USER"), s.user);
        env.insert(QStringLiteral("ISC_PASSWORD"), s.password);
    }
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("gbak"), args);
    if (!p.waitForStarted()) {
        if (error)
            *error = QStringLiteral("O programa gbak do Firebird não pôde ser executado (%1).")
                         .arg(p.errorString());
        return false;
    }
    p.waitForFinished(-1);
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(p.readAll()).trimmed();
    return false;
}

Db::Settings local(const QString &path) {
    Db::Settings s;
    s.database = path;
    return s;
}
} // namespace

bool countRows(const Db::Settings &s, Counts *counts, QString *error) {
    return Db::withConnection(s, error, [&](QSqlDatabase db) {
        QSqlQuery tables(db);
        if (!tables.exec(
                QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                               "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL AND "
                               "RDB$RELATION_TYPE IN (0, 1) ORDER BY 1"))) {
            if (error)
                *error = Db::message(tables.lastError());
            return false;
        }
        QStringList names;
        while (tables.next())
            names << tables.value(0).toString();
        counts->clear();
        for (const QString &t : names) {
            QSqlQuery q(db);
            // Table names come from the database's own catalogue.
            if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t)) || !q.next()) {
                if (error)
                    *error = Db::message(q.lastError());
                return false;
            }
            counts->insert(t, q.value(0).toLongLong());
        }
        return true;
    });
}

QString defaultFile(const QString &folder) {
    return QDir(folder).filePath(
        QStringLiteral("Lumivar-%1.fbk")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
}

bool make(const Db::Settings &s, const QString &file, Report *report, QString *error) {
    if (QFileInfo::exists(file)) {
        if (error)
            *error = QStringLiteral("O arquivo %1 já existe.").arg(file);
        return false;
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    Counts before, after, restored;
    QString err;
    if (!countRows(s, &before, &err)) {
        if (error)
            *error = QStringLiteral("Não foi possível ler o banco de dados: %1").arg(err);
        return false;
    }
    // -g: no garbage collection, so the copy does not slow the workstations down.
    if (!gbak(s, {QStringLiteral("-b"), QStringLiteral("-g"), s.connectionString(), file}, &err)) {
        QFile::remove(file);
        if (error)
            *error = QStringLiteral("A cópia não foi feita: %1").arg(err);
        return false;
    }
    countRows(s, &after, nullptr);
    QTemporaryDir tmp;
    const QString check = tmp.filePath(QStringLiteral("conferencia.fdb"));
    if (!tmp.isValid() || !gbak(local(check), {QStringLiteral("-c"), file, check}, &err) ||
        !countRows(local(check), &restored, &err)) {
        QFile::remove(file);
        if (error)
            *error = QStringLiteral("A cópia feita não pôde ser restaurada para conferência; "
                                    "ela foi apagada: %1")
                         .arg(err);
        return false;
    }
    Report r;
    r.counts = restored;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const qint64 b = it.value(), a = after.value(it.key(), b);
        const qint64 got = restored.value(it.key(), -1);
        // Rows written by other workstations during the copy may or may not be in it.
        if (got < std::min(a, b) || got > std::max(a, b)) {
            QFile::remove(file);
            if (error)
                *error = QStringLiteral("A conferência falhou: a tabela %1 tem %2 linhas no "
                                        "banco e %3 na cópia, que foi apagada.")
                             .arg(it.key())
                             .arg(b)
                             .arg(got);
            return false;
        }
        if (a != b)
            r.changedMeanwhile << it.key();
    }
    if (report)
        *report = r;
    return true;
}

QStringList prune(const QString &folder, int keep) {
    QStringList names = QDir(folder).entryList({QStringLiteral("Lumivar-*.fbk")}, QDir::Files,
                                               QDir::Name | QDir::Reversed);
    names.removeIf([](const QString &n) { return !BackupName.match(n).hasMatch(); });
    QStringList removed;
    for (int i = keep; i < names.size(); ++i)
        if (QFile::remove(QDir(folder).filePath(names.at(i))))
            removed << names.at(i);
    return removed;
}

bool otherUsers(const Db::Settings &s, QStringList *users, QString *error) {
    return Db::withConnection(s, error, [&](QSqlDatabase db) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral(
                "SELECT TRIM(MON$USER), TRIM(COALESCE(MON$REMOTE_ADDRESS, '')), "
                "TRIM(COALESCE(MON$REMOTE_PROCESS, '')) FROM MON$ATTACHMENTS WHERE "
                "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"))) {
            if (error)
                *error = Db::message(q.lastError());
            return false;
        }
        users->clear();
        while (q.next()) {
            QString line = q.value(0).toString();
            if (!q.value(1).toString().isEmpty())
                line += QStringLiteral(" em ") + q.value(1).toString();
            if (!q.value(2).toString().isEmpty())
                line += QStringLiteral(" (") + q.value(2).toString() + u')';
            *users << line;
        }
        return true;
    });
}

bool restore(const Db::Settings &s, const QString &file, QString *keptAs, Counts *counts,
             QString *error) {
    auto fail = [error](const QString &m) {
        if (error)
            *error = m;
        return false;
    };
    if (!QFileInfo::exists(file))
        return fail(QStringLiteral("O arquivo %1 não existe.").arg(file));
    const QFileInfo target(s.database);
    // The files are replaced here, so they must be files of this machine.
    if (!target.exists())
        return fail(QStringLiteral("O arquivo do banco de dados %1 não está neste computador; "
                                   "restaure no computador do servidor.")
                        .arg(s.database));
    QStringList users;
    QString err;
    if (!otherUsers(s, &users, &err))
        return fail(
            QStringLiteral("O banco de dados está em uso por outro programa (%1); feche-o antes "
                           "de restaurar.")
                .arg(err));
    if (!users.isEmpty())
        return fail(QStringLiteral("O banco de dados está em uso; feche o programa nestas "
                                   "conexões antes de restaurar:\n  ") +
                    users.join(QStringLiteral("\n  ")));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = target.absolutePath() + u'/' + target.completeBaseName();
    const QString fresh = base + QStringLiteral(".restaurado-") + stamp + QStringLiteral(".fdb");
    const QString old = base + QStringLiteral(".antes-") + stamp + QStringLiteral(".fdb");
    Db::Settings freshSettings = s;
    freshSettings.database = fresh;
    if (!gbak(freshSettings, {QStringLiteral("-c"), file, freshSettings.connectionString()},
              &err)) {
        QFile::remove(fresh);
        return fail(
            QStringLiteral("A cópia não pôde ser restaurada; nada foi alterado: %1").arg(err));
    }
    bool usable = false;
    Db::withConnection(freshSettings, &err,
                       [&](QSqlDatabase db) { return usable = Installer::checkUsable(db, &err); });
    Counts restored;
    if (!usable || !countRows(freshSettings, &restored, &err)) {
        QFile::remove(fresh);
        return fail(
            QStringLiteral("A cópia restaurada não é utilizável; nada foi alterado: %1").arg(err));
    }
    if (!QFile::rename(s.database, old)) {
        QFile::remove(fresh);
        return fail(
            QStringLiteral("O banco de dados não pôde ser substituído; nada foi alterado."));
    }
    if (!QFile::rename(fresh, s.database)) {
        QFile::rename(old, s.database);
        QFile::remove(fresh);
        return fail(
            QStringLiteral("O banco de dados não pôde ser substituído; nada foi alterado."));
    }
    if (keptAs)
        *keptAs = old;
    if (counts)
        *counts = restored;
    return true;
}

} // namespace Backup
