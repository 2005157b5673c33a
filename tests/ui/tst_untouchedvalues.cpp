/*
 * Checks that windows which edit records or process them in batches write back only what the user
 * changed. Each test fills a TestDb by hand with rows whose codes are missing from their lookup
 * lists, text longer than may be typed, or rows added after a window has opened. It then drives
 * the window through Hands and reads the columns back with a single scalar query that joins them,
 * so one comparison covers several fields. ScriptedPresenter collects any box, and an empty shown
 * list means no error was reported.
 */
#include "db/dataset.h"
#include "domain/customers/customerlist.h"
#include "foundation/workstationsettings.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/catalogs/productcatalogwindow.h"
#include "ui/catalogs/productdetaildialog.h"
#include "ui/customers/customerrecordwindow.h"
#include "ui/exports/customerexportdialog.h"
#include "ui/exports/emailexportdialog.h"
#include "ui/points/pointscancellationwindow.h"
#include "ui/points/purchaseswindow.h"
#include "ui/points/statusupdatedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

// What a user did not change stays as it was: codes missing from their lists, long
// descriptions, customers added after a batch window opened, the last good export.
class TstUntouchedValues : public QObject {
    Q_OBJECT
  private slots:
    void recordKeepsCodesNotInLists();
    void purchaseEditKeepsUnlistedValues();
    void productDescriptionKept();
    void batchesSkipCustomersAddedLater_data();
    void batchesSkipCustomersAddedLater();
    void exportsRefusedAfterFailedRead();
};

void TstUntouchedValues::recordKeepsCodesNotInLists() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // A profession, salary range and team deleted from their lists, and sex and marital
    // codes other than the seeded ones.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, SEXO, CODESTCIVIL, CODPROFISSAO, "
                   "CODFAIXA, CODTIME) VALUES (1, 'ANA', 'X', 'Z', 99, 98, 97)"));
    ScriptedPresenter p;
    CustomerList customers(t.db());
    QVERIFY(customers.open());
    CustomerRecordWindow w(&customers, false);
    Hands hands(&w);
    QVERIFY(hands.ready());
    // Edit mode, then a number typed into the field, then save: only NUMERO should change.
    hands.click(w.btAlterar);
    hands.click(w.dbNumero);
    hands.type("12");
    hands.click(w.btSalvar);
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
    // The joined columns read 12 for the new NUMERO, then X, Z, 99, 98 and 97, all unchanged.
    QCOMPARE(t.scalar("SELECT NUMERO || SEXO || CODESTCIVIL || CODPROFISSAO || CODFAIXA || "
                      "CODTIME FROM Clientes WHERE CODCLIENTE = 1")
                 .toString(),
             QStringLiteral("12XZ999897"));
}

void TstUntouchedValues::purchaseEditKeepsUnlistedValues() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("UPDATE Config SET PONTOS = 10"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS) VALUES "
                   "(5, 'ANA', 10, 10)"));
    // The attendant, payment method and product are no longer in their lists.
    QVERIFY(t.exec("INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, CODFUNC, VALOR, FORMAPAGTO, "
                   "PONTOS) VALUES (1, 5, '2024-03-01', '99', 100, '9', 10)"));
    QVERIFY(t.exec("INSERT INTO VendasProd (NUMVENDA, CODCLI, DATAVENDA, CODFUNC, CODPRODUTO, "
                   "QTDE) VALUES (1, 5, '2024-03-01', '98', 77, 3)"));
    // An accumulated row for product 77 matching the sale line's quantity of 3.
    QVERIFY(t.exec("INSERT INTO Acumulado (CODCLIENTE, CODPRODUTO, QTDE) VALUES (5, 77, 3)"));
    ScriptedPresenter p;
    PurchasesWindow w(t.db(), 5, WorkstationSettings::read());
    Hands hands(&w);
    QVERIFY(hands.ready());
    // Edit and save without touching any field.
    hands.click(w.byValue->btAlterar);
    hands.click(w.byValue->btGravar);
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
    QCOMPARE(t.scalar("SELECT CODFUNC || '|' || FORMAPAGTO FROM Vendas").toString(),
             QStringLiteral("99|9"));
    hands.press(Qt::Key_Tab, Qt::ControlModifier); // the products and services page
    QVERIFY(w.byProduct->btAlterar->isVisible());
    hands.click(w.byProduct->btAlterar);
    hands.click(w.byProduct->btGravar);
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
    QCOMPARE(
        t.scalar("SELECT CODFUNC || '|' || CODPRODUTO || '|' || QTDE FROM VendasProd").toString(),
        QStringLiteral("98|77|3"));
    // No row for product 0 appears, so the unlisted 77 was not replaced by 0, and its quantity
    // stays 3.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Acumulado WHERE CODPRODUTO = 0").toInt(), 0);
    QCOMPARE(t.scalar("SELECT QTDE FROM Acumulado WHERE CODPRODUTO = 77").toInt(), 3);
}

void TstUntouchedValues::productDescriptionKept() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // Written by an earlier installation: longer than may be typed, in lower case.
    const QString old = QStringLiteral("lavagem completa com cera e aspiração interna!");
    QVERIFY(
        t.exec("INSERT INTO Produtos (CODPRODUTO, DESCRICAO, INATIVO) VALUES (1, ?, 'F')", {old}));
    ScriptedPresenter p;
    ProductCatalogWindow w(t.db());
    // The detail dialog is driven inside this callback instead of running as a blocking modal.
    w.runModal = [&](QDialog *d) {
        auto *det = qobject_cast<ProductDetailDialog *>(d);
        QVERIFY(det);
        Hands hands(det);
        QVERIFY(hands.ready());
        // The full stored text is shown, even though it is longer than may be typed and in lower
        // case.
        QCOMPARE(det->dbDescricao->text(), old);
        hands.click(det->chkInativo);
        hands.click(det->BitBtn1);
    };
    Hands hands(&w);
    QVERIFY(hands.ready());
    hands.click(w.btAlterar);
    // Only INATIVO changed, to T. The description keeps its length and case.
    QCOMPARE(t.scalar("SELECT DESCRICAO || '|' || INATIVO FROM Produtos").toString(),
             old + QStringLiteral("|T"));
}

void TstUntouchedValues::batchesSkipCustomersAddedLater_data() {
    QTest::addColumn<bool>("cancel"); // cancel points, else the status update
    QTest::newRow("cancel points") << true;
    QTest::newRow("status update") << false;
}

void TstUntouchedValues::batchesSkipCustomersAddedLater() {
    QFETCH(bool, cancel);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS, "
                   "BLOQUEADO) VALUES (10, 'ANA', 5, 5, 'N')"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS, "
                   "BLOQUEADO) VALUES (30, 'BIA', 5, 5, 'N')"));
    ScriptedPresenter p;
    std::unique_ptr<QWidget> w;
    if (cancel)
        w = std::make_unique<PointsCancellationWindow>(t.db());
    else
        w = std::make_unique<StatusUpdateDialog>(t.db());
    // The window is built and ready before customer 20 exists.
    Hands hands(w.get());
    QVERIFY(hands.ready());
    // A customer registered on another workstation meanwhile, between the two codes.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS, "
                   "BLOQUEADO) VALUES (20, 'NOVA', 7, 7, 'N')"));
    if (cancel) {
        auto *c = static_cast<PointsCancellationWindow *>(w.get());
        hands.click(c->rbTodos);
        // Answers the confirmation that the button asks for.
        p.ok();
        hands.click(c->btConfirmar);
    } else {
        hands.click(static_cast<StatusUpdateDialog *>(w.get())->btIniciar);
    }
    // Customer 10 was in the batch: cancelling points sets PONTOS to 0, and the status update sets
    // BLOQUEADO to S. The points read back with 15 decimals once joined as text.
    QCOMPARE(t.scalar("SELECT PONTOS || BLOQUEADO FROM Clientes WHERE CODCLIENTE = 10").toString(),
             cancel ? QStringLiteral("0.000000000000000N") : QStringLiteral("5.000000000000000S"));
    // Customer 20, added after the window opened, keeps 7 points and is not blocked.
    QCOMPARE(t.scalar("SELECT PONTOS || BLOQUEADO FROM Clientes WHERE CODCLIENTE = 20").toString(),
             QStringLiteral("7.000000000000000N"));
}

void TstUntouchedValues::exportsRefusedAfterFailedRead() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // An earlier export that must survive the failed read.
    QFile good(t.home() + "/Clientes.csv");
    QVERIFY(good.open(QIODevice::WriteOnly));
    good.write("Nome;\r\nANA;\r\n");
    good.close();
    ScriptedPresenter p;
    QSqlDatabase db = t.db();
    db.close(); // the customer list cannot be read
    CustomerExportDialog d(db);
    // The export dialog reports the failed read as soon as it is built.
    QCOMPARE(p.lastText(), QStringLiteral("Não foi possível conectar o Banco de Dados!"));
    // Both export buttons stay disabled, so neither export can run.
    QVERIFY(!d.OKBtn->isEnabled());
    EmailExportDialog e(db);
    QVERIFY(!e.btExportar->isEnabled());
    QVERIFY(good.open(QIODevice::ReadOnly));
    // The earlier file is byte-for-byte the same.
    QCOMPARE(good.readAll(), QByteArray("Nome;\r\nANA;\r\n"));
}

QTEST_MAIN(TstUntouchedValues)
#include "tst_untouchedvalues.moc"
