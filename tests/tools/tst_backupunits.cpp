#include <QFile>
#include <QTest>

// The daily backup's systemd user units as the package ships them: the service runs
// the backup once, the timer starts it every day and catches up on a day missed while
// the computer was off, and "enable" hooks it to the user's timers.
class TstBackupUnits : public QObject {
    Q_OBJECT
  private slots:
    void units_data();
    void units();
};

void TstBackupUnits::units_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("service") << "lumivar-backup.service"
                             << QStringList{"[Service]", "Type=oneshot",
                                            "ExecStart=/usr/bin/lumivar-admin backup",
                                            "ExecStart=/usr/bin/lumivar-admin expire-points"};
    QTest::newRow("timer") << "lumivar-backup.timer"
                           << QStringList{"[Timer]",         "OnCalendar=*-*-* 19:30:00",
                                          "Persistent=true", "Unit=lumivar-backup.service",
                                          "[Install]",       "WantedBy=timers.target"};
    QTest::newRow("installed for every user")
        << "CMakeLists.txt"
        << QStringList{"install(FILES lumivar-backup.service lumivar-backup.timer DESTINATION "
                       "lib/systemd/user)"};
}

void TstBackupUnits::units() {
    QFETCH(QString, file);
    QFETCH(QStringList, lines);
    QFile f(QStringLiteral(LUMIVAR_SCRIPTS "/../packaging/") + file);
    QVERIFY2(f.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(f.fileName()));
    const QStringList text = QString::fromUtf8(f.readAll()).split(u'\n');
    for (const QString &line : lines)
        QVERIFY2(text.contains(line), qPrintable(line));
}

QTEST_MAIN(TstBackupUnits)
#include "tst_backupunits.moc"
