/*
 * Checks branch support on a shared database. joinBranch appends a branch section to the
 * workstation's Config.ini, reopens the connection and registers the branch; after that, writes
 * are expected to carry the branch code and reports to filter by it. writesCarryTheBranch records
 * a purchase, a value entry, a product entry and a points credit, then requires branch 2 on every
 * row written. salesReportOfOneBranch seeds sales with no branch, branch 1 and branch 2. It then
 * drives the sales-by-value window through Hands, comparing the totals of all branches with those
 * of one.
 */
#include "db/installer.h"
#include "domain/points/pointsmaintenance.h"
#include "domain/points/purchaseentry.h"
#include "domain/points/purchasesledger.h"
#include "domain/reports/programmepanel.h"
#include "foundation/workstationsettings.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/kit/datefield.h"
#include "ui/reports/branchchoice.h"
#include "ui/reports/salesbyvaluewindow.h"

#include <QAccessible>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

// Several shops on one database: what a workstation of a branch writes carries the
// branch, and the reports keep to one branch when asked.
class TstBranches : public QObject {
    Q_OBJECT
  private slots:
    void writesCarryTheBranch();
    void salesReportOfOneBranch();
};

namespace {
// The day on which every purchase in these tests is dated.
const QDate Day(2026, 3, 10);

// The workstation's Config.ini names its branch; the program's connection is opened
// again from it, as at start-up.
bool joinBranch(TestDb &t, const QByteArray &code, const QByteArray &name) {
    // Opened for append, so whatever the file already holds is kept and the new section is added
    // at its end.
    QFile ini(t.home() + QStringLiteral("/Config.ini"));
    if (!ini.open(QIODevice::Append))
        return false;
    ini.write("[Loja]\r\nCodigo=" + code + "\r\nNome=" + name + "\r\n");
    ini.close();
    QString error;
    // The connection is reopened so it reads the new section. The branch name is read back through
    // WorkstationSettings instead of being passed in. Any failure is logged and returns false, so
    // the caller's QVERIFY fails.
    if (!t.connection().open(&error) ||
        !Installer::registerBranch(t.db(), WorkstationSettings::read().branchName, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}
} // namespace

void TstBranches::writesCarryTheBranch() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (1, 'ANA')"));
    QVERIFY(t.exec("INSERT INTO Produtos (CODPRODUTO, DESCRICAO) VALUES (5, 'CAFE')"));
    QVERIFY(joinBranch(t, "2", "Centro"));
    QCOMPARE(WorkstationSettings::read().branchCode, QString("2"));

    QString error;
    PurchaseEntry::Purchase p;
    p.codCliente = 1;
    p.valor = 10;
    p.pontos = 10;
    p.when = QDateTime(Day, QTime(10, 0));
    QVERIFY2(PurchaseEntry(t.db()).confirm(p, nullptr, &error), qPrintable(error));
    PurchasesLedger ledger(t.db(), 1);
    QVERIFY2(ledger.addValue({Day, {}, 20, {}}, 1, p.when, nullptr, &error), qPrintable(error));
    QVERIFY2(ledger.addProduct({Day, {}, 5, 1, {}}, p.when, nullptr, &error), qPrintable(error));
    QVERIFY2(
        PointsMaintenance::creditDebit(t.db(), 1, u'C', 3, QStringLiteral("ADM"), p.when, &error),
        qPrintable(error));
    // LIST(DISTINCT ...) folds the branch codes of the three tables into one string, with '-' for
    // a missing code, so a result of exactly 2 means every row has branch 2 and none lacks one.
    QCOMPARE(t.scalar("SELECT LIST(DISTINCT COALESCE(CODLOJA, '-')) FROM (SELECT CODLOJA FROM "
                      "Vendas UNION ALL SELECT CODLOJA FROM VendasProd UNION ALL SELECT CODLOJA "
                      "FROM DebCred)")
                 .toString(),
             QString("2"));
    // Two Vendas rows: one from the purchase entry and one from the ledger's value entry.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas").toInt(), 2);
    QCOMPARE(t.scalar("SELECT NOME FROM Lojas WHERE CODLOJA = '2'").toString(), QString("Centro"));
}

void TstBranches::salesReportOfOneBranch() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (1, 'ANA')"));
    // A purchase of before the branches, one of branch 1 and one of branch 2.
    const QList<QVariantList> sales{
        {1, 10.0, QVariant(QMetaType(QMetaType::QString))}, {2, 20.0, "1"}, {3, 30.0, "2"}};
    for (const QVariantList &s : sales)
        QVERIFY(t.exec("INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, HORAVENDA, VALOR, PONTOS, "
                       "CODLOJA) VALUES (?, 1, '2026-03-10', '10:00:00', ?, 1, ?)",
                       s));
    // Branch 1 is registered by hand and branch 2 by joinBranch, so the combo can offer both.
    QVERIFY(t.exec("INSERT INTO Lojas (CODLOJA, NOME) VALUES ('1', 'Matriz')"));
    QVERIFY(joinBranch(t, "2", "Centro"));

    ScriptedPresenter p;
    SalesByValueWindow w(t.db());
    Hands hands(&w);
    QVERIFY(hands.ready());
    QCOMPARE(hands.focusName(), QString("Inicio"));
    hands.type("01032026");
    hands.tab();
    hands.type("31032026");
    hands.tab();
    // Tab order runs start date, end date, then the branch combo.
    QCOMPARE(hands.focusName(), QString("cbLoja"));
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w.cbLoja);
    // A combo box is heard as its choice, with its label's caption.
    QCOMPARE(a->text(QAccessible::Value), QString("Todas"));
    const auto labels = a->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->text(QAccessible::Name), QString("Loja:"));
    const auto select = [&] {
        hands.click(w.findChild<QToolBar *>()->widgetForAction(w.btSelecionar));
        return QStringList{w.edQtde->text(), w.edValor->text()};
    };
    // With Todas every sale counts, the one without a branch included: 10 + 20 + 30 = 60 over 3
    // sales.
    QCOMPARE(select(), QStringList({"3", "R$ 60,00"}));
    // Down twice: "1 - Matriz", then "2 - Centro".
    hands.click(w.cbLoja);
    QTRY_VERIFY(w.cbLoja->view()->isVisible());
    hands.press(Qt::Key_Down);
    hands.press(Qt::Key_Down);
    hands.enter();
    QCOMPARE(w.cbLoja->currentText(), QString("2 - Centro"));
    QCOMPARE(w.cbLoja->code(), QString("2"));
    // Only branch 2's sale of 30 remains; the sale without a branch is left out as well.
    QCOMPARE(select(), QStringList({"1", "R$ 30,00"}));
    QCOMPARE(w.Gradevalor->model()->rowCount(), 1);
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));

    // The panel's figures of the period keep to the branch as well.
    ProgrammePanel::Result r;
    QString error;
    // The last argument limits compute to branch 1, so of the day's three sales only the 20 of
    // branch 1 counts.
    QVERIFY2(ProgrammePanel::compute(t.db(), Day, Day, r, &error, {}, QStringLiteral("1")),
             qPrintable(error));
    QCOMPARE(r.figures.purchases, 1);
    QCOMPARE(r.figures.purchasesValue, 20.0);
}

QTEST_MAIN(TstBranches)
#include "tst_branches.moc"
