#include "domain/points/pointsrule.h"

#include <QTest>

// The one points rule: the quick entry rounds to two decimals, the purchases screen keeps
// the quotient; the rows show where the two meet and where they part.
class TstPointsRule : public QObject {
    Q_OBJECT
  private slots:
    void bothVariants_data();
    void bothVariants();
    void configured();
};

void TstPointsRule::bothVariants_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("reaisPerPoint");
    QTest::addColumn<double>("quickEntry");
    QTest::addColumn<double>("purchasesScreen");
    // Exact quotients: both the same.
    QTest::newRow("25,00 / 2,00") << 25.0 << 2.0 << 12.5 << 12.5;
    QTest::newRow("100,00 / 10,00") << 100.0 << 10.0 << 10.0 << 10.0;
    // A repeating quotient: the counter stores 3,33, the screen 3,333…
    QTest::newRow("10,00 / 3,00") << 10.0 << 3.0 << 3.33 << 10.0 / 3.0;
    QTest::newRow("20,00 / 3,00 rounds up") << 20.0 << 3.0 << 6.67 << 20.0 / 3.0;
    // Below a cent of points the counter stores 0, the screen the fraction.
    QTest::newRow("0,01 / 10,00") << 0.01 << 10.0 << 0.0 << 0.001;
    // A decimal half goes away from zero as written, a debit-like negative too.
    QTest::newRow("1,005 / 1,00") << 1.005 << 1.0 << 1.01 << 1.005;
    QTest::newRow("-0,125 / 1,00") << -0.125 << 1.0 << -0.13 << -0.125;
}

void TstPointsRule::bothVariants() {
    QFETCH(double, value);
    QFETCH(double, reaisPerPoint);
    QFETCH(double, quickEntry);
    QFETCH(double, purchasesScreen);
    QCOMPARE(PointsRule::quickEntry(value, reaisPerPoint), quickEntry);
    QCOMPARE(PointsRule::purchasesScreen(value, reaisPerPoint), purchasesScreen);
}

void TstPointsRule::configured() {
    QVERIFY(PointsRule::configured(0.01));
    QVERIFY(!PointsRule::configured(0));
    QVERIFY(!PointsRule::configured(-1));
    QVERIFY(PointsRule::NotConfiguredMessage.startsWith(
        QStringLiteral("O valor em reais de um ponto não está configurado")));
}

QTEST_MAIN(TstPointsRule)
#include "tst_pointsrule.moc"
