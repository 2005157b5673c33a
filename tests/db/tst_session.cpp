#include "db/database.h"
#include "testdb.h"

#include <QTest>

// What a connection holds lives with it: the next database opened under the same name
// starts without it, and two connections keep theirs apart.
class TstSession : public QObject {
    Q_OBJECT
  private slots:
    void columnWidthsGoWithTheDatabase();
    void branchPerConnection();
};

void TstSession::columnWidthsGoWithTheDatabase() {
    int first = 0;
    {
        TestDb t;
        QVERIFY2(t.ok(), qPrintable(t.error()));
        QVERIFY(t.exec("CREATE TABLE Notas (TEXTO VARCHAR(5))"));
        first = Db::columnWidth(t.db(), "Notas", "TEXTO");
        QCOMPARE(Db::cut(t.db(), "Notas", "TEXTO", QStringLiteral("ABCDEFGHIJ")).toString(),
                 QString("ABCDE"));
    }
    // Another database under the program's connection name, its table of the same name wider.
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("CREATE TABLE Notas (TEXTO VARCHAR(9))"));
    QCOMPARE(first, 5);
    QCOMPARE(Db::columnWidth(t.db(), "Notas", "TEXTO"), 9);
    QCOMPARE(Db::cut(t.db(), "Notas", "TEXTO", QStringLiteral("ABCDEFGHIJ")).toString(),
             QString("ABCDEFGHI"));
}

void TstSession::branchPerConnection() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    Db::Settings s = t.settings();
    s.branch = QStringLiteral("LOJA-CENTRO-1"); // longer than CODLOJA: cut to its width
    QString error;
    QVERIFY2(Db::open("branch", s, &error), qPrintable(error));
    QCOMPARE(Db::branch(QSqlDatabase::database("branch", false)).toString(), QString("LOJA-CENTR"));
    QVERIFY(Db::branch(t.db()).isNull());
    // Opened again for a single shop, the name keeps nothing of the branch before.
    s.branch.clear();
    QVERIFY2(Db::open("branch", s, &error), qPrintable(error));
    QVERIFY(Db::branch(QSqlDatabase::database("branch", false)).isNull());
    Db::close("branch");
}

QTEST_MAIN(TstSession)
#include "tst_session.moc"
