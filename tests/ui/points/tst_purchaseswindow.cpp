/*
 * Qt Test cases for the purchases window of the points program, each on a fresh TestDb filled by
 * fixture with one attendant, two products, customer 5 holding 10 points and one sale of 100 worth
 * 10 points. The tests press the window's buttons and set its fields directly, and a
 * ScriptedPresenter answers and records every message box. Results are read back from Vendas,
 * Clientes, Acumulado and VendasProd by SQL. statementPages skips the window and checks that the
 * financial statement rows for customer 5 lay out into report pages.
 */
#include "db/dataset.h"
#include "domain/points/statements.h"
#include "foundation/formats.h"
#include "foundation/workstationsettings.h"
#include "report/reportlayout.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/points/purchaseswindow.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

class TstPurchasesWindow : public QObject {
    Q_OBJECT
  private slots:
    void valueRows();
    void valueChecks();
    void productRows();
    void statementPages();

  private:
    static void fixture(TestDb &t);
};

// Seeds the rows every case starts from; the sale's 10 points agree with 100 at the 10,00 per
// point set last.
void TstPurchasesWindow::fixture(TestDb &t) {
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO Funcionarios (CODFUNC, FUNCIONARIO) VALUES ('01', 'ANA')"));
    QVERIFY(t.exec("INSERT INTO Produtos (CODPRODUTO, DESCRICAO) VALUES (1, 'CAFÉ')"));
    QVERIFY(t.exec("INSERT INTO Produtos (CODPRODUTO, DESCRICAO) VALUES (2, 'BOLO')"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS, "
                   "ULTIMACOMPRA) VALUES (5, 'CARLA', 10, 10, '2020-01-01')"));
    QVERIFY(t.exec("INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, HORAVENDA, CODFUNC, VALOR, "
                   "FORMAPAGTO, PONTOS) VALUES (1, 5, '2020-01-01', '10:00:00', '01', 100, '1', "
                   "10)"));
    // Makes the sale that valueRows adds come back as NUMVENDA 2.
    QVERIFY(t.exec("SET GENERATOR AI_VENDAS TO 1"));
    QVERIFY(t.exec("UPDATE Config SET PONTOS = 10"));
}

void TstPurchasesWindow::valueRows() {
    TestDb t;
    fixture(t);
    ScriptedPresenter p;
    PurchasesWindow w(t.db(), 5, WorkstationSettings::read());
    QCOMPARE(w.lblNome->text(), QString("CARLA"));
    // The balance is shown with a decimal comma and the word "pontos".
    QCOMPARE(w.lblData->text(), QString("10,00 pontos"));
    // Saving stays off until Alterar or Incluir starts an edit.
    QVERIFY(!w.byValue->btGravar->isEnabled());
    // An old purchase corrected from 100,00 to 150,00 at 10,00 per point: +5 points and
    // the last purchase becomes today.
    w.byValue->btAlterar->click();
    QVERIFY(w.byValue->btGravar->isEnabled());
    // The voucher button is off while a row is being edited.
    QVERIFY(!w.btFilipeta->isEnabled());
    w.dbValor1->setValue(150);
    w.byValue->btGravar->click();
    // 150 / 10 = 15 points for the sale, which held 10: the balance of 10 gains 5, and so does the
    // accumulated total.
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 5").toDouble(), 15.0);
    QCOMPARE(t.scalar("SELECT PONTOSACUMULADOS FROM Clientes WHERE CODCLIENTE = 5").toDouble(),
             15.0);
    QCOMPARE(t.scalar("SELECT ULTIMACOMPRA FROM Clientes WHERE CODCLIENTE = 5").toDate(),
             QDate::currentDate());
    // Editing keeps the sale's own time of day.
    QCOMPARE(t.scalar("SELECT HORAVENDA FROM Vendas WHERE NUMVENDA = 1").toTime(), QTime(10, 0));
    QCOMPARE(w.lblData->text(), QString("15,00 pontos"));
    QVERIFY(w.byValue->btIncluir->isEnabled());

    // A new purchase of 10,00 at 3,00 per point keeps the unrounded quotient.
    QVERIFY(t.exec("UPDATE Config SET PONTOS = 3"));
    // A new window is built after the Config change, and its price per point is 3.
    PurchasesWindow w3(t.db(), 5, WorkstationSettings::read());
    w3.byValue->btIncluir->click();
    w3.byValue->dbAtendente->setCurrentIndex(0);
    w3.dbValor1->setValue(10);
    w3.dbForma1->setCurrentIndex(0);
    w3.byValue->btGravar->click();
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
    // 10 / 3 is stored as is, not rounded to 3,33.
    QCOMPARE(t.scalar("SELECT PONTOS FROM Vendas WHERE NUMVENDA = 2").toDouble(), 10.0 / 3.0);
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 5").toDouble(),
             15.0 + 10.0 / 3.0);
    QCOMPARE(w3.salesRows()->count(), 2);
    // The grid's fourth column shows the same points rounded to two decimals.
    QCOMPARE(w3.byValue->grid->model()->index(w3.salesRows()->currentIndex(), 3).data().toString(),
             QString("3,33"));

    // Deleting a purchase whose points were spent leaves the balance negative.
    QVERIFY(t.exec("UPDATE Clientes SET PONTOS = 1 WHERE CODCLIENTE = 5"));
    // Sale 1 now holds the 15 points from the edit above.
    w3.salesRows()->locate("NUMVENDA", 1);
    // Scripts a Yes for the confirmation that the delete asks.
    p.yes();
    w3.byValue->btExcluir->click();
    QCOMPARE(p.lastText(), QString("Deseja excluir esse registro ?"));
    // Its 15 points come off a balance forced to 1: 1 − 15 = −14.
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 5").toDouble(), -14.0);
    // Only sale 2 is left.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas").toInt(), 1);
}

void TstPurchasesWindow::valueChecks() {
    TestDb t;
    fixture(t);
    ScriptedPresenter p;
    PurchasesWindow w(t.db(), 5, WorkstationSettings::read());
    // The checks run in order (attendant, then value, then payment form), and each empty field
    // stops the save with its own message.
    w.byValue->btIncluir->click();
    w.byValue->btGravar->click();
    QCOMPARE(p.lastText(), QString("Selecione o Atendente!"));
    w.byValue->dbAtendente->setCurrentIndex(0);
    w.byValue->btGravar->click();
    QCOMPARE(p.lastText(), QString("Digite o Valor da compra!"));
    w.dbValor1->setValue(5);
    w.byValue->btGravar->click();
    QCOMPARE(p.lastText(), QString("Digite a Forma de Pagamento!"));
    QVERIFY(w.byValue->btGravar->isEnabled()); // still adding
    w.byValue->btCancelar->click();
    // Cancel drops the half-filled row: only the fixture's sale remains.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas").toInt(), 1);
    // "Alterar" and "Excluir" on an empty product list do nothing.
    w.byProduct->btAlterar->click();
    QVERIFY(!w.byProduct->btGravar->isEnabled());
    w.byProduct->btExcluir->click();
    // Still only the three messages above: on an empty list, Excluir asks no confirmation.
    QCOMPARE(p.shown.size(), 3);
}

void TstPurchasesWindow::productRows() {
    TestDb t;
    fixture(t);
    ScriptedPresenter p;
    PurchasesWindow w(t.db(), 5, WorkstationSettings::read());
    // Adds one product purchase: starts Incluir, picks the first attendant, the product by list
    // index and the quantity, then saves.
    auto add = [&](int produtoIndex, int qtde) {
        w.byProduct->btIncluir->click();
        w.byProduct->dbAtendente->setCurrentIndex(0);
        w.dbProdServ->setCurrentIndex(produtoIndex);
        w.dbQtde->setValue(qtde);
        w.byProduct->btGravar->click();
    };
    // Sums the customer's Acumulado quantity for a product, or gives −999 when it has no row, so a
    // missing row is told apart from a total of 0.
    auto total = [&](int produto) {
        return t
            .scalar("SELECT COALESCE(SUM(QTDE), -999) FROM Acumulado WHERE CODCLIENTE = 5 "
                    "AND CODPRODUTO = ?",
                    {produto})
            .toInt();
    };
    // Products are listed Z to A: index 0 is CAFÉ (1), index 1 is BOLO (2).
    QCOMPARE(w.dbProdServ->itemText(0), QString("CAFÉ"));
    // Two purchases of the same product add up in one Acumulado row: 3 + 2 = 5.
    add(0, 3);
    QCOMPARE(total(1), 3);
    add(0, 2);
    QCOMPARE(total(1), 5);
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Acumulado").toInt(), 1);
    // Moving the second row (2 of CAFÉ) to BOLO moves its quantity.
    w.productSalesRows()->locate("QTDE", 2);
    w.byProduct->btAlterar->click();
    w.dbProdServ->setCurrentIndex(1);
    w.byProduct->btGravar->click();
    // CAFÉ drops from 5 to 3 and BOLO gets a row of 2.
    QCOMPARE(total(1), 3);
    QCOMPARE(total(2), 2);
    // Deleting the 3 of CAFÉ brings its total to exactly 0: the row goes.
    w.productSalesRows()->locate("CODPRODUTO", 1);
    p.yes();
    w.byProduct->btExcluir->click();
    // 3 − 3 = 0, so the Acumulado row is deleted, not kept at zero.
    QCOMPARE(total(1), -999);
    // Part of BOLO already exchanged: deleting its purchase leaves a negative total.
    QVERIFY(t.exec("UPDATE Acumulado SET QTDE = 1 WHERE CODPRODUTO = 2"));
    w.productSalesRows()->first();
    p.yes();
    w.byProduct->btExcluir->click();
    // 1 − 2 = −1.
    QCOMPARE(total(2), -1);
    // Both product purchases are gone.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM VendasProd").toInt(), 0);
    QVERIFY(p.texts().count("Deseja excluir esse registro ?") == 2);
}

void TstPurchasesWindow::statementPages() {
    TestDb t;
    fixture(t);
    // A negative balance and an address without a complement, to check how the closing line and
    // the address print.
    QVERIFY(t.exec("UPDATE Clientes SET PONTOS = -12.5, ENDERECO = 'RUA A', NUMERO = '10' WHERE "
                   "CODCLIENTE = 5"));
    // Adds sales 2 to 130, one per day, so 130 rows fill more than one page.
    for (int i = 2; i <= 130; ++i)
        QVERIFY(t.exec("INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, VALOR, PONTOS, "
                       "FORMAPAGTO, CODFUNC) VALUES (?, 5, ?, 1234.5, 123.45, '1', '01')",
                       {i, QDate(2024, 1, 1).addDays(i)}));
    Report::ListSource rows;
    QString error;
    QVERIFY(Statements::rows(t.db(), Statements::Kind::Financial, 5, rows, &error));
    QCOMPARE(rows.count(), 130);
    QSqlQuery q(t.db());
    QVERIFY(q.exec("SELECT * FROM Clientes WHERE CODCLIENTE = 5") && q.next());
    const Report::Layout l = Report::layOut(
        Statements::reportDefinition(Statements::Kind::Financial, q.record(), "MINHA LOJA"), rows);
    // 130 rows lay out into three pages.
    QCOMPARE(l.pageCount(), 3);
    // Counts the pages that show the customer's name and the closing balance line; the header and
    // page number must be on every page.
    int closing = 0, blocks = 0;
    for (int i = 0; i < l.pageCount(); ++i) {
        const QStringList texts = l.pages[i].textList();
        QVERIFY(texts.contains("MINHA LOJA"));
        QVERIFY(texts.contains("Extrato Financeiro de Compras"));
        QVERIFY(texts.contains(QString("Página:%1").arg(i + 1)));
        blocks += texts.count("CARLA");
        for (const QString &s : texts)
            closing += s.startsWith("você possui -12,50 pontos de saldo");
    }
    // The customer block and the closing line each appear once across all pages.
    QCOMPARE(blocks, 1);
    QCOMPARE(closing, 1);
    // Newest first, with the looked-up names and the display formats.
    const QStringList first = l.pages[0].textList();
    QVERIFY(first.contains("RUA A, 10 ")); // no complement: a space after the number
    // The newest sale, number 130, is on page one.
    QVERIFY(first.contains(Formats::date(QDate(2024, 1, 1).addDays(130))));
    // 1234.5 is shown with a thousands dot and a decimal comma.
    QVERIFY(first.contains("1.234,50"));
    // The attendant's name is shown for CODFUNC '01', and "Dinheiro" for payment form '1'.
    QVERIFY(first.contains("ANA"));
    QVERIFY(first.contains("Dinheiro"));
}

QTEST_MAIN(TstPurchasesWindow)
#include "tst_purchaseswindow.moc"
