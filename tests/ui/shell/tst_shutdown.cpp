#include "adminrun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

// The program ends when the system asks it to: a signal, or the display going away. It
// closes the database on the way out, so the file is free at once.
class TstShutdown : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void signalEndsProgram_data();
    void signalEndsProgram();
    void displayGoneEndsProgram();

  private:
    // Starts the program on the installation and waits until it holds it.
    bool start(QProcess &program, const QString &home, const QProcessEnvironment &env);
    QTemporaryDir m_dir;
    QString m_home;
};

void TstShutdown::initTestCase() {
    m_home = m_dir.filePath("Lumivar");
    QProcessEnvironment env;
    env.insert("LUMIVAR_INITIAL_PASSWORD", "AB12");
    const AdminRun r = runAdmin(m_home, {"init"}, env);
    QVERIFY2(r.code == 0, qPrintable(r.err));
}

bool TstShutdown::start(QProcess &program, const QString &home, const QProcessEnvironment &env) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("LUMIVAR_HOME", home);
    for (const QString &k : env.keys())
        e.insert(k, env.value(k));
    program.setProcessEnvironment(e);
    program.start(QCoreApplication::applicationDirPath() + "/../src/lumivar", QStringList{});
    if (!program.waitForStarted())
        return false;
    // The lock is taken before the database is opened, and the first window follows.
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(home + "/Lumivar.OnlyOne.lock") && clock.elapsed() < 20000)
        QTest::qWait(50);
    QTest::qWait(2000);
    return program.state() == QProcess::Running;
}

// Every window before the main window ends too: the first start's, the box of a
// database that cannot be reached, the login.
void TstShutdown::signalEndsProgram_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("window");
    QTest::newRow("SIGTERM at the login") << SIGTERM << "SIGTERM"
                                          << "login";
    QTest::newRow("SIGINT at the login") << SIGINT << "SIGINT"
                                         << "login";
    QTest::newRow("SIGHUP at the login") << SIGHUP << "SIGHUP"
                                         << "login";
    QTest::newRow("SIGTERM at the first start") << SIGTERM << "SIGTERM"
                                                << "first start";
    QTest::newRow("SIGTERM at the unreachable box") << SIGTERM << "SIGTERM"
                                                    << "unreachable";
}

void TstShutdown::signalEndsProgram() {
    QFETCH(int, signalNumber);
    QFETCH(QString, name);
    QFETCH(QString, window);
    QTemporaryDir other;
    const QString home = window == "login" ? m_home : other.path();
    if (window == "unreachable") {
        QFile ini(home + "/Config.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[BancoDedados]\nHost=\nDatabase=" + home.toUtf8() + "/sumiu.fdb\n");
    }
    QProcess program;
    QProcessEnvironment env;
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QVERIFY(start(program, home, env));
    ::kill(pid_t(program.processId()), signalNumber);
    QVERIFY2(program.waitForFinished(5000), "still running 5 s after the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    if (window == "login") {
        const AdminRun check = runAdmin(home, {"check"});
        QVERIFY2(check.code == 0, qPrintable(check.err));
    } else if (window == "first start") {
        // Nothing half-made, and so no log either: it waits for an installation.
        QVERIFY(!QFile::exists(home + "/Config.ini"));
        return;
    }
    // The log tells why the program ended.
    QFile log(home + "/Logs/lumivar.log");
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QVERIFY2(text.contains(QStringLiteral("sinal %1 recebido: o programa termina").arg(name)),
             qPrintable(text));
    QVERIFY2(text.contains("fim: código 0"), qPrintable(text));
    if (window == "unreachable")
        QVERIFY2(text.contains("sumiu.fdb"), "the box was shown and logged");
}

void TstShutdown::displayGoneEndsProgram() {
    // A private X server, stopped under the program as a shutdown does.
    QProcess xserver;
    xserver.setProcessChannelMode(QProcess::MergedChannels);
    xserver.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    QVERIFY2(xserver.waitForStarted(), "Xvfb is not installed (scripts/deps.sh installs it)");
    QVERIFY(xserver.waitForReadyRead(10000));
    const QString display = ":" + QString::fromLatin1(xserver.readLine()).trimmed();
    QProcess program;
    QProcessEnvironment env;
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display);
    QVERIFY(start(program, m_home, env));
    xserver.terminate();
    QVERIFY(xserver.waitForFinished(5000));
    QVERIFY2(program.waitForFinished(5000), "still running 5 s after the display went away");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const AdminRun check = runAdmin(m_home, {"check"});
    QVERIFY2(check.code == 0, qPrintable(check.err));
}

QTEST_MAIN(TstShutdown)
#include "tst_shutdown.moc"
