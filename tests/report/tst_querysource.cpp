/*
 * Tests the report data sources against a test database: a QuerySource running a period query with
 * bound dates, its failure path, and a DataSetSource reading a sorted, filtered DataSet. Each test
 * builds its own TestDb, so the sales added by addSales are seen only within that test.
 */
#include "db/dataset.h"
#include "report/datasource.h"
#include "testdb.h"

#include <QtTest>

using namespace Report;

class TstQuerySource : public QObject {
    Q_OBJECT
  private slots:
    void periodAsBoundDates_data();
    void periodAsBoundDates();
    void failureGivesMessage();
    void windowRowsInWindowOrder();
};

namespace {
// Both ? markers are bound in order to the from and to dates, and ORDER BY NUMVENDA makes the
// expected sale lists directly comparable.
const QString PeriodSql = QStringLiteral("SELECT NUMVENDA, DATAVENDA, VALOR FROM Vendas"
                                         " WHERE DATAVENDA BETWEEN ? AND ? ORDER BY NUMVENDA");

void addSales(TestDb &t) {
    // Sales 1 to 4 fall on the last day of June, twice inside July and on the first of August, so
    // a July period keeps only sales 2 and 3. Each VALOR is 1000.5 times the sale number.
    const QList<QDate> dates{QDate(2006, 6, 30), QDate(2006, 7, 3), QDate(2006, 7, 31),
                             QDate(2006, 8, 1)};
    for (int i = 0; i < dates.size(); ++i)
        t.exec(QStringLiteral("INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, VALOR)"
                              " VALUES (?, 1, ?, ?)"),
               {i + 1, dates.at(i), 1000.5 * (i + 1)});
}
} // namespace

void TstQuerySource::periodAsBoundDates_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QList<int>>("sales");
    QTest::newRow("July") << QDate(2006, 7, 1) << QDate(2006, 7, 31) << QList<int>{2, 3};
    QTest::newRow("one day") << QDate(2006, 7, 3) << QDate(2006, 7, 3) << QList<int>{2};
    // An empty start field stands for 30/12/1899, so everything up to the end is read.
    QTest::newRow("empty start") << QDate() << QDate(2006, 7, 3) << QList<int>{1, 2};
}

void TstQuerySource::periodAsBoundDates() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QList<int>, sales);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    addSales(t);
    // Both dates go through periodDate before binding, so what the empty start row reads depends
    // on what periodDate gives for a null date.
    QuerySource q(t.db(), PeriodSql, {periodDate(from), periodDate(to)});
    QString error;
    QVERIFY2(q.open(&error), qPrintable(error));
    QList<int> got;
    for (int i = 0; i < q.count(); ++i)
        got << q.row(i).value(QStringLiteral("NUMVENDA")).toInt();
    QCOMPARE(got, sales);
}

void TstQuerySource::failureGivesMessage() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // NADA is not a column of Vendas, so open fails and no rows are loaded.
    QuerySource q(t.db(), QStringLiteral("SELECT NADA FROM Vendas"));
    QString error;
    QVERIFY(!q.open(&error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(q.count(), 0);
}

void TstQuerySource::windowRowsInWindowOrder() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    addSales(t);
    DataSet ds(t.db(), QStringLiteral("Vendas"));
    QVERIFY(ds.open(QStringLiteral("SELECT * FROM Vendas")));
    ds.sortBy(QStringLiteral("VALOR"), Qt::DescendingOrder);
    // Sorted by VALOR descending, the order is 4, 3, 2, 1. The filter drops sale 2, leaving 4, 3,
    // 1, so row 0 is sale 4 and row 2 is sale 1.
    ds.setFilter([](const QSqlRecord &r) { return r.value(QStringLiteral("NUMVENDA")) != 2; });
    const DataSetSource src(ds);
    QCOMPARE(src.count(), 3);
    QCOMPARE(src.row(0).value(QStringLiteral("NUMVENDA")).toInt(), 4);
    QCOMPARE(src.row(2).value(QStringLiteral("NUMVENDA")).toInt(), 1);
    // Sale 4 has VALOR 1000.5 × 4 = 4002, shown with a dot for thousands and a decimal comma as
    // 4.002,00.
    QCOMPARE(displayText(src.row(0).value(QStringLiteral("VALOR")), QStringLiteral("#,###,##0.00")),
             QStringLiteral("4.002,00"));
    QCOMPARE(displayText(src.row(0).value(QStringLiteral("DATAVENDA"))),
             QStringLiteral("01/08/2006"));
}

QTEST_MAIN(TstQuerySource)
#include "tst_querysource.moc"
