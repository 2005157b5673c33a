/*
 * Checks that several windows give screen readers each figure together with its caption. Each test
 * fills a fresh TestDb with a few rows, builds one window over it, and drives it by keys through
 * Hands. It then reads what the heard helper joins from the accessible Name, Value and
 * Description. Figures are checked on the widget itself and along a Tab cycle gathered by
 * tabCycle. Each test makes a ScriptedPresenter, and the first two check afterwards that its shown
 * list stayed empty.
 */
#include "domain/customers/customerlist.h"
#include "domain/reports/programmepanel.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/catalogs/giftcatalogwindow.h"
#include "ui/catalogs/productcatalogwindow.h"
#include "ui/customers/customersearchwindow.h"
#include "ui/points/creditdebitwindow.h"
#include "ui/redemption/pointsredemptiondialog.h"
#include "ui/redemption/redemptionbypointswindow.h"
#include "ui/reports/programmepanelwindow.h"

#include <QAccessible>
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

// What a screen reader hears is what the accessibility interface gives: every figure a
// window shows comes with its caption, on a field Tab reaches or on the field the cursor
// is in.
class TstValuesHeard : public QObject {
    Q_OBJECT
  private slots:
    void creditDebitSpeaksTheCustomer();
    void panelFiguresAndCharts();
    void inactiveRowSaysSo_data();
    void inactiveRowSaysSo();
    void redemptionFiguresHeard();
};

namespace {
// Name, value and description, as a screen reader reads them.
QString heard(QWidget *w) {
    // When no accessibility interface exists, the helper returns an empty string. A check then
    // fails on a missing substring instead of dereferencing null.
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
    if (!i)
        return {};
    // The three texts are always joined with " | ", even when empty. A field with Name "Saldo:",
    // Value "9.876,54" and no Description reads "Saldo: | 9.876,54 | ", which is the shape the
    // checks below search for.
    return QStringList{i->text(QAccessible::Name), i->text(QAccessible::Value),
                       i->text(QAccessible::Description)}
        .join(u" | ");
}

// What is heard along one whole Tab cycle, from the field the cursor is in.
QStringList tabCycle(Hands &h, int steps) {
    // One entry is recorded per step, before each Tab. The first entry is therefore the field
    // focused when the call starts, and where the last Tab lands is never read.
    QStringList r;
    for (int i = 0; i < steps; ++i) {
        r << heard(QApplication::focusWidget());
        h.tab();
    }
    return r;
}
} // namespace

void TstValuesHeard::creditDebitSpeaksTheCustomer() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // Both balances have a thousands part and a decimal part, so the checks see grouping and
    // decimal marks. 9876.54 must be heard as "9.876,54" and 12345.67 as "12.345,67".
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS)"
                   " VALUES (7, 'HELENA MARQUES', 9876.54, 12345.67)"));
    ScriptedPresenter boxes;
    CreditDebitWindow w(t.db(), QStringLiteral("ADM"));
    Hands h(&w);
    QVERIFY(h.ready());
    QCOMPARE(h.focusName(), QString("edCartao"));
    h.type(QStringLiteral("7"));
    h.tab();
    // Typing card 7 and leaving the field must not raise any message.
    QVERIFY(boxes.shown.isEmpty());
    // The cursor goes on to "Creditar", which says whom the points go to.
    QCOMPARE(h.focusName(), QString("rbCreditar"));
    // The radio button's own heard text must carry the customer and the balance, not only its
    // caption.
    QVERIFY2(heard(w.rbCreditar).contains(QStringLiteral("HELENA MARQUES — saldo 9.876,54")),
             qPrintable(heard(w.rbCreditar)));
    // Along a Tab cycle, the name and the balance are heard with their captions.
    const QString cycle = tabCycle(h, 12).join(u'\n');
    // Each expected string is a caption as Name followed by its figure as Value, in the form heard
    // produces.
    for (const QString &s :
         {QStringLiteral("Cliente: | HELENA MARQUES"), QStringLiteral("Saldo: | 9.876,54"),
          QStringLiteral("Acumulado: | 12.345,67")})
        QVERIFY2(cycle.contains(s), qPrintable(s + QStringLiteral(" in:\n") + cycle));
    // Read-only: Tab reaches them, typing changes nothing.
    QVERIFY(w.edSaldo->isReadOnly() && w.edSaldo->isEnabled());
}

void TstValuesHeard::panelFiguresAndCharts() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // The customer and the sale are both dated today, the day the window is opened on.
    const QDate today = QDate::currentDate();
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, DATACADASTRO, PONTOS)"
                   " VALUES (1, 'ANA', ?, 10)",
                   {today}));
    // The sale value 9876.54 is later looked for as "R$ 9.876,54" in the cycle and as "9.876,54"
    // in the sales chart.
    QVERIFY(t.exec("INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, VALOR, PONTOS)"
                   " VALUES (1, 1, ?, 9876.54, 10)",
                   {today}));
    ScriptedPresenter boxes;
    ProgrammePanelWindow w(t.db());
    Hands h(&w);
    QVERIFY(h.ready());
    // The panel computes after it opens. The test waits up to 20 seconds until computing() is
    // false, so labels and charts hold their final values before anything is read.
    QTRY_VERIFY_WITH_TIMEOUT(!w.computing(), 20000);
    QVERIFY(boxes.shown.isEmpty());

    // Tab reaches every figure; each says its caption once and then its value.
    const QString cycle = tabCycle(h, 40).join(u'\n');
    // Only the name and caption of each FigureText are used. The default Figures passed in only
    // supplies that list, so its values play no part.
    const QList<ProgrammePanel::FigureText> figures =
        ProgrammePanel::figureTexts(ProgrammePanel::Figures{});
    QVERIFY(!figures.isEmpty());
    for (const ProgrammePanel::FigureText &f : figures) {
        // chartLabel finds the QLabel showing the figure with that name. A null result fails with
        // the figure's name.
        QLabel *value = w.chartLabel(f.name);
        QVERIFY2(value, qPrintable(f.name));
        // The spoken Name must be the caption, one space, then exactly the label's text. The
        // caption is said once and the value once.
        const QString name = f.caption + u' ' + value->text();
        // section(u'|', 0, 0) keeps what comes before the first '|', which is the Name, and
        // trimming drops the space heard added before the separator.
        QCOMPARE(heard(value).section(u'|', 0, 0).trimmed(), name);
        QVERIFY2(cycle.contains(name), qPrintable(name));
    }
    // The value of the one sale must appear formatted as currency somewhere in the cycle.
    QVERIFY(cycle.contains(QStringLiteral("R$ 9.876,54")));

    // Each chart is read as its title and its values in words, the top-ten lists too.
    for (QChartView *view : w.graficos) {
        const QString said = heard(view);
        // Each chart's heard text must begin with its title, and that same text must be met along
        // the Tab cycle.
        QVERIFY2(said.startsWith(view->chart()->title()), qPrintable(said));
        QVERIFY2(cycle.contains(said), qPrintable(said));
    }
    // If the named chart view is missing, heard(nullptr) yields an empty string and the contains
    // check fails with it.
    const QString sales = heard(w.findChild<QChartView *>(QStringLiteral("grVendasMes")));
    QVERIFY2(sales.contains(QStringLiteral("9.876,54")), qPrintable(sales));
    const QString top = heard(w.findChild<QChartView *>(QStringLiteral("grTopPontos")));
    QVERIFY2(top.contains(QStringLiteral("ANA")), qPrintable(top));
}

// Columns per row: window picks the window built below (0 customers, 1 gifts, 2 products); grid is
// the QTableView objectName; active and inactive are the texts of the row stored as active and the
// row stored as inactive.
void TstValuesHeard::inactiveRowSaysSo_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("inactive");
    QTest::newRow("customers") << 0 << "dbGridCli"
                               << "ANA"
                               << "BIA";
    QTest::newRow("gifts") << 1 << "GradeBrindes"
                           << "BOLA"
                           << "CANETA";
    QTest::newRow("products") << 2 << "DBGrid1"
                              << "LAVAGEM"
                              << "POLIMENTO";
}

// An inactive row is drawn in other colours and also says so in words, cell by cell.
void TstValuesHeard::inactiveRowSaysSo() {
    QFETCH(int, window);
    QFETCH(QString, grid);
    QFETCH(QString, active);
    QFETCH(QString, inactive);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // Every row of data gets all six inserts, so whichever window is built finds one active and
    // one inactive entry. The flags are BLOQUEADO 'F'/'S' for customers and INATIVO 'F'/'T' for
    // gifts and products.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, BLOQUEADO) VALUES (1, 'ANA', 'F')"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, BLOQUEADO) VALUES (2, 'BIA', 'S')"));
    QVERIFY(t.exec("INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, INATIVO) "
                   "VALUES (1, 'BOLA', '1', 'F')"));
    QVERIFY(t.exec("INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, INATIVO) "
                   "VALUES (2, 'CANETA', '1', 'T')"));
    QVERIFY(
        t.exec("INSERT INTO Produtos (CODPRODUTO, DESCRICAO, INATIVO) VALUES (1, 'LAVAGEM', 'F')"));
    QVERIFY(t.exec(
        "INSERT INTO Produtos (CODPRODUTO, DESCRICAO, INATIVO) VALUES (2, 'POLIMENTO', 'T')"));
    ScriptedPresenter boxes;
    // The list is opened in every row, though only the customer search window is built over it.
    CustomerList customers(t.db());
    QVERIFY(customers.open());
    // The unique_ptr owns the chosen window and deletes it when the row ends.
    std::unique_ptr<QWidget> w;
    if (window == 0)
        w = std::make_unique<CustomerSearchWindow>(&customers);
    else if (window == 1)
        w = std::make_unique<GiftCatalogWindow>(t.db());
    else
        w = std::make_unique<ProductCatalogWindow>(t.db());
    Hands h(w.get());
    QVERIFY(h.ready());
    auto *view = w->findChild<QTableView *>(grid);
    QVERIFY(view);
    // The table interface of the grid's accessible object gives per-cell text as a screen reader
    // would read it.
    QAccessibleTableInterface *table =
        QAccessible::queryAccessibleInterface(view)->tableInterface();
    QVERIFY(table);
    QStringList rows;
    // One line is built per row: each cell's accessible Name, joined by " | ".
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << table->cellAt(r, c)->text(QAccessible::Name);
        rows << cells.join(u" | ");
    }
    const QString said = rows.join(u'\n');
    // seen counts rows matching either the inactive or the active text. Exactly 2 means each row
    // was found once and neither is missing.
    int seen = 0;
    for (const QString &row : rows) {
        if (row.contains(inactive)) {
            ++seen;
            // Every cell says it, whichever column the cursor is in.
            QCOMPARE(row.count(QStringLiteral("inativo")), table->columnCount());
        } else if (row.contains(active)) {
            ++seen;
            QVERIFY2(!row.contains(QStringLiteral("inativo")), qPrintable(row));
        }
    }
    QVERIFY2(seen == 2, qPrintable(said));
}

// The gift's points and the total are read as figures, not as unavailable boxes, and are
// said with the quantity the cursor is in.
void TstValuesHeard::redemptionFiguresHeard() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // ANA has 9000 points and the gift BOLA costs 1234 with 5 in stock. Two of them, 2468 points,
    // fit in the balance.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS) VALUES (1, 'ANA', 9000)"));
    QVERIFY(t.exec("INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, PONTOS, ESTOQUE, "
                   "INATIVO) VALUES (10, 'BOLA', '1', 1234, 5, 'F')"));
    ScriptedPresenter boxes;
    CustomerList customers(t.db());
    // The customer list must open and be placed on customer 1 before the redemption window is
    // built over it.
    QVERIFY(customers.open() && customers.customers()->locate("CODCLIENTE", 1));
    RedemptionByPointsWindow window(customers.customers());
    // The redemption window's gift list must hold exactly the one gift inserted.
    QCOMPARE(window.gifts()->count(), 1);
    // The dialog gets customer 1 and the same 9000 balance as the database row.
    PointsRedemptionDialog d(window.gifts(), t.db(), 1, 9000, QDateTime::currentDateTime(),
                             nullptr);
    Hands h(&d);
    QVERIFY(h.ready());
    QCOMPARE(h.focusName(), QStringLiteral("dbBrinde"));
    // Down in dbBrinde, then Tab, must reach the quantity field.
    h.press(Qt::Key_Down);
    h.tab();
    QCOMPARE(h.focusName(), QStringLiteral("dbQtde"));
    // Ctrl+A selects the quantity already shown, so typing "2" replaces it instead of adding a
    // digit.
    h.press(Qt::Key_A, Qt::ControlModifier);
    h.type(QStringLiteral("2"));
    h.tab();
    QCOMPARE(h.focusName(), QStringLiteral("btResgatar"));
    // Both figure fields must be reported enabled and read-only. They must be heard as exactly
    // their accessible name, their text, and an empty Description.
    for (QLineEdit *e : {d.dbPontos, d.dbTotal}) {
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(e);
        QVERIFY(!i->state().disabled && i->state().readOnly);
        QVERIFY2(!e->text().isEmpty() && heard(e) == e->accessibleName() + QStringLiteral(" | ") +
                                                         e->text() + QStringLiteral(" | "),
                 qPrintable(heard(e)));
    }
    // 2 × 1234 = 2468. Dots are removed so a grouped "2.468" also matches, and startsWith allows
    // decimals after the number.
    QVERIFY2(d.dbTotal->text().remove(u'.').startsWith(QStringLiteral("2468")),
             qPrintable(d.dbTotal->text()));
    // The quantity field, where the cursor was, must also say the resulting total with its
    // caption.
    QVERIFY2(heard(d.dbQtde).contains(QStringLiteral("Total de pontos: ") + d.dbTotal->text()),
             qPrintable(heard(d.dbQtde)));
}

// QTEST_MAIN creates the QApplication and runs the private slots in declaration order.
QTEST_MAIN(TstValuesHeard)
#include "tst_valuesheard.moc"
