/*
 * Makes and restores Firebird backups by running gbak and gfix as child processes, each polled for
 * a stop request and a time limit. make counts every user table's rows, backs up, counts again,
 * restores the file into a scratch database and requires each restored count to lie between the
 * two live counts. restore shuts the live database down with gfix, restores into a fresh file
 * beside it that restoreChecked verifies, optionally asks Control::confirm, and only then swaps
 * files by two renames, keeping the old file under keptName. Every failure after the shutdown
 * passes through reopen, which brings the database back online.
 */
#include "db/backup.h"

#include "db/installer.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <csignal>

#include <climits>

namespace Backup {

namespace {
// prune keeps the glob's matches only when they fit this exact pattern, so a file such as
// Lumivar-copia.fbk, matched by the wildcard, is never removed.
const QRegularExpression BackupName(QStringLiteral("^Lumivar-\\d{8}-\\d{6}\\.fbk$"));
const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// OwnerOnly makes the child run with umask 077, so the files gbak creates have no group or other
// permissions from their first byte, without touching this process's umask.
enum class Files { AsUsual, OwnerOnly };

// Time a Firebird tool gets for a file of the given size: a few minutes, plus a minute
// per 100 MB (it copies tens of MB a second); beyond that it is stuck, not slow.
int limitMs(qint64 bytes) {
    // Integer division counts whole 100 MB steps: 250 MB gives 180000 + 2 × 60000 = 300000 ms, and
    // anything under 100 MB (or a size of 0) gets the base three minutes.
    return int(std::min<qint64>(180'000 + bytes / (100 * 1024 * 1024) * 60'000, INT_MAX));
}

// A Firebird tool (gbak, gfix), with the server account passed in its environment rather
// than on its command line, where every user of the machine could read it. Its input is
// empty: asked a question ("Press return to reopen that file..."), it gets no answer
// and ends instead of waiting for one. It is ended when control says stop or when it
// runs past limit.
bool tool(const QString &program, const Db::Settings &s, const QStringList &args, int limit,
          const Control &control, Files files, QString *error) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only a server connection (host set) gets the account; a local file is opened with the
    // inherited environment alone.
    if (!s.host.isEmpty()) {
        env.insert(QStringLiteral("ISC_USER"), s.user);
        env.insert(QStringLiteral("ISC_PASSWORD"), s.password);
    }
    p.setProcessEnvironment(env);
    // Merged channels let the final readAll return the tool's errors together with its normal
    // output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    // The tool answers SIGINT and SIGTERM itself, whatever its caller blocks.
    p.setChildProcessModifier([files] {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_UNBLOCK, &all, nullptr);
        // Runs in the child between fork and exec, so the umask applies only to the tool.
        if (files == Files::OwnerOnly)
            ::umask(077);
    });
    p.start(program, args);
    if (!p.waitForStarted()) {
        if (error)
            *error = QStringLiteral("O programa %1 do Firebird não pôde ser executado (%2).")
                         .arg(program, p.errorString());
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // Polled every 100 ms; on a stop or timeout the process is killed and then waited for, and the
    // message tells which: a limit of 300000 reads "300 s".
    while (!p.waitForFinished(100)) {
        const bool stopped = control.stopped();
        if (!stopped && clock.elapsed() < limit)
            continue;
        p.kill();
        p.waitForFinished();
        if (error)
            *error = stopped ? InterruptedMessage
                             : QStringLiteral("o programa %1 não terminou em %2 s e foi parado.")
                                   .arg(program)
                                   .arg(limit / 1000);
        return false;
    }
    // Success needs both a normal exit and code 0; a crash or non-zero code returns the tool's
    // trimmed output as the error.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(p.readAll()).trimmed();
    return false;
}

bool gbak(const Db::Settings &s, const QStringList &args, qint64 bytes, const Control &control,
          QString *error, Files files = Files::AsUsual) {
    // A size of 0, as for a server database whose file is not here, gives the base limit.
    return tool(QStringLiteral("gbak"), s, args, limitMs(bytes), control, files, error);
}

// The database shut down: no connection but gfix's until online() (-attach 0: refused at
// once while anyone is connected).
bool shutDown(const Db::Settings &s, QString *error) {
    // An empty Control means a shutdown cannot be stopped, only timed out after three minutes.
    return tool(QStringLiteral("gfix"), s,
                {QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-attach"),
                 QStringLiteral("0"), s.connectionString()},
                limitMs(0), {}, Files::AsUsual, error);
}

bool online(const Db::Settings &s, QString *error) {
    // Undoes shutDown; restore calls it on every failure after the shutdown and for the kept file
    // after the swap.
    return tool(QStringLiteral("gfix"), s, {QStringLiteral("-online"), s.connectionString()},
                limitMs(0), {}, Files::AsUsual, error);
}

void say(const Control &control, const QString &what) {
    if (control.say)
        control.say(what);
}

// Settings with only the path, host empty: tools and connections treat it as a local file without
// an account.
Db::Settings local(const QString &path) {
    Db::Settings s;
    s.database = path;
    return s;
}
} // namespace

bool countRows(const Db::Settings &s, Counts *counts, QString *error) {
    return Db::withConnection(s, error, [&](QSqlDatabase db) {
        QSqlQuery tables(db);
        // TRIM because the catalogue pads names to a fixed width; system tables and views are left
        // out.
        if (!tables.exec(
                QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                               "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL AND "
                               "RDB$RELATION_TYPE IN (0, 1) ORDER BY 1"))) {
            if (error)
                *error = Db::message(tables);
            return false;
        }
        QStringList names;
        while (tables.next())
            names << tables.value(0).toString();
        // Cleared only after the catalogue read succeeds; a failure on a later count leaves counts
        // partly filled.
        counts->clear();
        for (const QString &t : names) {
            QSqlQuery q(db);
            // Table names come from the database's own catalogue.
            if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t)) || !q.next()) {
                if (error)
                    *error = Db::message(q);
                return false;
            }
            counts->insert(t, q.value(0).toLongLong());
        }
        return true;
    });
}

// Precise to the second, so a second backup in the same second gets the same name and make refuses
// it as existing.
QString defaultFile(const QString &folder) {
    return QDir(folder).filePath(
        QStringLiteral("Lumivar-%1.fbk")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
}

// An existing folder is narrowed to owner rwx; a missing one gets its parents with default
// permissions and only itself made owner-only.
bool privateFolder(const QString &folder, QString *error) {
    const QFileDevice::Permissions owner =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileInfo info(folder);
    const bool ok = info.isDir() ? QFile::setPermissions(folder, owner)
                                 : QDir().mkpath(info.absolutePath()) &&
                                       QDir().mkdir(info.absoluteFilePath(), owner);
    if (!ok && error)
        *error = QStringLiteral("A pasta %1 não pôde ser criada ou protegida.").arg(folder);
    return ok;
}

bool make(const Db::Settings &s, const QString &file, Report *report, QString *error,
          const Control &control) {
    // Used only once gbak has begun writing, so a partial or unverified copy never stays; earlier
    // failures return plainly and leave any existing file alone.
    auto fail = [&](const QString &m) {
        QFile::remove(file);
        if (error)
            *error = m;
        return false;
    };
    if (QFileInfo::exists(file)) {
        if (error)
            *error = QStringLiteral("O arquivo %1 já existe.").arg(file);
        return false;
    }
    const QString folder = QFileInfo(file).absolutePath();
    // Only a missing folder is created private; an existing one keeps its permissions.
    if (!QFileInfo(folder).isDir() && !privateFolder(folder, error))
        return false;
    Counts before, after, restored;
    QString err;
    if (!countRows(s, &before, &err)) {
        if (error)
            *error = QStringLiteral("Não foi possível ler o banco de dados: %1").arg(err);
        return false;
    }
    // The limit grows with the file only for a local database; a server's gets the base.
    const qint64 size = s.host.isEmpty() ? QFileInfo(s.database).size() : 0;
    say(control, QStringLiteral("Copiando o banco de dados para %1...").arg(file));
    // -g: no garbage collection, so the copy does not slow the workstations down.
    if (!gbak(s, {QStringLiteral("-b"), QStringLiteral("-g"), s.connectionString(), file}, size,
              control, &err, Files::OwnerOnly))
        return fail(QStringLiteral("A cópia não foi feita: %1").arg(err));
    // Errors ignored: when this fails, after stays empty and after.value falls back to before, so
    // the range shrinks to the before count.
    countRows(s, &after, nullptr);
    // The scratch database lives in tmp, removed with its contents when tmp leaves scope.
    QTemporaryDir tmp;
    const QString check = tmp.filePath(QStringLiteral("conferencia.fdb"));
    say(control, QStringLiteral("Conferindo a cópia..."));
    if (!tmp.isValid() ||
        !gbak(local(check), {QStringLiteral("-c"), file, check}, QFileInfo(file).size(), control,
              &err, Files::OwnerOnly) ||
        !countRows(local(check), &restored, &err))
        return fail(control.stopped() ? QStringLiteral("A cópia foi ") + InterruptedMessage
                                      : QStringLiteral("A cópia feita não pôde ser restaurada "
                                                       "para conferência; ela foi apagada: %1")
                                            .arg(err));
    Report r;
    r.counts = restored;
    // Before 100 and after 103 accept a restored 101 and list the table as changed meanwhile; 99
    // or 104 fails. A table missing from the copy reads -1 and fails; tables only in the copy are
    // not checked.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const qint64 b = it.value(), a = after.value(it.key(), b);
        const qint64 got = restored.value(it.key(), -1);
        // Rows written by other workstations during the copy may or may not be in it.
        if (got < std::min(a, b) || got > std::max(a, b))
            return fail(QStringLiteral("A conferência falhou: a tabela %1 tem %2 linhas no "
                                       "banco e %3 na cópia, que foi apagada.")
                            .arg(it.key())
                            .arg(b)
                            .arg(got));
        if (a != b)
            r.changedMeanwhile << it.key();
    }
    if (report)
        *report = r;
    return true;
}

QStringList prune(const QString &folder, int keep) {
    // Descending name order is newest first, since the timestamp sorts as it was made; with keep 0
    // every matching file is removed, and files that fail to delete are not listed.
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
    return Db::withConnection(
        s, error, [&](QSqlDatabase db) { return Installer::otherAttachments(db, users, error); });
}

bool describe(const Db::Settings &s, Shop *shop, QString *error) {
    return Db::withConnection(s, error, [&](QSqlDatabase db) {
        QSqlQuery q(db);
        // One row from RDB$DATABASE holds all three subselects; with Config empty the company is
        // NULL and reads as an empty string.
        if (!q.exec(QStringLiteral("SELECT (SELECT FIRST 1 EMPRESA FROM Config), (SELECT COUNT(*) "
                                   "FROM Clientes), (SELECT COUNT(*) FROM Vendas) FROM "
                                   "RDB$DATABASE")) ||
            !q.next()) {
            if (error)
                *error = Db::message(q);
            return false;
        }
        shop->company = q.value(0).toString().trimmed();
        shop->customers = q.value(1).toLongLong();
        shop->purchases = q.value(2).toLongLong();
        return true;
    });
}

namespace {
// Restores file into the new database target and checks that this program can use it;
// a copy that fails either is removed.
bool restoreChecked(const Db::Settings &target, const QString &file, Counts *counts,
                    const Control &control, QString *error) {
    QString err;
    const QString stopped = QStringLiteral("A restauração foi ") + InterruptedMessage;
    // Both failure paths remove target.database, so neither a partial restore nor an unusable one
    // is left; error is written without a check, so callers pass one.
    if (!gbak(target, {QStringLiteral("-c"), file, target.connectionString()},
              QFileInfo(file).size(), control, &err)) {
        QFile::remove(target.database);
        *error =
            control.stopped()
                ? stopped
                : QStringLiteral("A cópia não pôde ser restaurada; nada foi alterado: %1").arg(err);
        return false;
    }
    bool usable = false;
    // withConnection's result is not used: usable stays false if the connection does not open,
    // with its message in err.
    Db::withConnection(target, &err,
                       [&](QSqlDatabase db) { return usable = Installer::checkUsable(db, &err); });
    // Stop is checked again after the checks, so a stop during the count still discards the copy.
    if (!usable || !countRows(target, counts, &err) || control.stopped()) {
        QFile::remove(target.database);
        *error = control.stopped()
                     ? stopped
                     : QStringLiteral("A cópia restaurada não é utilizável; nada foi alterado: %1")
                           .arg(err);
        return false;
    }
    return true;
}
} // namespace

bool restoreNew(const Db::Settings &target, const QString &file, Counts *counts, QString *error,
                const Control &control) {
    if (!QFileInfo::exists(file)) {
        *error = QStringLiteral("O arquivo %1 não existe.").arg(file);
        return false;
    }
    // Refuses an existing target, so the removals in restoreChecked can only delete a file this
    // restore made.
    if (QFileInfo::exists(target.database)) {
        *error = QStringLiteral("O banco de dados %1 já existe; nada foi alterado.")
                     .arg(target.database);
        return false;
    }
    say(control, QStringLiteral("Restaurando a cópia em %1...").arg(target.database));
    return restoreChecked(target, file, counts, control, error);
}

QString keptName(const QString &database, QDateTime at) {
    const QFileInfo target(database);
    const QString base = target.absolutePath() + u'/' + target.completeBaseName();
    // To the millisecond, and the next free one after it: a restore started in the same
    // second (or millisecond) as the one before keeps a file of its own, and the names
    // still sort as they were made.
    for (;; at = at.addMSecs(1)) {
        // The .restaurado- twin is checked too, because restore derives its fresh file from this
        // name; if either is taken, the next millisecond is tried.
        const QString stamp = at.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        const QString kept = base + QStringLiteral(".antes-") + stamp + QStringLiteral(".fdb");
        if (!QFileInfo::exists(kept) && !QFileInfo::exists(base + QStringLiteral(".restaurado-") +
                                                           stamp + QStringLiteral(".fdb")))
            return kept;
    }
}

bool restore(const Db::Settings &s, const QString &file, QString *keptAs, Counts *counts,
             QString *error, const Control &control, QStringList *removed) {
    auto fail = [error](const QString &m) {
        if (error)
            *error = m;
        return false;
    };
    // Every check before the shutdown only returns; nothing has changed yet, so nothing is undone.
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
    Shop current;
    // describe runs only when a confirm callback is set, since its result only feeds that
    // callback.
    if (control.confirm && !describe(s, &current, &err))
        return fail(QStringLiteral("O banco de dados não pôde ser lido: %1").arg(err));
    // From here to the replacement no one may connect: a write to the old file would be
    // lost with it.
    if (!shutDown(s, &err))
        return fail(QStringLiteral("O banco de dados está em uso (uma conexão foi aberta agora "
                                   "mesmo); feche o programa antes de restaurar: %1")
                        .arg(err));
    // reopen ignores gfix's own error so the caller sees the reason the restore stopped.
    const auto reopen = [&](const QString &m) {
        QString ignored;
        online(s, &ignored);
        return fail(m);
    };
    const QString old = keptName(s.database, QDateTime::currentDateTime());
    // Shares old's stamp, which keptName found free for both names.
    const QString fresh =
        QString(old).replace(QStringLiteral(".antes-"), QStringLiteral(".restaurado-"));
    Db::Settings freshSettings = s;
    freshSettings.database = fresh;
    say(control, QStringLiteral("Restaurando a cópia em %1 (o banco de dados fica fechado para "
                                "as estações até o fim)...")
                     .arg(fresh));
    Counts restored;
    if (!restoreChecked(freshSettings, file, &restored, control, &err))
        return reopen(err);
    Shop copy;
    if (control.confirm &&
        (!describe(freshSettings, &copy, &err) || !control.confirm(current, copy))) {
        QFile::remove(fresh);
        return reopen(QStringLiteral("Restauração cancelada; nada foi alterado."));
    }
    // The old file moves first; if that fails only the fresh copy is removed and the database
    // stays as it was.
    if (!QFile::rename(s.database, old)) {
        QFile::remove(fresh);
        return reopen(
            QStringLiteral("O banco de dados não pôde ser substituído; nada foi alterado."));
    }
    // If the copy cannot move in, the old file is renamed back before reopening.
    if (!QFile::rename(fresh, s.database)) {
        QFile::rename(old, s.database);
        QFile::remove(fresh);
        return reopen(
            QStringLiteral("O banco de dados não pôde ser substituído; nada foi alterado."));
    }
    // The kept file opens again as it was, should the shop need it.
    Db::Settings kept = s;
    // The old file was shut down with the database; bringing it online lets it be opened again,
    // and a failure here does not fail the restore.
    kept.database = old;
    online(kept, nullptr);
    // Only .antes- files of this database match, newest first by stamp; with KeptDatabases at 3,
    // the fourth and later are removed.
    QStringList olds =
        target.absoluteDir().entryList({target.completeBaseName() + QStringLiteral(".antes-*.fdb")},
                                       QDir::Files, QDir::Name | QDir::Reversed);
    for (qsizetype i = KeptDatabases; i < olds.size(); ++i)
        if (QFile::remove(target.absoluteDir().filePath(olds.at(i))) && removed)
            *removed << olds.at(i);
    // Outputs are set only on success; a failed restore leaves keptAs and counts untouched.
    if (keptAs)
        *keptAs = old;
    if (counts)
        *counts = restored;
    return true;
}

} // namespace Backup
