/*
 * Turns a systemd user unit on or off by running systemctl --user, and gives a Portuguese reason
 * when it cannot. switchUnit finds the systemctl program, probes the user manager with
 * show-environment, and only then runs enable or disable with --now. set() applies this to the
 * backup timer and adds the cron line to use where systemd is missing.
 */
#include "domain/setup/backupschedule.h"

#include <QProcess>
#include <QStandardPaths>

namespace BackupSchedule {

namespace {
// systemctl --user with args; false and its own words when it fails.
bool systemctl(const QString &program, const QStringList &args, QString *output) {
    QProcess p;
    // Merged channels put systemctl's error text into output, where the callers quote it in their
    // reasons.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, QStringList{QStringLiteral("--user")} + args);
    // A systemctl that has not finished within 30 seconds is killed and waited for, and counts as
    // a failure.
    const bool done = p.waitForFinished(30000);
    *output = QString::fromLocal8Bit(p.readAll()).simplified();
    if (!done) {
        p.kill();
        p.waitForFinished();
    }
    return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

bool set(bool daily, QString *error) {
    return switchUnit(Timer, daily,
                      QStringLiteral(" Sem ele, agende a cópia com o cron (crontab -e): 30 19 * * "
                                     "* lumivar-admin backup"),
                      error);
}

bool switchUnit(const QString &unit, bool on, const QString &withoutSystemd, QString *error) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    QString output;
    if (program.isEmpty()) {
        *error = QStringLiteral("O agendamento precisa do systemd, que não está neste "
                                "computador.") +
                 withoutSystemd;
        return false;
    }
    // show-environment succeeds only when a user manager answers, so a session without one is told
    // apart from a unit that fails to switch.
    if (!systemctl(program, {QStringLiteral("show-environment")}, &output)) {
        *error = QStringLiteral("O agendamento precisa do systemd do usuário (systemctl "
                                "--user), que não está disponível nesta sessão (%1).")
                     .arg(output) +
                 withoutSystemd;
        return false;
    }
    if (!systemctl(program,
                   {on ? QStringLiteral("enable") : QStringLiteral("disable"),
                    QStringLiteral("--now"), unit},
                   &output)) {
        *error = QStringLiteral("O systemd não %1 %2: %3")
                     .arg(on ? QStringLiteral("ligou") : QStringLiteral("desligou"), unit, output);
        return false;
    }
    return true;
}

} // namespace BackupSchedule
