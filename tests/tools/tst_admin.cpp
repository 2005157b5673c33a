/*
 * Tests the lumivar-admin tool end to end. Each case works in a fresh temporary folder and runs
 * every command as a separate process through admin(), which fixes the initial password and points
 * the user session at paths that do not exist. Cases build on init and demo, often through
 * installWithBackup. They then check exit codes (0 for success, 1 for a refusal, 2 for usage
 * errors and missing files, as the assertions expect), text on standard output and error, file
 * modes, and database rows. The rows are read over short-lived connections so that the tool can
 * open the file between steps.
 */
#include "adminrun.h"
#include "db/backup.h"
#include "db/database.h"
#include "db/installer.h"
#include "db/schema.h"
#include "domain/security/passwords.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// lumivar-admin run as a shop runs it, on the embedded engine: init, backup, restore.
class TstAdmin : public QObject {
    Q_OBJECT
  private slots:
    void backupChangeRestore();
    void brokenBackupChangesNothing_data();
    void brokenBackupChangesNothing();
    void writeDuringRestoreIsRefusedOrKept();
    void anotherCompanyAskedAndOldCopiesPruned();
    void initUndoesWhatItMade();
    void commandLine_data();
    void commandLine();
    void damagedConfigIni_data();
    void damagedConfigIni();

  private:
    using Run = AdminRun;
    // An installation with the demo sample, and one backup of it.
    // In dir: home, its database and backup set.
    void installWithBackup(const QTemporaryDir &dir, QString &home, QString &db, QString &backup);
    static Run admin(const QString &home, const QStringList &args);
    static QVariant scalar(const QString &db, const QString &sql) { return scalarIn(db, sql); }
    static bool exec(const QString &db, const QString &sql) { return execIn(db, sql); }
};

// The file's mode bits, as ls shows them.
static int modeOf(const QString &path) {
    // Masking with 0777 keeps only the permission bits, so results compare directly with 0700 or
    // 0600. -1 means stat failed.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

AdminRun TstAdmin::admin(const QString &home, const QStringList &args) {
    QProcessEnvironment env;
    // AB12 is the initial password that backupChangeRestore later checks against the hash stored
    // in the database.
    env.insert(QStringLiteral("LUMIVAR_INITIAL_PASSWORD"), QStringLiteral("AB12"));
    // No user systemd: a test never switches this machine's timers.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("/nonexistent"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=/nonexistent/bus"));
    return runAdmin(home, args, env);
}

void TstAdmin::backupChangeRestore() {
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("Lumivar"));
    const QString db = home + QStringLiteral("/Database/Lumivar.fdb");
    Run r = admin(home, {QStringLiteral("init")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The initial password is the database's, for every workstation; no local file.
    QVERIFY(!QFile::exists(home + QStringLiteral("/Seguranca.ini")));
    QVERIFY(Passwords::verify(
        "AB12", scalar(db, "SELECT VALOR FROM Lumivar WHERE CHAVE = 'SENHAINICIAL'").toString()));
    QCOMPARE(scalar(db, "SELECT VALOR FROM Lumivar WHERE CHAVE = 'VERSAO'").toString(),
             QString::number(Schema::Version));
    r = admin(home, {QStringLiteral("demo")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // These counts, taken after demo, are what the restore must bring back later.
    const int customers = scalar(db, "SELECT COUNT(*) FROM Clientes").toInt();
    const double points = scalar(db, "SELECT SUM(PONTOS) FROM Clientes").toDouble();
    QVERIFY(customers > 0);

    // Two older backups and a file of the user's own lie in the folder; two are kept.
    QDir().mkpath(home + QStringLiteral("/Backup"));
    // Two files are named like the tool's backups and one is not. With Manter lowered to 2 below,
    // the new backup and the newer dated file are kept, the older dated file is removed, and the
    // user's own file is never counted.
    for (const char *name :
         {"Lumivar-20200101-000000.fbk", "Lumivar-20210101-000000.fbk", "minha-copia.fbk"}) {
        QFile f(home + QStringLiteral("/Backup/") + QLatin1String(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QFile ini(home + QStringLiteral("/Config.ini"));
    QVERIFY(ini.open(QIODevice::ReadWrite));
    QByteArray text = ini.readAll();
    // This assumes init wrote Manter=30. If it did not, replace changes nothing and the file-count
    // check below fails.
    text.replace("Manter=30", "Manter=2");
    ini.seek(0);
    // Manter=30 becomes Manter=2, which is one byte shorter. Without truncating the file, the last
    // byte of the old text would remain at the end.
    ini.resize(0);
    ini.write(text);
    ini.close();
    r = admin(home, {QStringLiteral("backup")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("%1 clientes").arg(customers)), qPrintable(r.out));
    // Sorted by name, the survivors are the newer seeded file, the fresh backup and the user's
    // file, which is why index 1 is the fresh backup.
    QStringList files = QDir(home + QStringLiteral("/Backup")).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 3);
    QCOMPARE(files.at(0), QStringLiteral("Lumivar-20210101-000000.fbk"));
    QVERIFY(files.at(1).startsWith(QStringLiteral("Lumivar-2026")) ||
            files.at(1).startsWith(QStringLiteral("Lumivar-20")));
    QCOMPARE(files.at(2), QStringLiteral("minha-copia.fbk"));
    const QString backupFile = home + QStringLiteral("/Backup/") + files.at(1);
    // Every customer's data and the password hashes: for the owner only.
    QCOMPARE(modeOf(home + QStringLiteral("/Backup")), 0700);
    QCOMPARE(modeOf(backupFile), 0600);
    // A backup to an explicit path inside a folder that did not exist before still comes out with
    // mode 0600.
    r = admin(home, {QStringLiteral("backup"), dir.filePath(QStringLiteral("outra/copia.fbk"))});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(modeOf(dir.filePath(QStringLiteral("outra/copia.fbk"))), 0600);

    // Rows change after the backup; the restore brings the database back to it.
    QVERIFY(exec(db, "DELETE FROM Vendas"));
    QVERIFY(exec(db, "UPDATE Clientes SET PONTOS = 0"));
    // Code 99999 marks a row that exists only after the backup, so it later shows which file holds
    // the state from before the restore.
    QVERIFY(exec(db, "INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (99999, 'DEPOIS')"));
    r = admin(home, {QStringLiteral("restore"), backupFile});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // A missing file is refused as it is where no installation is.
    const Run missing = admin(home, {QStringLiteral("restore"), dir.filePath("nada.fbk")});
    QCOMPARE(missing.code, 2);
    QVERIFY2(missing.err.contains(
                 QStringLiteral("O arquivo %1 não existe.").arg(dir.filePath("nada.fbk"))),
             qPrintable(missing.err));
    // These checks run after the refused restore of a missing file, so they also show that the
    // refusal left the restored database alone.
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Clientes").toInt(), customers);
    QCOMPARE(scalar(db, "SELECT SUM(PONTOS) FROM Clientes").toDouble(), points);
    QVERIFY(scalar(db, "SELECT COUNT(*) FROM Vendas").toInt() > 0);
    // The database as it was before the restore is kept beside it.
    const QStringList kept =
        QDir(home + QStringLiteral("/Database")).entryList({QStringLiteral("Lumivar.antes-*.fdb")});
    // One restore leaves exactly one Lumivar.antes-*.fdb, and that copy still holds the DEPOIS row
    // added after the backup.
    QCOMPARE(kept.size(), 1);
    QCOMPARE(scalar(home + QStringLiteral("/Database/") + kept.first(),
                    "SELECT CLIENTE FROM Clientes WHERE CODCLIENTE = 99999")
                 .toString(),
             QStringLiteral("DEPOIS"));

    // While another program holds the database, nothing is replaced.
    Db::Settings s;
    s.database = db;
    // holder stays open throughout the restore attempt. The tool must notice it, exit with 1 and
    // mention "em uso".
    QVERIFY(Db::open(QStringLiteral("holder"), s, nullptr));
    r = admin(home, {QStringLiteral("restore"), backupFile});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("em uso")), qPrintable(r.err));
    // The named connection is closed and removed so that the file is released before the next
    // restore attempt.
    QSqlDatabase::database(QStringLiteral("holder"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    // Two files, Lumivar.fdb and the one kept copy, show that the refused restore kept no new
    // copy.
    QCOMPARE(QDir(home + QStringLiteral("/Database")).entryList(QDir::Files).size(), 2);
    // A file that is no backup is refused and changes nothing.
    r = admin(home, {QStringLiteral("restore"), home + QStringLiteral("/Backup/minha-copia.fbk")});
    // minha-copia.fbk was created empty. The refusal comes with exit code 1, and the counts show
    // nothing was replaced.
    QCOMPARE(r.code, 1);
    QCOMPARE(QDir(home + QStringLiteral("/Database")).entryList(QDir::Files).size(), 2);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Clientes").toInt(), customers);
}

void TstAdmin::installWithBackup(const QTemporaryDir &dir, QString &home, QString &db,
                                 QString &backup) {
    home = dir.filePath(QStringLiteral("Lumivar"));
    db = home + QStringLiteral("/Database/Lumivar.fdb");
    Run r = admin(home, {QStringLiteral("init")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    r = admin(home, {QStringLiteral("demo")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Writing the backup to an explicit path gives callers a known file name instead of one with a
    // timestamp.
    backup = home + QStringLiteral("/copia.fbk");
    r = admin(home, {QStringLiteral("backup"), backup});
    QVERIFY2(r.code == 0, qPrintable(r.err));
}

void TstAdmin::brokenBackupChangesNothing_data() {
    // Three broken inputs: the first half of a real backup, an empty file, and a few bytes of
    // another file type. Each row's name is its label in the test output.
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("cortada ao meio") << QByteArray("half");
    QTest::newRow("vazia") << QByteArray("empty");
    QTest::newRow("outro tipo de arquivo") << QByteArray("other");
}

// gbak asks for the next volume of a cut backup and waits for an answer: none comes.
void TstAdmin::brokenBackupChangesNothing() {
    QFETCH(QByteArray, kind);
    QTemporaryDir dir;
    QString home, db, good;
    installWithBackup(dir, home, db, good);
    QFile in(good);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray whole = in.readAll();
    // A good backup of 1000 bytes, for example, gives a half file of its first 500 bytes.
    const QByteArray bytes = kind == "half"    ? whole.left(whole.size() / 2)
                             : kind == "empty" ? QByteArray()
                                               : QByteArray("%PDF-1.4\n%%EOF\n");
    const QString broken = dir.filePath(QStringLiteral("quebrada.fbk"));
    QFile out(broken);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    // Counted before the restore, so the final check proves the database is unchanged and opens
    // again.
    const int customers = scalar(db, "SELECT COUNT(*) FROM Clientes").toInt();
    QElapsedTimer clock;
    clock.start();
    const Run r = admin(home, {QStringLiteral("restore"), broken});
    // The limit is 30 seconds. A restore left waiting for an answer would otherwise run until
    // runAdmin's 300-second wait ends, and code would stay -1.
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("nada foi alterado")), qPrintable(r.err));
    // Only Lumivar.fdb remains, so a failed restore keeps no copy of the database beside it.
    QCOMPARE(QDir(home + QStringLiteral("/Database")).entryList(QDir::Files),
             QStringList{QStringLiteral("Lumivar.fdb")});
    // The database opens again for everyone.
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Clientes").toInt(), customers);
}

// The restore tells when the database is closed for the slow part; a write tried then is
// refused, or (were it to get in) must be in the database the restore leaves.
void TstAdmin::writeDuringRestoreIsRefusedOrKept() {
    QTemporaryDir dir;
    QString home, db, backup;
    installWithBackup(dir, home, db, backup);
    // Started by hand rather than through runAdmin so that output can be read while the tool is
    // still running. This run gets none of the variables that admin() adds.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMIVAR_HOME"), home);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/lumivar-admin"),
            {QStringLiteral("restore"), backup});
    QByteArray said;
    // Output is gathered until "Restaurando" appears. Each wait allows 30 seconds for more output,
    // and a tool that ends first stops the loop.
    while (!said.contains("Restaurando") && p.waitForReadyRead(30000))
        said += p.readAllStandardOutput();
    QVERIFY2(said.contains("Restaurando"), said.constData());
    // The insert's result decides what is expected afterwards. If it was refused, the row must be
    // absent. If it was accepted, it must survive the restore.
    const bool written = exec(db, "INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (77777, "
                                  "'DURANTE')");
    // The tool must still finish with 0 whether or not the write got in.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Clientes WHERE CODCLIENTE = 77777").toInt(),
             written ? 1 : 0);
    // The database kept beside it opens as well.
    const QStringList kept =
        QDir(home + QStringLiteral("/Database")).entryList({QStringLiteral("Lumivar.antes-*.fdb")});
    QCOMPARE(kept.size(), 1);
    QVERIFY(
        scalar(home + QStringLiteral("/Database/") + kept.first(), "SELECT COUNT(*) FROM Clientes")
            .toInt() > 0);
}

void TstAdmin::anotherCompanyAskedAndOldCopiesPruned() {
    QTemporaryDir dir;
    QString home, db, backup;
    installWithBackup(dir, home, db, backup);
    // Changing EMPRESA makes the live database name a shop other than the one in the backup, which
    // is what makes the tool ask.
    QVERIFY(exec(db, "UPDATE Config SET EMPRESA = 'OUTRA LOJA'"));
    // Nobody at a terminal to answer: refused, both shops shown.
    Run r = admin(home, {QStringLiteral("restore"), backup});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.contains(QStringLiteral("Banco de dados atual: empresa \"OUTRA LOJA\"")) &&
                 r.out.contains(QStringLiteral("Cópia a restaurar:    empresa \"MINHA LOJA\"")),
             qPrintable(r.out));
    QVERIFY2(r.err.contains(QStringLiteral("--yes")) && r.err.contains("nada foi alterado"),
             qPrintable(r.err));
    QCOMPARE(scalar(db, "SELECT EMPRESA FROM Config").toString(), QStringLiteral("OUTRA LOJA"));
    // One file: the refused restore kept no copy beside the database.
    QCOMPARE(QDir(home + QStringLiteral("/Database")).entryList(QDir::Files).size(), 1);
    // Confirmed, and then the same shop again and again: the newest copies stay.
    QStringList removed;
    // KeptDatabases + 1 confirmed restores each keep a copy, one more than the limit. Exactly one
    // run must therefore report a deletion. With a limit of 3, for example, four restores make
    // four copies and one of them is deleted.
    for (int i = 0; i < Backup::KeptDatabases + 1; ++i) {
        QTest::qWait(1100); // the kept files are named by the second
        r = admin(home, {QStringLiteral("restore"), backup, QStringLiteral("--yes")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The run whose output mentions "apagado" is the one that removed the oldest kept copy.
        if (r.out.contains(QStringLiteral("apagado")))
            removed << r.out;
    }
    QCOMPARE(scalar(db, "SELECT EMPRESA FROM Config").toString(), QStringLiteral("MINHA LOJA"));
    QCOMPARE(QDir(home + QStringLiteral("/Database"))
                 .entryList({QStringLiteral("Lumivar.antes-*.fdb")})
                 .size(),
             Backup::KeptDatabases);
    QCOMPARE(removed.size(), 1);
}

void TstAdmin::initUndoesWhatItMade() {
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("Lumivar"));
    // The postal-code directory cannot be made there: the main database is taken back.
    Run r = admin(home, {QStringLiteral("init"), QStringLiteral("--cep"),
                         QStringLiteral("/proc/lumivar/CEP.fdb")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Nada foi alterado")), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(home));
    // A path Config.ini cannot hold is refused before anything is made.
    r = admin(home, {QStringLiteral("init"), QStringLiteral("--database"),
                     dir.filePath(QStringLiteral("Łódź.fdb"))});
    QCOMPARE(r.code, 2);
    QVERIFY(!QFileInfo::exists(home));
    // And then a good one works, naming the directory in Config.ini.
    r = admin(home, {QStringLiteral("init")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QFile ini(home + QStringLiteral("/Config.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // By default the postal-code database is CEP.fdb inside home, and Config.ini names it by its
    // full path.
    QVERIFY(ini.readAll().contains("CEP=" + (home + QStringLiteral("/CEP.fdb")).toUtf8()));
}

// What the command line answers before any command touches the installation: nothing is
// made in the folder, whatever is asked.
void TstAdmin::commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // The build number is zero-padded to two digits, so a build 5 prints as 05.
    const QString version = QStringLiteral("lumivar-admin %1.%2.%3.%4\n")
                                .arg(LUMIVAR_VERSION_MAJOR)
                                .arg(LUMIVAR_VERSION_MINOR)
                                .arg(LUMIVAR_VERSION_RELEASE)
                                .arg(LUMIVAR_VERSION_BUILD, 2, 10, QLatin1Char('0'));
    // Each row gives the arguments, the exit code, and a text that standard output or standard
    // error must contain. An empty text means that stream must be empty.
    QTest::newRow("version") << QStringList{"--version"} << 0 << version << "";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Uso: lumivar-admin COMANDO"
                          << "";
    QTest::newRow("help lists import")
        << QStringList{"-h"} << 0 << "import-customers [--dry-run] [--user CÓDIGO] ARQUIVO"
        << "";
    QTest::newRow("command help") << QStringList{"init", "--help"} << 0 << "  --host H[/PORTA]"
                                  << "";
    QTest::newRow("nothing") << QStringList{} << 2 << ""
                             << "Uso: lumivar-admin";
    QTest::newRow("unknown command") << QStringList{"chek"} << 2 << ""
                                     << "Comando desconhecido: chek.";
    QTest::newRow("misspelt option") << QStringList{"check", "--hots", "x"} << 2 << ""
                                     << "Opção desconhecida: --hots.";
    QTest::newRow("unknown top option") << QStringList{"--verbose", "check"} << 2 << ""
                                        << "Opção desconhecida: --verbose.";
    QTest::newRow("missing value") << QStringList{"init", "--host"} << 2 << ""
                                   << "Falta o valor da opção --host.";
    // Hosts are given in the H/PORTA form that the help text shows.
    QTest::newRow("init on a server without --db-user")
        << QStringList{"init", "--host", "127.0.0.1/1"} << 2 << ""
        << "Informe com --db-user o usuário do Firebird";
    QTest::newRow("join without --db-user")
        << QStringList{"join", "--host", "127.0.0.1/1", "--database", "/srv/loja.fdb"} << 2 << ""
        << "Informe com --db-user o usuário do Firebird";
    // SYSDBA is recognised in lower case too, and this refusal exits with 1 rather than 2.
    QTest::newRow("join naming SYSDBA")
        << QStringList{"join",          "--host", "127.0.0.1/1", "--database", "/srv/loja.fdb",
                       "--db-password", "x",      "--db-user",   "sysdba"}
        << 1 << ""
        << "Aviso: a conta SYSDBA pode tudo";
    // LOJACENTRO01 has 12 characters, two more than the limit of 10 that the message names.
    QTest::newRow("join with a shop code longer than its column")
        << QStringList{"join",          "--host",        "127.0.0.1/1", "--database",
                       "/srv/loja.fdb", "--db-password", "x",           "--db-user",
                       "loja",          "--shop-code",   "LOJACENTRO01"}
        << 2 << ""
        << "O código da loja \"LOJACENTRO01\" tem 12 caracteres; use até 10. Nada foi alterado.";
    QTest::newRow("schedule weekly") << QStringList{"backup", "--schedule", "semanal"} << 2 << ""
                                     << "--schedule aceita diario ou desligado";
    QTest::newRow("schedule and a file")
        << QStringList{"backup", "--schedule", "diario", "a.fbk"} << 2 << ""
        << "--schedule aceita diario ou desligado";
    // admin() points XDG_RUNTIME_DIR and the session bus at a path that does not exist, which is
    // why scheduling fails here with code 1.
    QTest::newRow("schedule without a user systemd")
        << QStringList{"backup", "--schedule", "diario"} << 1 << ""
        << "Agendamento não alterado: O agendamento precisa do systemd";
    QTest::newRow("missing file") << QStringList{"restore"} << 2 << ""
                                  << "Falta ARQUIVO.";
    QTest::newRow("restore of a missing file")
        << QStringList{"restore", "/nonexistent/x.fbk"} << 2 << ""
        << "Restauração não feita: O arquivo /nonexistent/x.fbk não existe.";
    QTest::newRow("a value for a flag")
        << QStringList{"import-customers", "--dry-run=x", "a.csv"} << 2 << ""
        << "A opção --dry-run não aceita valor.";
    // An option given with a single dash is reported under its double-dash name.
    QTest::newRow("a value for a flag, single dash")
        << QStringList{"restore", "-yes=no", "a.fbk"} << 2 << ""
        << "A opção --yes não aceita valor.";
    QTest::newRow("extra argument") << QStringList{"backup", "a.fbk", "b.fbk"} << 2 << ""
                                    << "Argumento a mais: b.fbk.";
    // check is the only row with text expected on both streams: Config.ini reported absent on
    // standard output, and the missing installation on standard error.
    QTest::newRow("check without installation")
        << QStringList{"check"} << 1 << "Config.ini: ausente"
        << "Não há instalação nesta pasta";
    QTest::newRow("import without user") << QStringList{"import-customers", "x.csv"} << 2 << ""
                                         << "Informe com --user o código do usuário";
}

void TstAdmin::commandLine() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("Lumivar"));
    const Run r = admin(home, args);
    QCOMPARE(r.code, code);
    QVERIFY2(out.isEmpty() ? r.out.isEmpty() : r.out.contains(out), qPrintable(r.out));
    QVERIFY2(err.isEmpty() ? r.err.isEmpty() : r.err.contains(err), qPrintable(r.err));
    // Every row, whether it succeeds or fails, must leave home uncreated.
    QVERIFY(!QFileInfo::exists(home));
}

// A Config.ini that names no database is damaged: every command says so and names it, and
// none opens a database on the defaults (a server on 127.0.0.1 nobody configured).
void TstAdmin::damagedConfigIni_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("check") << QStringList{"check"};
    QTest::newRow("backup") << QStringList{"backup"};
    QTest::newRow("demo") << QStringList{"demo"};
    QTest::newRow("init") << QStringList{"init"};
}

void TstAdmin::damagedConfigIni() {
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("Lumivar"));
    QVERIFY(QDir().mkpath(home));
    const QByteArray bytes = "[IMPRESS\xc3O]\r\nFilipeta=N\r\n\x01[BancoDedados]\r\nHost=\r\n"
                             "Database=/srv/loja.fdb\r\n";
    QFile ini(home + QStringLiteral("/Config.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(bytes);
    ini.close();
    const Run r = admin(home, args);
    QCOMPARE(r.code, 1);
    QVERIFY2(
        r.err.contains(
            QStringLiteral("O arquivo de configuração %1 está danificado").arg(ini.fileName())),
        qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("lumivar-admin init, join ou restore")),
             qPrintable(r.err));
    QVERIFY2(!r.out.contains(QStringLiteral("127.0.0.1")), qPrintable(r.out));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // Byte-for-byte equality shows that no command, init included, rewrote the damaged file.
    QCOMPARE(ini.readAll(), bytes);
    // Nothing made but the log.
    QStringList made = QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Logs is the only entry a command may create. Once it is removed, only the file written above
    // may remain.
    made.removeAll(QStringLiteral("Logs"));
    QCOMPARE(made, QStringList{QStringLiteral("Config.ini")});
}

// QTEST_MAIN creates the application object, which runAdmin needs for applicationDirPath.
QTEST_MAIN(TstAdmin)
#include "tst_admin.moc"
