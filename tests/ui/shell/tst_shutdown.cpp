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
    bool start(QProcess &program, const QProcessEnvironment &env);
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

bool TstShutdown::start(QProcess &program, const QProcessEnvironment &env) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("LUMIVAR_HOME", m_home);
    for (const QString &k : env.keys())
        e.insert(k, env.value(k));
    program.setProcessEnvironment(e);
    program.start(QCoreApplication::applicationDirPath() + "/../src/lumivar", QStringList{});
    if (!program.waitForStarted())
        return false;
    // The lock is taken before the database is opened, and the login window follows.
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(m_home + "/Lumivar.OnlyOne.lock") && clock.elapsed() < 20000)
        QTest::qWait(50);
    QTest::qWait(2000);
    return program.state() == QProcess::Running;
}

void TstShutdown::signalEndsProgram_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TstShutdown::signalEndsProgram() {
    QFETCH(int, signalNumber);
    QProcess program;
    QProcessEnvironment env;
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QVERIFY(start(program, env));
    ::kill(pid_t(program.processId()), signalNumber);
    QVERIFY2(program.waitForFinished(5000), "still running 5 s after the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const AdminRun check = runAdmin(m_home, {"check"});
    QVERIFY2(check.code == 0, qPrintable(check.err));
    // The log tells why the program ended.
    QFile log(m_home + "/Logs/lumivar.log");
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    const QString line =
        QStringLiteral("sinal %1 recebido: o programa termina").arg(QTest::currentDataTag());
    QVERIFY2(text.contains(line), qPrintable(text));
    QVERIFY2(text.contains("fim: código 0"), qPrintable(text));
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
    QVERIFY(start(program, env));
    xserver.terminate();
    QVERIFY(xserver.waitForFinished(5000));
    QVERIFY2(program.waitForFinished(5000), "still running 5 s after the display went away");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const AdminRun check = runAdmin(m_home, {"check"});
    QVERIFY2(check.code == 0, qPrintable(check.err));
}

QTEST_MAIN(TstShutdown)
#include "tst_shutdown.moc"
