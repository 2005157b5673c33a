/*
 * Tests the quantity limits. A customer's accumulated quantity of a product stops at 32767, and a
 * refused addition writes nothing. A products-type gift with a zero, blank or negative quantity is
 * refused with the fill-the-quantity message. A quantity redemption of a gift with no cost is
 * refused and leaves the accumulated quantity as it was. Each test builds its own TestDb.
 */
#include "db/dataset.h"
#include "domain/catalogs/catalogrules.h"
#include "domain/points/purchasesledger.h"
#include "domain/redemption/redemptionbyquantities.h"
#include "testdb.h"

#include <QTest>

// Accumulated quantities and quantity gifts at their limits.
class TstQuantityLimits : public QObject {
    Q_OBJECT
  private slots:
    void accumulatedPastSmallint();
    void giftOfNoQuantity_data();
    void giftOfNoQuantity();
    void redemptionOfFreeGiftRefused();
};

void TstQuantityLimits::accumulatedPastSmallint() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (1, 'ANA')"));
    // Starting at 32760 puts the limit just out of reach of the 10 added below.
    QVERIFY(t.exec("INSERT INTO Acumulado (CODCLIENTE, CODPRODUTO, QTDE) VALUES (1, 7, 32760)"));
    PurchasesLedger ledger(t.db(), 1);
    PurchasesLedger::ProductRow r;
    r.data = QDate::currentDate();
    r.codFunc = "01";
    r.codProduto = 7;
    r.qtde = 10;
    int num = 0;
    QString error;
    // 32760 + 10 = 32770, which is past 32767, so addProduct fails and its error shows the limit
    // written as 32.767.
    QVERIFY(!ledger.addProduct(r, QDateTime::currentDateTime(), &num, &error));
    QVERIFY2(error.contains("32.767"), qPrintable(error));
    // Nothing half-written; up to the limit still goes in.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM VendasProd").toInt(), 0);
    // 32760 + 7 = 32767 lands exactly on the limit, so the same ledger accepts it after the
    // refusal.
    r.qtde = 7;
    QVERIFY2(ledger.addProduct(r, QDateTime::currentDateTime(), &num, &error), qPrintable(error));
    QCOMPARE(t.scalar("SELECT QTDE FROM Acumulado WHERE CODPRODUTO = 7").toInt(), 32767);
}

void TstQuantityLimits::giftOfNoQuantity_data() {
    QTest::addColumn<QString>("qtde");
    QTest::addColumn<bool>("refused");
    // Every spelling of zero, the empty text and a negative count is expected to be refused; only
    // "3" passes.
    for (const char *zero : {"0", "00", " 0", "0,0", "", "-2"})
        QTest::newRow(zero) << zero << true;
    QTest::newRow("3") << "3" << false;
}

void TstQuantityLimits::giftOfNoQuantity() {
    QFETCH(QString, qtde);
    QFETCH(bool, refused);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    DataSet gifts(t.db(), "Brindes");
    QVERIFY(gifts.open("SELECT * FROM Brindes"));
    QVERIFY(gifts.append());
    CatalogRules::Gift g;
    g.descricao = "BONE";
    g.tipo = "2-Produtos / Serviços";
    g.codProduto = 7;
    g.qtde = qtde;
    const auto problem = CatalogRules::applyGift(gifts, g);
    QCOMPARE(problem.has_value(), refused);
    if (refused)
        QCOMPARE(problem->message, QStringLiteral("Preencha o campo Quantidade!"));
}

void TstQuantityLimits::redemptionOfFreeGiftRefused() {
    // A gift stored with no cost (by an earlier installation) is never given away.
    using R = RedemptionByQuantities;
    QCOMPARE(R::check(true, 5, 0, 100), R::Check::NoCost);
    QCOMPARE(R::check(true, 5, -1, 100), R::Check::NoCost);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("INSERT INTO Acumulado (CODCLIENTE, CODPRODUTO, QTDE) VALUES (1, 7, 100)"));
    R::Redemption r;
    r.idBrinde = 3;
    r.codProduto = 7;
    r.custo = 0;
    r.qtde = 1000;
    r.when = QDateTime::currentDateTime();
    QString error;
    // Here 100 are accumulated against 1000 asked, yet the error is the NoCost message rather than
    // a shortage, and the stored 100 stays.
    QCOMPARE(R(t.db(), 1).redeem(r, nullptr, &error), R::Outcome::NotEnough);
    QCOMPARE(error, R::message(R::Check::NoCost));
    QCOMPARE(t.scalar("SELECT QTDE FROM Acumulado").toInt(), 100);
}

QTEST_MAIN(TstQuantityLimits)
#include "tst_quantitylimits.moc"
