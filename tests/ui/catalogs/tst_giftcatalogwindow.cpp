/*
 * Drives the gift catalogue window and its detail and search dialogs against a test database. A
 * ScriptedPresenter records every message box shown. The window hands each dialog it opens to
 * runModal, so each case assigns a lambda that fills the dialog's widgets and clicks BitBtn1
 * (Gravar) or BitBtn2. The cases then check the first message, the state of the list dataset and
 * what was written to Brindes.
 */
#include "foundation/formats.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/catalogs/giftcatalogwindow.h"
#include "ui/catalogs/giftdetaildialog.h"
#include "ui/catalogs/giftsearchdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

class TstGiftCatalogWindow : public QObject {
    Q_OBJECT
  private slots:
    void saveRules_data();
    void saveRules();
    void switchingTypeClearsOtherColumns();
    void openingAnExistingGift();
    void searchByPrefix();
    void gridShowsTypeAndInactiveRows();
    void deleteAsksFirst();
};

namespace {
// Text typed into each field of the detail dialog. A tipo of "2" picks the products type, and any
// other value picks points.
struct Typed {
    QString descricao, tipo, pontos, produto, qtde;
};

// Fills the gift dialog as a user would and presses Gravar; returns whether it closed.
bool fillAndSave(GiftDetailDialog *d, const Typed &t) {
    d->dbDescricao->setText(t.descricao);
    // Index 1 is the products type, and index 0 is points.
    d->dbTipo->setCurrentIndex(t.tipo == "2" ? 1 : 0);
    d->dbPontos->setText(t.pontos);
    // An empty product clears the selection with -1. Otherwise the item is looked up by its text,
    // and a text that is not found also gives -1.
    d->dbProduto->setCurrentIndex(t.produto.isEmpty() ? -1 : d->dbProduto->findText(t.produto));
    d->dbQtde->setText(t.qtde);
    d->BitBtn1->click();
    return d->result() == QDialog::Accepted;
}
} // namespace

// Each row types one gift and gives the message expected, or an empty message when the save
// succeeds. The rows follow the order of the checks: description first, then points for type 1,
// then product before quantity for type 2.
void TstGiftCatalogWindow::saveRules_data() {
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("pontos");
    QTest::addColumn<QString>("produto");
    QTest::addColumn<QString>("qtde");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << ""
                             << "1"
                             << "10"
                             << ""
                             << ""
                             << "Preencha o campo Brinde!";
    QTest::newRow("points empty") << "BONE"
                                  << "1"
                                  << ""
                                  << ""
                                  << ""
                                  << "Preencha o campo Pontos!";
    QTest::newRow("points 0") << "BONE"
                              << "1"
                              << "0"
                              << ""
                              << ""
                              << "Preencha o campo Pontos!";
    // With the comma decimal separator, "0,0" is zero, so it is refused like an empty field.
    QTest::newRow("points 0,0") << "BONE"
                                << "1"
                                << "0,0"
                                << ""
                                << ""
                                << "Preencha o campo Pontos!";
    // A dot is not read as the decimal separator. "2.5" gets the invalid-number text that Formats
    // builds for it.
    QTest::newRow("points 2.5, a dot for a comma") << "BONE"
                                                   << "1"
                                                   << "2.5"
                                                   << ""
                                                   << "" << Formats::invalidNumberMessage("2.5");
    QTest::newRow("no product, before quantity") << "BONE"
                                                 << "2"
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << "Preencha o campo Produto!";
    QTest::newRow("no quantity") << "BONE"
                                 << "2"
                                 << ""
                                 << "LAVAGEM"
                                 << ""
                                 << "Preencha o campo Quantidade!";
    QTest::newRow("quantity 0") << "BONE"
                                << "2"
                                << ""
                                << "LAVAGEM"
                                << "0"
                                << "Preencha o campo Quantidade!";
    // "10,5" is read with a comma decimal and stored as 10.5, checked below.
    QTest::newRow("points ok") << "BONE"
                               << "1"
                               << "10,5"
                               << ""
                               << ""
                               << "";
    QTest::newRow("product ok") << "BONE"
                                << "2"
                                << ""
                                << "LAVAGEM"
                                << "3"
                                << "";
}

void TstGiftCatalogWindow::saveRules() {
    QFETCH(QString, descricao);
    QFETCH(QString, tipo);
    QFETCH(QString, pontos);
    QFETCH(QString, produto);
    QFETCH(QString, qtde);
    QFETCH(QString, message);
    TestDb t;
    QVERIFY(t.ok());
    // Product 7 gives the product drop-down an item to pick by the text LAVAGEM.
    QVERIFY(
        t.exec("INSERT INTO Produtos (CODPRODUTO, DESCRICAO, INATIVO) VALUES (7, 'LAVAGEM', 'T')"));
    ScriptedPresenter p;
    GiftCatalogWindow w(t.db());
    bool closed = false;
    // A new gift opens on the points type, with the points panel enabled, the products panel
    // disabled and the inactive box clear.
    w.runModal = [&](QDialog *d) {
        auto *det = qobject_cast<GiftDetailDialog *>(d);
        QVERIFY(det);
        QVERIFY(det->PainelPontos->isEnabled() && !det->PainelProdutos->isEnabled());
        QCOMPARE(det->dbTipo->currentText(), QStringLiteral("1-Pontos"));
        QVERIFY(!det->chkInativo->isChecked());
        closed = fillAndSave(det, {descricao, tipo, pontos, produto, qtde});
        // A refused save leaves the dialog open and the list in Insert, so the lambda clicks
        // BitBtn2 to let runModal return.
        if (!closed) {
            QCOMPARE(w.list().state(), DataSet::Insert);
            det->BitBtn2->click();
        }
    };
    w.btIncluir->click();
    QCOMPARE(p.lastText(), message);
    // Any message shows under the "Mensagem" caption and leaves Brindes empty.
    if (!message.isEmpty()) {
        QCOMPARE(p.shown.first().caption, QStringLiteral("Mensagem"));
        QVERIFY(!closed);
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM Brindes").toInt(), 0);
        return;
    }
    QVERIFY(closed);
    QCOMPARE(w.list().state(), DataSet::Browse);
    // The first gift takes IDBRINDE 1 and is stored active as "F".
    QCOMPARE(t.scalar("SELECT IDBRINDE FROM Brindes").toInt(), 1);
    QCOMPARE(t.scalar("SELECT INATIVO FROM Brindes").toString(), QStringLiteral("F"));
    // Only the columns of the chosen type are written: points leaves CODPRODUTO null, and products
    // leaves PONTOS null.
    if (tipo == "1") {
        QCOMPARE(t.scalar("SELECT PONTOS FROM Brindes").toDouble(), 10.5);
        QVERIFY(t.scalar("SELECT CODPRODUTO FROM Brindes").isNull());
    } else {
        QVERIFY(t.scalar("SELECT PONTOS FROM Brindes").isNull());
        QCOMPARE(t.scalar("SELECT CODPRODUTO FROM Brindes").toInt(), 7);
        QCOMPARE(t.scalar("SELECT QTDE FROM Brindes").toInt(), 3);
        // The list is re-read: the product's description is there.
        QCOMPARE(w.list().text(QStringLiteral("Produto")), QStringLiteral("LAVAGEM"));
    }
}

// Saving under the other type must null the columns of the type left behind.
void TstGiftCatalogWindow::switchingTypeClearsOtherColumns() {
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO Produtos (CODPRODUTO, DESCRICAO) VALUES (7, 'LAVAGEM')"));
    QVERIFY(t.exec("INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, CODPRODUTO, QTDE, "
                   "INATIVO) VALUES (1, 'BONE', '2', 7, 3, 'F')"));
    ScriptedPresenter p;
    GiftCatalogWindow w(t.db());
    w.runModal = [&](QDialog *d) {
        auto *det = qobject_cast<GiftDetailDialog *>(d);
        // Turning the product gift into a points gift sets PONTOS to 40 and nulls CODPRODUTO and
        // QTDE.
        QVERIFY(fillAndSave(det, {"BONE", "1", "40", "", ""}));
    };
    w.btAlterar->click();
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
    QCOMPARE(t.scalar("SELECT TIPORESGATE FROM Brindes").toString(), QStringLiteral("1"));
    QCOMPARE(t.scalar("SELECT PONTOS FROM Brindes").toDouble(), 40.0);
    QVERIFY(t.scalar("SELECT CODPRODUTO FROM Brindes").isNull());
    QVERIFY(t.scalar("SELECT QTDE FROM Brindes").isNull());
    w.runModal = [&](QDialog *d) {
        auto *det = qobject_cast<GiftDetailDialog *>(d);
        QVERIFY(det->PainelPontos->isEnabled());
        // "40" is still typed into points, yet under type 2 PONTOS is stored null.
        QVERIFY(fillAndSave(det, {"BONE", "2", "40", "LAVAGEM", "5"}));
    };
    w.btAlterar->click();
    QVERIFY(t.scalar("SELECT PONTOS FROM Brindes").isNull());
    QCOMPARE(t.scalar("SELECT QTDE FROM Brindes").toInt(), 5);
}

void TstGiftCatalogWindow::openingAnExistingGift() {
    TestDb t;
    QVERIFY(t.ok());
    // An unknown type opens as products; an empty flag opens unchecked.
    QVERIFY(t.exec("INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, INATIVO) "
                   "VALUES (1, 'BONE', NULL, NULL)"));
    ScriptedPresenter p;
    GiftCatalogWindow w(t.db());
    w.runModal = [&](QDialog *d) {
        auto *det = qobject_cast<GiftDetailDialog *>(d);
        QVERIFY(!det->PainelPontos->isEnabled() && det->PainelProdutos->isEnabled());
        QCOMPARE(det->dbTipo->currentText(), QStringLiteral("2-Produtos / Serviços"));
        QVERIFY(!det->chkInativo->isChecked());
        // Changing the drop-down index switches the enabled panel at once, with no focus change
        // needed.
        det->dbTipo->setCurrentIndex(0);
        QVERIFY(det->PainelPontos->isEnabled() && !det->PainelProdutos->isEnabled());
        // Leaving the drop-down goes into the group its text names.
        det->show();
        // The dialog must be shown and active so that Tab really moves keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(det));
        det->dbTipo->setFocus();
        det->dbTipo->setCurrentIndex(1);
        QTest::keyClick(det->dbTipo, Qt::Key_Tab);
        QTRY_VERIFY(det->dbProduto->hasFocus());
        QVERIFY(det->PainelProdutos->isEnabled());
        // Cancelling writes nothing: the list goes back to Browse and TIPORESGATE stays null.
        det->BitBtn2->click();
    };
    w.btAlterar->click();
    QCOMPARE(w.list().state(), DataSet::Browse);
    QVERIFY(t.scalar("SELECT TIPORESGATE FROM Brindes").isNull());
}

// "CA" lands on CAMISETA, not CANECA, the earlier key. The first prefix match therefore follows
// the list's name order. "ZZ" matches nothing, so the cursor stays where it was and no message is
// shown.
void TstGiftCatalogWindow::searchByPrefix() {
    TestDb t;
    QVERIFY(t.ok());
    int id = 0;
    for (const char *name : {"CANECA", "BONE", "CAMISETA"})
        QVERIFY(t.exec("INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE) VALUES (?, ?, '1')",
                       {++id, QString::fromLatin1(name)}));
    ScriptedPresenter p;
    GiftCatalogWindow w(t.db());
    QString typed;
    w.runModal = [&](QDialog *d) {
        auto *box = qobject_cast<GiftSearchDialog *>(d);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("Procurar Brinde"));
        box->edProcura->setText(typed);
        // Return in the search box confirms the text typed.
        QTest::keyClick(box->edProcura, Qt::Key_Return);
    };
    typed = "CA";
    w.btProcurar->click();
    QCOMPARE(w.list().text(QStringLiteral("DESCRICAO")), QStringLiteral("CAMISETA"));
    typed = "ZZ";
    w.btProcurar->click();
    QCOMPARE(w.list().text(QStringLiteral("DESCRICAO")), QStringLiteral("CAMISETA"));
    QVERIFY(p.shown.isEmpty());
}

// Column 1 shows the type as text, and an empty type shows as products. The inactive row "T" is
// painted in dark red, while a null flag sets no foreground colour.
void TstGiftCatalogWindow::gridShowsTypeAndInactiveRows() {
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, INATIVO) "
                   "VALUES (1, 'A', '1', 'T')"));
    QVERIFY(t.exec("INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, INATIVO) "
                   "VALUES (2, 'B', '', NULL)"));
    ScriptedPresenter p;
    GiftCatalogWindow w(t.db());
    QAbstractItemModel *m = w.GradeBrindes->model();
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Tipo de Resgate"));
    QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("1-Pontos"));
    QCOMPARE(m->index(1, 1).data().toString(), QStringLiteral("2-Produtos / Serviços"));
    QCOMPARE(m->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(128, 0, 0));
    QVERIFY(!m->index(1, 0).data(Qt::ForegroundRole).isValid());
    // Empty numbers are shown empty.
    QCOMPARE(m->index(0, 4).data().toString(), QString());
    QCOMPARE(m->index(0, 5).data().toString(), QString());
}

// p.no() answers the next question with no, so the row stays. p.yes() then lets the delete go
// through, which empties both the table and the list.
void TstGiftCatalogWindow::deleteAsksFirst() {
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO Brindes (IDBRINDE, DESCRICAO) VALUES (1, 'A')"));
    ScriptedPresenter p;
    GiftCatalogWindow w(t.db());
    p.no();
    w.btExcluir->click();
    QCOMPARE(p.lastText(), QStringLiteral("Deseja excluir esse registro ?"));
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Brindes").toInt(), 1);
    p.yes();
    w.btExcluir->click();
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Brindes").toInt(), 0);
    QVERIFY(w.list().isEmpty());
}

QTEST_MAIN(TstGiftCatalogWindow)
#include "tst_giftcatalogwindow.moc"
