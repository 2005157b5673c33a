/*
 * Exercises the management report windows: birthdays, inactive and new customers, sales by value
 * with its paged grid, points movements, redeemed gifts, the ranking, and the main menu that opens
 * them. Each test builds a TestDb and inserts rows. It replaces the window's visualizar callback
 * so report layouts are collected in a list instead of shown, then triggers the window's actions.
 * gridColumn reads back the grid and texts reads the newest layout's first page. ScriptedPresenter
 * captures message boxes, and Hands sends real clicks and keys where focus and keyboard handling
 * are under test.
 */
#include "db/dataset.h"
#include "domain/reports/customersbydate.h"
#include "foundation/formats.h"
#include "foundation/workstationsettings.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/exports/customerexportdialog.h"
#include "ui/exports/emailexportdialog.h"
#include "ui/kit/datefield.h"
#include "ui/kit/pagedgridmodel.h"
#include "ui/reports/birthdayswindow.h"
#include "ui/reports/inactivecustomerswindow.h"
#include "ui/reports/newcustomerswindow.h"
#include "ui/reports/pointsmovementsdialog.h"
#include "ui/reports/rankingdialog.h"
#include "ui/reports/redeemedgiftsdialog.h"
#include "ui/reports/salesbyproductwindow.h"
#include "ui/reports/salesbyvaluewindow.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/startup.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

class TstMgmtReports : public QObject {
    Q_OBJECT
  private slots:
    void birthdays_data();
    void birthdays();
    void inactiveCutOff_data();
    void inactiveCutOff();
    void newCustomers();
    void datesRefused_data();
    void datesRefused();
    void calendarFillsDate();
    void rankingValueInSight();
    void salesTotals_data();
    void salesTotals();
    void salesPaged_data();
    void salesPaged();
    void pointsMovements();
    void menuOpensWindows();
};

namespace {
// The grid's first column, top to bottom.
QStringList gridColumn(QTableView *v, int column) {
    QStringList r;
    for (int i = 0; i < v->model()->rowCount(); ++i)
        r << v->model()->index(i, column).data().toString();
    return r;
}

// Gives the texts of the first page of the newest layout, or an empty list when nothing was shown
// or that layout has no pages, so callers can search it without guarding.
QStringList texts(const QList<Report::Layout> &shown) {
    return shown.isEmpty() || shown.last().pages.isEmpty() ? QStringList()
                                                           : shown.last().pages.first().textList();
}
} // namespace

void TstMgmtReports::birthdays_data() {
    QTest::addColumn<QString>("mes");
    QTest::addColumn<QStringList>("grid"); // "name:day" in the window's order
    QTest::addColumn<QString>("firstLabel");
    // Three customers match March. The grid orders by day and then by name, so the one born on the
    // 1st comes first and the two born on the 5th follow alphabetically. The expected label holds
    // code and day/month, name, the joined address, an empty line, a dash and the CEP caption.
    QTest::newRow("Março") << "Março" << QStringList{"FABIO:1", "ALICE:5", "BRUNO:5"}
                           << "Cód: 6     Nasc.: 01/03\nFABIO\nRUA B, 2, FUNDOS\n\n - \nCEP: ";
    QTest::newRow("Dezembro") << "Dezembro" << QStringList{"CARLOS:12"}
                              << "Cód: 3     Nasc.: 12/12\nCARLOS\n, , \n\n - \nCEP: ";
    // No birthday falls in January: the grid is empty and the labels give no page.
    QTest::newRow("empty month") << "Janeiro" << QStringList{} << QString();
}

void TstMgmtReports::birthdays() {
    QFETCH(QString, mes);
    QFETCH(QStringList, grid);
    QFETCH(QString, firstLabel);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // Null, empty and malformed birth dates check that only well-formed dates in the chosen month
    // are selected; customers 4, 5 and 7 never appear in any month.
    const QList<QVariantList> customers{
        {1, "BRUNO", "05/03/1970", "RUA A", "10", QVariant(QMetaType(QMetaType::QString))},
        {2, "ALICE", "05/03/1980", "RUA C", "3", ""},
        {3, "CARLOS", "12/12/1990", QVariant(QMetaType(QMetaType::QString)),
         QVariant(QMetaType(QMetaType::QString)), QVariant(QMetaType(QMetaType::QString))},
        {4, "DORA", "", "", "", ""},
        {5, "EVA", "05/3x/1970", "", "", ""}, // month not made of digits
        {7, "GIL", "05/3 /1970", "", "", ""}, // nor here
        {6, "FABIO", "01/03/2000", "RUA B", "2", "FUNDOS"}};
    for (const QVariantList &c : customers)
        QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, NASCIMENTO, ENDERECO, NUMERO,"
                       " COMPLEMENTO, EMAIL) VALUES (?, ?, ?, ?, ?, ?, 'x@y')",
                       c));
    ScriptedPresenter p;
    BirthdaysWindow w(t.db());
    QList<Report::Layout> shown;
    w.visualizar = [&](Report::Layout l) { shown << l; };
    // Labels before any selection in this window print nothing.
    w.btEtiquetas->trigger();
    QCOMPARE(shown.last().pageCount(), 0);

    w.ComboMes->setCurrentText(mes);
    w.btSelecionar->trigger();
    QVERIFY(p.shown.isEmpty());
    QStringList got;
    const QStringList names = gridColumn(w.GridAniv, 0), days = gridColumn(w.GridAniv, 1);
    for (int i = 0; i < names.size(); ++i)
        got << names.at(i) + ":" + days.at(i);
    QCOMPARE(got, grid);
    // The selection is expected to fill the TrabAniversariantes work table with one row per listed
    // customer, the address joined as street, number and complement with ", " even when the
    // complement is null.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM TrabAniversariantes").toInt(), grid.size());
    if (mes == "Março")
        QCOMPARE(
            t.scalar("SELECT ENDERECO FROM TrabAniversariantes WHERE CODCLIENTE = 1").toString(),
            QString("RUA A, 10, "));

    w.btEtiquetas->trigger();
    if (firstLabel.isEmpty())
        QCOMPARE(shown.last().pageCount(), 0);
    else
        QCOMPARE(shown.last().pages.first().texts.first().text, firstLabel);
    // 05/03/1970 in March, with the empty complement after its separator.
    if (mes == "Março") {
        QCOMPARE(shown.last().pages.first().texts.at(2).text,
                 QString("Cód: 1     Nasc.: 05/03\nBRUNO\nRUA A, 10, \n\n - \nCEP: "));
    }

    w.btImprimir->trigger();
    const QStringList list = texts(shown);
    QVERIFY(list.contains("Aniversariantes do mês de " + mes));
    // Each figure follows its caption in the page's text order, hence the +1.
    QCOMPARE(list.at(list.indexOf("Total de aniversariantes listados:") + 1),
             QString::number(grid.size()));
    if (mes == "Março") {
        // Same day: by name; the e-mail is looked up from the customer.
        QVERIFY(list.indexOf("ALICE") < list.indexOf("BRUNO"));
        QVERIFY(list.contains("x@y"));
    }
}

void TstMgmtReports::inactiveCutOff_data() {
    QTest::addColumn<int>("monthNames");
    QTest::addColumn<QDate>("corte");
    QTest::addColumn<QStringList>("listed");
    // The cut-off is the fixed today minus the configured months, kept inside the shorter month: 3
    // months back from 31 May gives 28 Feb. Customers whose last purchase is on or before it are
    // listed, newest first. A is listed although blocked, and E, with no date, never is.
    QTest::newRow("3 months") << 3 << QDate(2006, 2, 28) << QStringList{"B", "A"};
    QTest::newRow("0 months") << 0 << QDate(2006, 5, 31) << QStringList{"D", "C", "B", "A"};
    // 15 months back from 31 May 2006 gives 28 Feb 2005, earlier than every purchase, so nobody is
    // listed.
    QTest::newRow("leap") << 15 << QDate(2005, 2, 28) << QStringList{};
}

void TstMgmtReports::inactiveCutOff() {
    QFETCH(int, monthNames);
    QFETCH(QDate, corte);
    QFETCH(QStringList, listed);
    QCOMPARE(CustomersByDate::corteInativos(QDate(2006, 5, 31), monthNames), corte);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("UPDATE Config SET MESESINATIVOS = ?", {monthNames}));
    const QList<QVariantList> customers{{1, "A", QDate(2006, 1, 10), "S"},
                                        {2, "B", QDate(2006, 2, 28), "N"},
                                        {3, "C", QDate(2006, 3, 1), "N"},
                                        {4, "D", QDate(2006, 5, 31), "N"},
                                        {5, "E", QVariant(QMetaType(QMetaType::QDate)), "N"}};
    for (const QVariantList &c : customers)
        QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, ULTIMACOMPRA, BLOQUEADO)"
                       " VALUES (?, ?, ?, ?)",
                       c));
    InactiveCustomersWindow w(t.db());
    // Replacing hoje keeps the cut-off independent of the day the test runs.
    w.hoje = [] { return QDate(2006, 5, 31); };
    QList<Report::Layout> shown;
    w.visualizar = [&](Report::Layout l) { shown << l; };
    w.btSelecionar->trigger();
    QCOMPARE(gridColumn(w.GradeSQL, 1), listed);
    w.btImprimir->trigger();
    const QStringList list = texts(shown);
    QCOMPARE(list.at(list.indexOf("Total de clientes listados:") + 1),
             QString::number(listed.size()));
    w.btEtiquetas->trigger();
    // Labels print one page when anyone is listed and none for an empty list.
    QCOMPARE(shown.last().pageCount(), listed.isEmpty() ? 0 : 1);
}

void TstMgmtReports::newCustomers() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // Code 1234 checks the thousands separator in print, and the customers on the first and last
    // days check that both ends of the range are included.
    const QList<QVariantList> customers{{1, "ANTIGO", QDate(1990, 1, 1)},
                                        {2, "NO FIM", QDate(2006, 7, 31)},
                                        {3, "DEPOIS", QDate(2006, 8, 1)},
                                        {1234, "NO INICIO", QDate(2006, 7, 1)}};
    for (const QVariantList &c : customers)
        QVERIFY(
            t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, DATACADASTRO) VALUES (?, ?, ?)", c));
    NewCustomersWindow w(t.db());
    // The start date opens on today's date.
    QCOMPARE(w.DataInicio->date(), QDate::currentDate());
    QList<Report::Layout> shown;
    w.visualizar = [&](Report::Layout l) { shown << l; };
    w.DataInicio->setDate(QDate(2006, 7, 1));
    w.DataFim->setDate(QDate(2006, 7, 31));
    w.btSelecionar->trigger();
    // Ordered by registration date, not by code.
    QCOMPARE(gridColumn(w.Grade, 1), QStringList({"NO INICIO", "NO FIM"}));
    QCOMPARE(w.edTotal->text(), QString("2"));
    w.btImprimir->trigger();
    QStringList list = texts(shown);
    QVERIFY(list.contains("Clientes Novos: De 01/07/2006 a 31/07/2006"));
    QVERIFY(list.contains("1.234"));

    // An empty start date stands for 30/12/1899.
    w.DataInicio->clear();
    w.btSelecionar->trigger();
    QCOMPARE(gridColumn(w.Grade, 1), QStringList({"ANTIGO", "NO INICIO", "NO FIM"}));
    w.btImprimir->trigger();
    QVERIFY(texts(shown).contains("Clientes Novos: De 30/12/1899 a 31/07/2006"));
}

void TstMgmtReports::salesTotals_data() {
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QStringList>("totals");
    // From the 1st: 3 sales of 10 + 20 + 30.50 = 60.50, and a ticket of 60.50 / 3 = 20.166…, shown
    // as 20,17. The sale before the period is left out.
    QTest::newRow("three") << QDate(2006, 7, 1) << QStringList{"3", "R$ 60,50", "R$ 20,17"};
    // No sale falls after the 5th, so the count and value are zero and the average is expected as
    // 0,00 rather than failing on the zero count.
    QTest::newRow("empty") << QDate(2006, 7, 6) << QStringList{"0", "R$ 0,00", "R$ 0,00"};
}

void TstMgmtReports::salesTotals() {
    QFETCH(QDate, inicio);
    QFETCH(QStringList, totals);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (1, 'ANA')"));
    const QList<QVariantList> sales{
        {1, QDate(2006, 7, 1), QTime(9, 0), 10.0, "1"},
        {2, QDate(2006, 7, 3), QTime(9, 0), 20.0, "1"},
        {3, QDate(2006, 7, 3), QTime(10, 0), 30.5, QVariant(QMetaType(QMetaType::QString))},
        {4, QDate(2006, 6, 30), QTime(9, 0), 99.0, "1"}};
    for (const QVariantList &s : sales)
        QVERIFY(t.exec("INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, HORAVENDA, VALOR,"
                       " FORMAPAGTO, PONTOS) VALUES (?, 1, ?, ?, ?, ?, 1)",
                       s));
    SalesByValueWindow w(t.db());
    QList<Report::Layout> shown;
    w.visualizar = [&](Report::Layout l) { shown << l; };
    w.Inicio->setDate(inicio);
    w.Fim->setDate(QDate(2006, 7, 31));
    w.btSelecionar->trigger();
    QCOMPARE(QStringList({w.edQtde->text(), w.edValor->text(), w.edTM->text()}), totals);
    w.btImprimir->trigger();
    const QStringList list = texts(shown);
    QVERIFY(list.contains("Período de " + inicio.toString("dd/MM/yyyy") + " a 31/07/2006"));
    const QStringList labels{"Quantidade de cupons:", "Valor das vendas:", "Ticket Médio(TM):"};
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(list.at(list.indexOf(labels.at(i)) + 1), totals.at(i));
    if (totals.first() == "3") {
        // Newest first; the purchase without a payment method shows an empty one.
        QCOMPARE(gridColumn(w.Gradevalor, 4), QStringList({"30,50", "20,00", "10,00"}));
        // Column 5 is the payment method; the newest sale's null FORMAPAGTO is expected as empty
        // text.
        QCOMPARE(gridColumn(w.Gradevalor, 5).first(), QString());
    }
}

void TstMgmtReports::salesPaged_data() {
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<int>("rows");
    // 23 purchases over three days with repeated times create ties that must be broken the same
    // way on every page.
    QTest::newRow("pages with ties across them") << QDate(2006, 7, 1) << 23;
    QTest::newRow("empty period") << QDate(2006, 8, 1) << 0;
}

// The grid reads a few rows at a time: scrolling to the end shows each purchase once, in
// the report's order, and the totals are the sum of what it shows.
void TstMgmtReports::salesPaged() {
    QFETCH(QDate, inicio);
    QFETCH(int, rows);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // Values in cents equal to the purchase number tell the rows apart. Several purchases
    // share a day and a time, some have no time, and one lies outside the period.
    const QVariant noTime(QMetaType(QMetaType::QTime));
    struct Sale {
        int num;
        QDate day;
        QVariant time;
    };
    QList<Sale> sales;
    // n % 3 spreads purchases over July 1 to 3, n % 2 picks 9:00 or 10:00, and every fifth
    // purchase has no time. For example, purchase 5 falls on the 3rd with no time and purchase 6
    // on the 1st at 9:00.
    for (int n = 1; n <= 23; ++n)
        sales.append(
            {n, QDate(2006, 7, 1 + n % 3), n % 5 == 0 ? noTime : QVariant(QTime(9 + n % 2, 0))});
    // Purchase 24 lies before the period and must never appear.
    sales.append({24, QDate(2006, 6, 30), QVariant(QTime(9, 0))});
    for (const Sale &s : sales)
        QVERIFY(t.exec("INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, HORAVENDA, VALOR,"
                       " FORMAPAGTO, PONTOS) VALUES (?, 1, ?, ?, ?, '1', 1)",
                       {s.num, s.day, s.time, s.num / 100.0}));
    // Newest day first; within a day the later time, purchases without a time last;
    // then the higher number.
    QList<Sale> expected;
    // The expected rows are derived here from the same data, so the grid and the report can be
    // checked row by row against them.
    for (const Sale &s : sales)
        if (s.day >= inicio && s.day <= QDate(2006, 7, 31))
            expected.append(s);
    std::sort(expected.begin(), expected.end(), [](const Sale &a, const Sale &b) {
        if (a.day != b.day)
            return a.day > b.day;
        // On the same day a timed purchase sorts before an untimed one.
        if (a.time.isNull() != b.time.isNull())
            return b.time.isNull();
        if (a.time != b.time)
            return a.time.toTime() > b.time.toTime();
        return a.num > b.num;
    });
    QCOMPARE(expected.size(), rows);
    QStringList values;
    for (const Sale &s : expected)
        values << Formats::formatFloat(s.num / 100.0, QStringLiteral("#,###,##0.00"));

    ScriptedPresenter p;
    SalesByValueWindow w(t.db());
    QList<Report::Layout> shown;
    w.visualizar = [&](Report::Layout l) { shown << l; };
    Hands hands(&w);
    QVERIFY(hands.ready());
    auto *model = qobject_cast<PagedGridModel *>(w.Gradevalor->model());
    QVERIFY(model);
    // A page of 4 rows forces several fetches for 23 rows, so ties that straddle a page boundary
    // are exercised.
    model->setPageSize(4);
    // Every value is below 1, so the texts starting with "0," are exactly the value cells of the
    // printed rows.
    const auto printedValues = [&] {
        QStringList printed;
        for (const QString &text : texts(shown))
            if (text.startsWith(QStringLiteral("0,")))
                printed << text;
        return printed;
    };
    // Printing before any selection prints no rows.
    w.btImprimir->trigger();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(printedValues(), QStringList());
    w.Inicio->setDate(inicio);
    w.Fim->setDate(QDate(2006, 7, 31));
    hands.click(w.findChild<QToolBar *>()->widgetForAction(w.btSelecionar));
    QCOMPARE(hands.focusName(), QStringLiteral("Gradevalor"));
    QCOMPARE(w.Gradevalor->currentIndex().row(), rows == 0 ? -1 : 0);
    // Only what fills the grid is read at first.
    QVERIFY(rows == 0 || model->rowCount() < rows);
    // The user goes on pressing Ctrl+End until the grid stops growing.
    for (int shownRows = -1; shownRows != model->rowCount();) {
        shownRows = model->rowCount();
        // Each Ctrl+End moves to the last row fetched and is expected to fetch the next page; the
        // loop ends once a press adds no rows.
        hands.press(Qt::Key_End, Qt::ControlModifier);
    }
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
    QCOMPARE(gridColumn(w.Gradevalor, 4), values);
    qint64 cents = 0;
    for (const Sale &s : expected)
        cents += s.num;
    QCOMPARE(w.edQtde->text(), QString::number(rows));
    // The expected total is the sum of cents over the expected rows, so a row shown twice or
    // skipped would change it.
    QCOMPARE(w.edValor->text(), Formats::currency(cents / 100.0));
    // The report prints every row of the selection in the same order.
    w.btImprimir->trigger();
    QCOMPARE(printedValues(), values);
}

// Printing with no movements in the period shows a message and no report; a debit and a movement
// of unknown type by an unknown user are then added.
void TstMgmtReports::pointsMovements() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    ScriptedPresenter p;
    PointsMovementsDialog w(t.db());
    QList<Report::Layout> shown;
    w.visualizar = [&](Report::Layout l) { shown << l; };
    w.Inicio->setDate(QDate(2006, 7, 1));
    w.Fim->setDate(QDate(2006, 7, 31));
    w.btImprimir->click();
    QCOMPARE(p.lastText(), QString("Não há nada a listar!"));
    QVERIFY(shown.isEmpty());

    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (1, 'ANA')"));
    QVERIFY(t.exec("INSERT INTO DebCred (CODCLIENTE, DATACD, HORACD, TIPO, PONTOS, CODUSER) VALUES "
                   "(1, ?, ?, 'D', 50, 'ADM')",
                   {QDate(2006, 7, 2), QTime(10, 0)}));
    QVERIFY(t.exec("INSERT INTO DebCred (CODCLIENTE, DATACD, HORACD, TIPO, PONTOS, CODUSER) VALUES "
                   "(1, ?, ?, 'X', 5, 'ZZZ')",
                   {QDate(2006, 7, 3), QTime(10, 0)}));
    w.btImprimir->click();
    QCOMPARE(shown.size(), 1);
    const QStringList list = texts(shown);
    const int debit = int(list.indexOf("Débito"));
    QVERIFY(debit > 0);
    // Type D prints as Débito and user ADM as its full name, both after the points.
    QCOMPARE(list.mid(debit, 3), QStringList({"Débito", "50,00", "ADMINISTRADOR"}));
    // The later movement (type X, unknown user) first, with no type and no user printed.
    const int other = int(list.indexOf("5,00"));
    QVERIFY(other > 0 && other < debit);
    QCOMPARE(list.at(other - 1), QString("ANA"));
    // Nothing is printed after the points of the X movement, so the next text is the date of the
    // debit row that follows it.
    QCOMPARE(list.at(other + 1), QString("02/07/2006"));

    RedeemedGiftsDialog b(t.db());
    b.visualizar = [&](Report::Layout l) { shown << l; };
    // rbProdutos switches the redeemed-gifts report to its by-product form, recognised by its
    // title.
    b.rbProdutos->setChecked(true);
    b.btImprimir->click();
    QVERIFY(texts(shown).contains("Brindes Resgatados Por Produtos/Serviços"));
}

// Each menu item opens its window, as a child window or modally.
void TstMgmtReports::menuOpensWindows() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    ScriptedPresenter p;
    MainWindow m;
    // Hooks the windows into the main window's menu for this database and this workstation's
    // settings.
    registerWindows(&m, t.db(), WorkstationSettings::read());
    m.show();
    const QList<std::pair<const char *, const char *>> children{
        {"Aniversariantes1", "BirthdaysWindow"},
        {"ClientesNovos1", "NewCustomersWindow"},
        {"ClientesInativos1", "InactiveCustomersWindow"},
        {"VendasProdutosServios1", "SalesByValueWindow"},
        {"VendasProdutosServios2", "SalesByProductWindow"}};
    for (const auto &[item, kind] : children) {
        // Each item is enabled before it is triggered, so the result does not hinge on its initial
        // enabled state.
        m.menuItem(item)->setEnabled(true);
        QVERIFY(m.Barra->isVisible());
        QVERIFY2(m.trigger(item), item);
        QWidget *w = m.openWindow(kind);
        QVERIFY2(w && QString(w->metaObject()->className()) == kind, kind);
        // Barra is expected to hide while a child window is open and to show again once it closes;
        // qWait(1) lets the close be processed before the check.
        QVERIFY(!m.Barra->isVisible());
        w->close();
        QTest::qWait(1);
        QVERIFY(m.Barra->isVisible());
    }
    const QList<std::pair<const char *, const char *>> modals{
        {"RankingdeClientes1", "RankingDialog"},
        {"PontosCreditadosDebitados1", "PointsMovementsDialog"},
        {"BrindesResgatados1", "RedeemedGiftsDialog"},
        {"ExportarEmails1", "EmailExportDialog"},
        {"Exportardadosdeclientes1", "CustomerExportDialog"}};
    for (const auto &[item, kind] : modals) {
        QString seen;
        // A modal dialog blocks inside trigger, so a zero-delay timer runs from within its event
        // loop. It records the active modal widget's class and closes it, which lets trigger
        // return.
        QTimer::singleShot(0, [&seen] {
            if (QWidget *d = QApplication::activeModalWidget()) {
                seen = d->metaObject()->className();
                d->close();
            }
        });
        m.menuItem(item)->setEnabled(true);
        QVERIFY2(m.trigger(item), item);
        QCOMPARE(seen, QString(kind));
    }
    QVERIFY(p.shown.isEmpty());
}

void TstMgmtReports::datesRefused_data() {
    QTest::addColumn<QString>("typed"); // into "Início", over what it held
    QTest::addColumn<bool>("refused");
    // Each row types over the whole start field. Impossible days and a two-digit year are refused
    // with a message, focus goes back to DataInicio and the grid stays empty. An empty field and a
    // whole date are accepted.
    QTest::newRow("31/06") << "31062026" << true;
    QTest::newRow("29/02 of a common year") << "29022027" << true;
    QTest::newRow("two-digit year") << "010526" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("whole date") << "01072006" << false;
}

void TstMgmtReports::datesRefused() {
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, DATACADASTRO) VALUES (1, 'ANA', ?)",
                   {QDate(2006, 7, 15)}));
    ScriptedPresenter p;
    NewCustomersWindow w(t.db());
    Hands hands(&w);
    QVERIFY(hands.ready());
    w.DataFim->setDate(QDate(2006, 7, 31));
    hands.click(w.DataInicio);
    // Home, Shift+End and Delete clear the field's current text before typing starts at its
    // beginning.
    hands.press(Qt::Key_Home);
    hands.press(Qt::Key_End, Qt::ShiftModifier);
    hands.press(Qt::Key_Delete);
    hands.press(Qt::Key_Home);
    hands.type(typed);
    hands.click(w.findChild<QToolBar *>()->widgetForAction(w.btSelecionar));
    if (refused) {
        QVERIFY2(p.lastText().startsWith("Data inválida: "), qPrintable(p.lastText()));
        QCOMPARE(hands.focusName(), QStringLiteral("DataInicio"));
        QCOMPARE(w.Grade->model()->rowCount(), 0);
    } else {
        QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
        QCOMPARE(gridColumn(w.Grade, 1), QStringList{"ANA"});
    }
}

void TstMgmtReports::calendarFillsDate() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    ScriptedPresenter p;
    NewCustomersWindow w(t.db());
    Hands hands(&w);
    QVERIFY(hands.ready());
    w.DataFim->setDate(QDate(2006, 7, 31));
    hands.click(w.DataFim);
    // Alt+Down opens the calendar on the field's date; Left moves back one day, and Enter writes
    // that day into the field and closes the calendar.
    hands.press(Qt::Key_Down, Qt::AltModifier);
    QVERIFY(w.DataFim->calendar() && w.DataFim->calendar()->isVisible());
    QCOMPARE(w.DataFim->calendar()->selectedDate(), QDate(2006, 7, 31));
    hands.press(Qt::Key_Left); // one day back
    hands.enter();
    QVERIFY(!w.DataFim->calendar()->isVisible());
    QCOMPARE(w.DataFim->date(), QDate(2006, 7, 30));
    QCOMPARE(hands.focusName(), QStringLiteral("DataFim"));
}

void TstMgmtReports::rankingValueInSight() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    ScriptedPresenter p;
    RankingDialog w(t.db());
    Hands hands(&w);
    QVERIFY(hands.ready());
    // In each grid of the ranking dialog, column 2 must end inside the viewport once the layout
    // settles, which QTRY_VERIFY waits for, while column 1 stays wider than 100 pixels.
    for (QTableView *grid : {w.GradeTM, w.GradePontos}) {
        grid->setVisible(true);
        QHeaderView *h = grid->horizontalHeader();
        QTRY_VERIFY(h->sectionViewportPosition(2) + h->sectionSize(2) <= grid->viewport()->width());
        QVERIFY(h->sectionSize(1) > 100);
    }
}

QTEST_MAIN(TstMgmtReports)
#include "tst_mgmtreports.moc"
