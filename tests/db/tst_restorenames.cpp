#include "db/backup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The database a restore replaces is kept beside it under a name of its own: a restore
// started in the same second (or millisecond) as the one before never finds its name
// taken, and the names sort as the restores were made.
class TstRestoreNames : public QObject {
    Q_OBJECT
  private slots:
    void keptName_data();
    void keptName();
};

void TstRestoreNames::keptName_data() {
    QTest::addColumn<QStringList>("there");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList{} << "Lumivar.antes-20260310-101500-042.fdb";
    QTest::newRow("kept in the same millisecond")
        << QStringList{"Lumivar.antes-20260310-101500-042.fdb"}
        << "Lumivar.antes-20260310-101500-043.fdb";
    QTest::newRow("a restore's new file there")
        << QStringList{"Lumivar.restaurado-20260310-101500-042.fdb",
                       "Lumivar.antes-20260310-101500-043.fdb"}
        << "Lumivar.antes-20260310-101500-044.fdb";
    QTest::newRow("an earlier second") << QStringList{"Lumivar.antes-20260310-101459-999.fdb"}
                                       << "Lumivar.antes-20260310-101500-042.fdb";
}

void TstRestoreNames::keptName() {
    QFETCH(QStringList, there);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    for (const QString &name : there) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QDateTime at(QDate(2026, 3, 10), QTime(10, 15, 0, 42));
    const QString name = Backup::keptName(dir.filePath("Lumivar.fdb"), at);
    QCOMPARE(name, dir.filePath(expected));
    // Newer than every kept file: the pruning keeps it.
    QStringList all = QDir(dir.path()).entryList({"Lumivar.antes-*.fdb"}) << expected;
    all.sort();
    QCOMPARE(all.last(), expected);
}

QTEST_MAIN(TstRestoreNames)
#include "tst_restorenames.moc"
