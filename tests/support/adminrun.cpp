#include "adminrun.h"

#include <QCoreApplication>
#include <QProcess>

AdminRun runAdmin(const QString &home, const QStringList &args, const QProcessEnvironment &extra) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMIVAR_HOME"), home);
    for (const QString &k : extra.keys())
        env.insert(k, extra.value(k));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/lumivar-admin"),
            args);
    p.closeWriteChannel();
    AdminRun r;
    if (!p.waitForFinished(300000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
