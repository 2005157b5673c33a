/*
 * Triggers real events and reads back the log file under each test database's home. Each event row
 * causes one event (a message box, a refused insert, a refused connection, a message in a foreign
 * category), then checks the file for the expected line, the host name, the program tag and the
 * absence of every listed secret. The rotates test writes past the size limit and checks which
 * files remain.
 */
#include "db/database.h"
#include "foundation/log.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/kit/messageboxes.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTest>

// The log of a session: what happened reaches Logs/lumivar.log with its time, the
// workstation and the user, and never what a customer or a password would give away.
class TstLog : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void event_data();
    void event();
    void rotates();

  private:
    static QString logText(const QString &home);
};

void TstLog::initTestCase() {
    // Installed once for the whole run; each log file read in event is expected to contain this
    // name followed by '['.
    Log::install(QStringLiteral("tst_log"));
}

QString TstLog::logText(const QString &home) {
    QFile f(home + QStringLiteral("/Logs/lumivar.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void TstLog::event_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("secret");
    QTest::newRow("message box")
        << "AVISO lumivar.caixa: \"Mensagem\" (erro): Cartão 4711 não encontrado."
        << "";
    // The secret column lists, separated by '|', the values that must never reach the log: here
    // the two bound values of the statement.
    QTest::newRow("refused statement")
        << "AVISO lumivar.db: comando recusado: INSERT INTO Funcionarios (CODFUNC, FUNCIONARIO) "
           "VALUES (?, ?):"
        << "MARIA SIGILOSA|'77'";
    QTest::newRow("refused connection") << "AVISO lumivar.db: conexão recusada a "
                                        << "s3nh4-x";
    QTest::newRow("category of another part") << "INFO lumivar.outra: feito"
                                              << "";
}

void TstLog::event() {
    QFETCH(QString, line);
    QFETCH(QString, secret);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    if (tag == QLatin1String("message box")) {
        ScriptedPresenter boxes;
        RotinasGerais::MensagemErro(QStringLiteral("Cartão 4711 não encontrado."));
        QCOMPARE(boxes.shown.size(), 1);
    } else if (tag == QLatin1String("refused statement")) {
        const QString sql =
            QStringLiteral("INSERT INTO Funcionarios (CODFUNC, FUNCIONARIO) VALUES (?, ?)");
        QString error;
        QVERIFY(Db::exec(t.db(), sql, {"77", "MARIA SIGILOSA"}, error));
        // The second insert fails on the repeated key; the error returned to the caller does
        // contain the key, while the log must not.
        QVERIFY(!Db::exec(t.db(), sql, {"77", "MARIA SIGILOSA"}, error));
        QVERIFY2(error.contains(QStringLiteral("77")), qPrintable(error));
    } else if (tag == QLatin1String("refused connection")) {
        Db::Settings s = t.settings();
        // A missing file makes the open fail, so the password only goes through the
        // refused-connection path.
        s.database += QStringLiteral(".movido");
        s.password = QStringLiteral("s3nh4-x");
        QString error;
        QVERIFY(!Db::open(QStringLiteral("tst_log"), s, &error));
    } else {
        static const QLoggingCategory other("lumivar.outra");
        qCInfo(other) << "feito";
    }
    const QString text = logText(t.home());
    QVERIFY2(text.contains(line), qPrintable(text));
    const QString lineStart = QStringLiteral(" %1 ").arg(QSysInfo::machineHostName());
    QVERIFY2(text.contains(lineStart), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("tst_log[")), qPrintable(text));
    // SkipEmptyParts makes an empty secret column check nothing.
    for (const QString &s : secret.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        QVERIFY2(!text.contains(s), qPrintable(text));
}

void TstLog::rotates() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    const QString filler(1000, QLatin1Char('x'));
    // Enough lines of over 1000 bytes each to fill keptFiles + 2 files of maxBytes, so the oldest
    // files must have been dropped.
    const qint64 lines = (Log::keptFiles + 2) * Log::maxBytes / 1000;
    for (qint64 i = 0; i < lines; ++i)
        qCDebug(lcProgram).noquote() << i << filler;
    const QStringList files = QDir(t.home() + QStringLiteral("/Logs")).entryList(QDir::Files);
    QCOMPARE(files.size(), Log::keptFiles + 1);
    for (const QString &f : files)
        QVERIFY2(QFileInfo(t.home() + QStringLiteral("/Logs/") + f).size() <= Log::maxBytes + 1100,
                 qPrintable(f));
    // The last line written must sit in lumivar.log itself, not in a rotated file.
    QVERIFY(logText(t.home()).contains(QStringLiteral(" %1 x").arg(lines - 1)));
}

QTEST_MAIN(TstLog)
#include "tst_log.moc"
