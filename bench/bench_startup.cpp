// Time from process start to the login window shown on the embedded database, and the
// memory in use at that point. Run it on an installation made by lumivar-admin init:
//   LUMIVAR_HOME=/path bench_startup [runs]
// It repeats the whole start in fresh processes and prints each run and the median.
#include "foundation/workstationsettings.h"
#include "generator.h"
#include "ui/security/logindialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <unistd.h>

namespace {
// Seconds since this process started, from the kernel's own record.
double secondsSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = stat.readAll();
    const QList<QByteArray> f = s.mid(s.lastIndexOf(')') + 2).split(' ');
    const double start = f.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    return uptime.readAll().split(' ').value(0).toDouble() - start;
}

long rssKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

int child(int argc, char **argv) {
    QElapsedTimer t;
    t.start();
    QApplication app(argc, argv);
    QString error;
    if (!BenchGenerator::connection().open(&error)) {
        QTextStream(stderr) << "cannot connect: " << error << "\n";
        return 1;
    }
    MainWindow main;
    registerWindows(&main, BenchGenerator::connection().database(), WorkstationSettings::read());
    LoginDialog login(BenchGenerator::connection().database());
    login.show();
    QApplication::processEvents();
    // The process-start figure includes loading the program and its libraries.
    QTextStream(stdout) << secondsSinceProcessStart() * 1000.0 << ' ' << rssKiB() << "\n";
    BenchGenerator::connection().close();
    return 0;
}
} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsSet("BENCH_STARTUP_CHILD"))
        return child(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    QList<double> ms;
    QList<long> kib;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BENCH_STARTUP_CHILD"), QStringLiteral("1"));
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QString::fromLocal8Bit(argv[0]), {});
        p.waitForFinished(60000);
        const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split(' ');
        if (p.exitCode() != 0 || out.size() != 2) {
            QTextStream(stderr) << p.readAllStandardError();
            return 1;
        }
        ms << out[0].toDouble();
        kib << out[1].toLong();
        QTextStream(stdout) << "run " << i + 1 << ": " << out[0] << " ms, " << out[1] << " KiB\n";
    }
    std::sort(ms.begin(), ms.end());
    std::sort(kib.begin(), kib.end());
    QTextStream(stdout) << "median: " << ms[ms.size() / 2] << " ms to the login window, "
                        << kib[kib.size() / 2] / 1024 << " MiB resident\n";
    return 0;
}
