/*
 * Drives the product catalogue window and its detail and search dialogs, with runModal replaced by
 * lambdas that fill and close each dialog. The cases cover the code drawn at Incluir, editing an
 * existing product, and searching by prefix after moving with the navigation buttons.
 */
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/catalogs/productcatalogwindow.h"
#include "ui/catalogs/productdetaildialog.h"
#include "ui/catalogs/productsearchdialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

class TstProductCatalogWindow : public QObject {
    Q_OBJECT
  private slots:
    void generatorAtIncluirAndAfterCancels();
    void editKeepsCodeAndFlag();
    void searchByPrefix();
};

// The code shown read-only is drawn when Incluir opens the dialog. So two cancelled inserts spend
// 1 and 2, and the third dialog shows 3.
void TstProductCatalogWindow::generatorAtIncluirAndAfterCancels() {
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter p;
    ProductCatalogWindow w(t.db());
    QStringList shownCodes;
    w.runModal = [&](QDialog *d) {
        auto *det = qobject_cast<ProductDetailDialog *>(d);
        QVERIFY(det);
        QVERIFY(det->dbCodInterno->isReadOnly());
        QCOMPARE(det->dbDescricao->maxLength(), 36);
        QCOMPARE(det->dbCodExterno->maxLength(), 6);
        QVERIFY(!det->chkInativo->isChecked());
        shownCodes << det->dbCodInterno->text();
        det->BitBtn2->click();
    };
    w.btIncluir->click();
    w.btIncluir->click();
    QCOMPARE(shownCodes, QStringList({"1", "2"}));
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Produtos").toInt(), 0);
    // The third insert gets the third number; an empty description is accepted.
    w.runModal = [&](QDialog *d) {
        auto *det = qobject_cast<ProductDetailDialog *>(d);
        QCOMPARE(det->dbCodInterno->text(), QStringLiteral("3"));
        // With nothing typed, Gravar still accepts. DESCRICAO is stored null and INATIVO as "F".
        det->BitBtn1->click();
        QCOMPARE(det->result(), int(QDialog::Accepted));
    };
    w.btIncluir->click();
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
    QCOMPARE(t.scalar("SELECT CODPRODUTO FROM Produtos").toInt(), 3);
    QVERIFY(t.scalar("SELECT DESCRICAO FROM Produtos").isNull());
    QCOMPARE(t.scalar("SELECT INATIVO FROM Produtos").toString(), QStringLiteral("F"));
    QCOMPARE(w.list().count(), 1);
}

// The dialog shows CODPRODUTO 5 in dbCodInterno, and saving leaves CODINTERNO 'X1' untouched. The
// typed description is stored upper-cased, and the cleared box stores "F".
void TstProductCatalogWindow::editKeepsCodeAndFlag() {
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO Produtos (CODPRODUTO, CODINTERNO, DESCRICAO, INATIVO) "
                   "VALUES (5, 'X1', 'LAVAGEM', 'T')"));
    ScriptedPresenter p;
    ProductCatalogWindow w(t.db());
    w.runModal = [&](QDialog *d) {
        auto *det = qobject_cast<ProductDetailDialog *>(d);
        QCOMPARE(det->dbCodInterno->text(), QStringLiteral("5"));
        QVERIFY(det->chkInativo->isChecked());
        det->chkInativo->setChecked(false);
        det->dbDescricao->setText(QStringLiteral("polimento"));
        det->BitBtn1->click();
    };
    w.btAlterar->click();
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
    QCOMPARE(t.scalar("SELECT DESCRICAO FROM Produtos WHERE CODPRODUTO=5").toString(),
             QStringLiteral("POLIMENTO"));
    QCOMPARE(t.scalar("SELECT INATIVO FROM Produtos WHERE CODPRODUTO=5").toString(),
             QStringLiteral("F"));
    QCOMPARE(t.scalar("SELECT CODINTERNO FROM Produtos WHERE CODPRODUTO=5").toString(),
             QStringLiteral("X1"));
}

void TstProductCatalogWindow::searchByPrefix() {
    TestDb t;
    QVERIFY(t.ok());
    int id = 0;
    for (const char *name : {"POLIMENTO", "LAVAGEM COMPLETA", "LAVAGEM SIMPLES"})
        QVERIFY(t.exec("INSERT INTO Produtos (CODPRODUTO, DESCRICAO) VALUES (?, ?)",
                       {++id, QString::fromLatin1(name)}));
    ScriptedPresenter p;
    ProductCatalogWindow w(t.db());
    QString typed;
    w.runModal = [&](QDialog *d) {
        auto *box = qobject_cast<ProductSearchDialog *>(d);
        QVERIFY(box);
        box->edProcura->setText(typed);
        QTest::keyClick(box->edProcura, Qt::Key_Return);
    };
    // After ToolButton4 the cursor is on POLIMENTO, the last name in order.
    w.ToolButton4->click();
    QCOMPARE(w.list().text(QStringLiteral("DESCRICAO")), QStringLiteral("POLIMENTO"));
    typed = "LAV";
    w.btProcurar->click();
    // "LAV" finds LAVAGEM COMPLETA even though the cursor was past it.
    QCOMPARE(w.list().text(QStringLiteral("DESCRICAO")), QStringLiteral("LAVAGEM COMPLETA"));
    typed = "lav"; // case-sensitive: no match, the cursor stays
    w.ToolButton3->click();
    w.btProcurar->click();
    // ToolButton3 moved the cursor to LAVAGEM SIMPLES, and the failed lower-case search leaves it
    // there.
    QCOMPARE(w.list().text(QStringLiteral("DESCRICAO")), QStringLiteral("LAVAGEM SIMPLES"));
}

QTEST_MAIN(TstProductCatalogWindow)
#include "tst_productcatalogwindow.moc"
