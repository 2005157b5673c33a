#include "foundation/rawdevice.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

// The receipt printer's port: written when it takes the bytes, given up when it does not.
class TstRawDevice : public QObject {
    Q_OBJECT
  private slots:
    void writesAFile();
    void givesUpOnASilentDevice();
    void reportsWhatTheSystemSays();
};

void TstRawDevice::writesAFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("lpt1");
    QString error;
    QVERIFY2(RawDevice::write(path, "ABC\r\n", 1000, &error), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("ABC\r\n"));
}

void TstRawDevice::givesUpOnASilentDevice() {
    // A pipe nobody reads blocks its writer, as a printer that is switched off does.
    QTemporaryDir dir;
    const QString path = dir.filePath("impressora");
    QCOMPARE(mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    QElapsedTimer clock;
    clock.start();
    QString error;
    QVERIFY(!RawDevice::write(path, "ABC", 300, &error));
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY2(error.contains("não respondeu"), qPrintable(error));
    // Let the abandoned writer finish so the folder can go.
    QFile reader(path);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    QByteArray got;
    QTRY_COMPARE((got += reader.readAll()), QByteArray("ABC"));
}

void TstRawDevice::reportsWhatTheSystemSays() {
    QString error;
    QVERIFY(!RawDevice::write("/proc/lumivar/lpt1", "ABC", 1000, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!error.contains("não respondeu"));
}

QTEST_MAIN(TstRawDevice)
#include "tst_rawdevice.moc"
