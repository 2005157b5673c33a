/*
 * Writes a Config.ini into a temporary home named by LUMIVAR_HOME, reads the settings back, and
 * checks the voucher wait and whether a warning was logged. A handler catches warnings only around
 * the read, so the count covers just that call.
 */
#include "foundation/workstationsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The workstation's printing settings as Config.ini gives them: a damaged or mistyped
// wait never overflows, and a correction is written to the log.
class TstWorkstationSettings : public QObject {
    Q_OBJECT
  private slots:
    void voucherWait_data();
    void voucherWait();
};

namespace {
QStringList warnings;
void keepWarnings(QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type == QtWarningMsg)
        warnings << text;
}
} // namespace

void TstWorkstationSettings::voucherWait_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("ms");
    QTest::addColumn<bool>("logged");
    // The wait is given in seconds. A missing, unreadable or zero value gives 5 s silently; values
    // under 1 s are raised to 1 s, and values over 120 s are lowered to 120 s, each with a
    // warning.
    QTest::newRow("missing") << QByteArray() << 5000 << false;
    QTest::newRow("seconds") << QByteArray("Espera=2.5") << 2500 << false;
    QTest::newRow("two minutes") << QByteArray("Espera=120") << 120000 << false;
    QTest::newRow("not a number") << QByteArray("Espera=cinco") << 5000 << false;
    QTest::newRow("zero") << QByteArray("Espera=0") << 5000 << false;
    QTest::newRow("too short") << QByteArray("Espera=0.2") << 1000 << true;
    QTest::newRow("damaged") << QByteArray("Espera=3000000") << 120000 << true;
    // 2147483.648 s is one millisecond past the largest int.
    QTest::newRow("just past int") << QByteArray("Espera=2147483.648") << 120000 << true;
    QTest::newRow("infinite") << QByteArray("Espera=inf") << 120000 << true;
}

void TstWorkstationSettings::voucherWait() {
    QFETCH(QByteArray, line);
    QFETCH(int, ms);
    QFETCH(bool, logged);
    QTemporaryDir home;
    qputenv("LUMIVAR_HOME", home.path().toUtf8());
    QFile ini(home.filePath(QStringLiteral("Config.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[BancoDedados]\r\nHost=\r\nDatabase=x.fdb\r\n[IMPRESS\xc3O]\r\nFilipeta=S\r\n" +
              line + "\r\n");
    ini.close();
    warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepWarnings);
    const WorkstationSettings s = WorkstationSettings::read();
    qInstallMessageHandler(before);
    QCOMPARE(s.voucherWaitMs, ms);
    QVERIFY(s.printVoucher);
    QCOMPARE(warnings.size(), logged ? 1 : 0);
    if (logged)
        QVERIFY2(warnings.first().contains(QStringLiteral("Espera=") + line.mid(7)) &&
                     warnings.first().contains(QStringLiteral("%1 segundos").arg(ms / 1000)),
                 qPrintable(warnings.first()));
}

QTEST_MAIN(TstWorkstationSettings)
#include "tst_workstationsettings.moc"
