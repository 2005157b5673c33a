/*
 * Checks the programme panel against a shop worked out by hand. It covers the computed figures,
 * monthly series, average-ticket bands and rankings for a busy and an empty period. It then checks
 * the window that shows them as labels and six charts, prints them on one page and saves them as
 * an image. fillShop seeds a fresh test database in each test, and the helpers in the anonymous
 * namespace flatten results into strings so a data row compares in one step. The last test strips
 * the panel's option from the database, runs the installer upgrade twice and checks the new
 * option's rights and menu entry.
 */
#include "db/installer.h"
#include "domain/reports/programmepanel.h"
#include "foundation/formats.h"
#include "foundation/workstationsettings.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/kit/datefield.h"
#include "ui/reports/panelcharts.h"
#include "ui/reports/programmepanelwindow.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/rights.h"
#include "ui/shell/startup.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QSignalSpy>
#include <QToolBar>
#include <QtTest>

class TstProgrammePanel : public QObject {
    Q_OBJECT
  private slots:
    void figuresAndSeries_data();
    void figuresAndSeries();
    void windowShowsPrintsAndSaves();
    void upgradeGivesTheOptionToReportUsers();
};

namespace {
// A shop worked out by hand. Period Jan-Mar 2026; 2 reais per point; bands 50 / 50-150 /
// 150-500 / 500.
//   ANA  registered 10/01/2026, active, 100 points: 40,00 (jan) + 80,00 (feb) -> ticket 60
//   BETO registered 05/02/2026, active, 40,5 points: 30,00 (jan), 1000,00 on 31/12/2025
//   CAIO registered 2025, inactive "S", 10 points: 600,00 (mar)
//   DINA registered 01/03/2026, active (empty flag), 0 points: 200,00 + 300,00 (mar)
//   EDU  registered 02/04/2026, inactive "T", 5 points: 70,00 on 01/04/2026
//   FABI registered 2025, active "F", 0 points: 10,00 (feb)
// One redemption of 20 points in February (and one of 99 in April), a credit of 12,5
// and a debit of 7 in the period (and a credit of 100 before it).
void fillShop(TestDb &t) {
    // PONTOS = 2 makes each open point worth R$ 2,00, so 155,50 open points are worth R$ 311,00.
    // The TM pairs set the band limits 50, 150 and 500 that the band captions show.
    QVERIFY(t.exec("UPDATE Config SET PONTOS = 2, TM1 = 50, TM2 = 50, TM3 = 150, TM4 = 150,"
                   " TM5 = 500, TM6 = 500"));
    const QList<QVariantList> customers{
        {1, "ANA", QDate(2026, 1, 10), "N", 100.0},
        {2, "BETO", QDate(2026, 2, 5), "F", 40.5},
        {3, "CAIO", QDate(2025, 11, 20), "S", 10.0},
        {4, "DINA", QDate(2026, 3, 1), QVariant(QMetaType(QMetaType::QString)), 0.0},
        {5, "EDU", QDate(2026, 4, 2), "T", 5.0},
        {6, "FABI", QDate(2025, 6, 1), "F", 0.0}};
    for (const QVariantList &c : customers)
        QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, DATACADASTRO, BLOQUEADO,"
                       " PONTOS) VALUES (?, ?, ?, ?, ?)",
                       c));
    // Columns are sale number, customer, date, value and points earned. Sales 7 (31/12/2025) and 8
    // (01/04/2026) fall just outside January to March, so the period totals 7 purchases, R$
    // 1.260,00 and 630 points.
    const QList<QVariantList> purchases{
        {1, 1, QDate(2026, 1, 15), 40.0, 20.0},     {2, 1, QDate(2026, 2, 10), 80.0, 40.0},
        {3, 2, QDate(2026, 1, 20), 30.0, 15.0},     {4, 3, QDate(2026, 3, 5), 600.0, 300.0},
        {5, 4, QDate(2026, 3, 25), 200.0, 100.0},   {6, 4, QDate(2026, 3, 26), 300.0, 150.0},
        {7, 2, QDate(2025, 12, 31), 1000.0, 500.0}, {8, 5, QDate(2026, 4, 1), 70.0, 35.0},
        {9, 6, QDate(2026, 2, 14), 10.0, 5.0}};
    for (const QVariantList &p : purchases)
        QVERIFY(t.exec("INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, VALOR, PONTOS)"
                       " VALUES (?, ?, ?, ?, ?)",
                       p));
    // Only this February redemption of 20 points lies inside the period; the April one checks that
    // redemptions after the end are left out.
    QVERIFY(
        t.exec("INSERT INTO ResgatePontos (CODCLIENTE, DATARESGATE, HORARESGATE, CODPRODUTO,"
               " QTDE, PONTOS, TOTALPONTOS) VALUES (1, '2026-02-20', '10:00:00', 1, 2, 10, 20)"));
    QVERIFY(
        t.exec("INSERT INTO ResgatePontos (CODCLIENTE, DATARESGATE, HORARESGATE, CODPRODUTO,"
               " QTDE, PONTOS, TOTALPONTOS) VALUES (2, '2026-04-10', '10:00:00', 1, 1, 99, 99)"));
    // Credits and debits are counted apart from purchases: 12,5 credited and 7 debited in the
    // period, while the December credit of 100 falls before it.
    const QList<QVariantList> movements{{2, QDate(2026, 1, 5), "C", 12.5},
                                        {1, QDate(2026, 3, 10), "D", 7.0},
                                        {2, QDate(2025, 12, 1), "C", 100.0}};
    for (const QVariantList &m : movements)
        QVERIFY(t.exec("INSERT INTO DebCred (CODCLIENTE, DATACD, HORACD, TIPO, PONTOS, CODUSER)"
                       " VALUES (?, ?, '09:00:00', ?, ?, 'ADM')",
                       m));
}

QStringList figureTexts(const ProgrammePanel::Result &r) {
    QStringList l;
    for (const ProgrammePanel::FigureText &f : ProgrammePanel::figureTexts(r.figures))
        l << f.caption + " " + f.text;
    return l;
}

// Formats with thousands and decimal separators as the panel shows values, e.g. 1100 becomes
// 1.100,00.
QString money(double v) {
    return Formats::formatFloat(v, "###,##0.00");
}

// "month:purchases:value:ticket:earned:redeemed:new"
QStringList monthTexts(const ProgrammePanel::Result &r) {
    QStringList l;
    for (const ProgrammePanel::Month &m : r.months)
        l << QStringList{ProgrammePanel::monthCaption(m.month),
                         QString::number(m.purchases),
                         money(m.value),
                         money(m.averageTicket),
                         money(m.pointsEarned),
                         money(m.pointsRedeemed),
                         QString::number(m.newCustomers)}
                 .join(':');
    return l;
}

QStringList bandTexts(const ProgrammePanel::Result &r) {
    QStringList l;
    for (const ProgrammePanel::Band &b : r.bands)
        l << b.caption + "=" + QString::number(b.customers);
    return l;
}

QStringList rankedTexts(const QList<ProgrammePanel::Ranked> &list) {
    QStringList l;
    for (const ProgrammePanel::Ranked &r : list)
        l << r.name + ":" + money(r.value);
    return l;
}

// Band captions in the order the panel returns them, from the lowest average ticket to the
// highest.
const QStringList Bands{"Poucos lucrativos: Menor que 50,00", "Lucrativos: De 50,00 a 150,00",
                        "Mais Lucrativos: De 150,00 a 500,00", "Excepcionais: Maior que 500,00"};

// Pairs each band caption with the count at the same index, so counts needs at least four entries.
QStringList withCounts(const QList<int> &counts) {
    QStringList l;
    for (int i = 0; i < Bands.size(); ++i)
        l << Bands.at(i) + "=" + QString::number(counts.at(i));
    return l;
}

// The programme's own figures, whatever the period.
const QStringList Programme{"Pontos em aberto: 155,50", "Valor dos pontos em aberto: R$ 311,00",
                            "Clientes ativos: 4", "Clientes inativos: 2"};
} // namespace

void TstProgrammePanel::figuresAndSeries_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("figures");
    QTest::addColumn<QStringList>("months");
    QTest::addColumn<QStringList>("bands");
    QTest::addColumn<QStringList>("topTicket");
    QTest::addColumn<QStringList>("topPoints");
    // March gives 1.100,00 over 3 purchases, a ticket of 366,67. Bands use each buyer's average
    // ticket in the period: BETO 30 and FABI 10 below 50, ANA 60, DINA 250, CAIO 600. EDU bought
    // nothing in the period. Points rank by points earned, e.g. DINA 100 + 150 = 250.
    QTest::newRow("three months")
        << QDate(2026, 1, 1) << QDate(2026, 3, 31)
        << (QStringList{"Compras: 7", "Valor das compras: R$ 1.260,00", "Ticket médio: R$ 180,00",
                        "Pontos ganhos: 630,00", "Pontos resgatados: 20,00",
                        "Pontos creditados: 12,50", "Pontos debitados: 7,00", "Clientes novos: 3",
                        "Clientes que compraram: 5"} +
            Programme)
        << QStringList{"jan/26:2:70,00:35,00:35,00:0,00:1", "fev/26:2:90,00:45,00:45,00:20,00:1",
                       "mar/26:3:1.100,00:366,67:550,00:0,00:1"}
        << withCounts({2, 1, 1, 1})
        << QStringList{"CAIO:600,00", "DINA:250,00", "ANA:60,00", "BETO:30,00", "FABI:10,00"}
        << QStringList{"CAIO:300,00", "DINA:250,00", "ANA:60,00", "BETO:15,00", "FABI:5,00"};
    // A period with no sales still lists one zero row for each calendar month it touches,
    // including half of February, and leaves both rankings empty.
    QTest::newRow("no purchases")
        << QDate(2027, 1, 1) << QDate(2027, 2, 15)
        << (QStringList{"Compras: 0", "Valor das compras: R$ 0,00", "Ticket médio: R$ 0,00",
                        "Pontos ganhos: 0,00", "Pontos resgatados: 0,00", "Pontos creditados: 0,00",
                        "Pontos debitados: 0,00", "Clientes novos: 0",
                        "Clientes que compraram: 0"} +
            Programme)
        << QStringList{"jan/27:0:0,00:0,00:0,00:0,00:0", "fev/27:0:0,00:0,00:0,00:0,00:0"}
        << withCounts({0, 0, 0, 0}) << QStringList{} << QStringList{};
}

void TstProgrammePanel::figuresAndSeries() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    fillShop(t);
    ProgrammePanel::Result r;
    QString error;
    // compute fills r in place and reports a failure through error, which the check then prints.
    QVERIFY2(ProgrammePanel::compute(t.db(), from, to, r, &error), qPrintable(error));
    QTEST(figureTexts(r), "figures");
    QTEST(monthTexts(r), "months");
    QTEST(bandTexts(r), "bands");
    QTEST(rankedTexts(r.topByTicket), "topTicket");
    QTEST(rankedTexts(r.topByPoints), "topPoints");
}

void TstProgrammePanel::windowShowsPrintsAndSaves() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    fillShop(t);
    ScriptedPresenter p;
    ProgrammePanelWindow w(t.db());
    QList<Report::Layout> shown;
    w.visualizar = [&](Report::Layout l) { shown << l; };
    // The spy records each refreshed signal; its first argument tells whether the computation
    // succeeded.
    QSignalSpy done(&w, &ProgrammePanelWindow::refreshed);
    // The window opens on the last twelve full months and the current one.
    QCOMPARE(w.Inicio->date(), ProgrammePanel::defaultStart(QDate::currentDate()));
    QCOMPARE(w.Inicio->date().day(), 1);
    QCOMPARE(w.Inicio->date().addMonths(12).month(), QDate::currentDate().month());
    QCOMPARE(w.Fim->date(), QDate::currentDate());
    Hands h(&w);
    QVERIFY(h.ready());
    // Showing the window starts a computation for the default period whose end may come later, so
    // the test polls for up to 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 20000);
    QCOMPARE(done.takeFirst().at(0).toBool(), true);

    QCOMPARE(h.focusName(), QString("Inicio"));
    // Only digits are typed; the date field turns the eight digits into a date, as the checks
    // below confirm.
    h.type("01012026");
    h.tab();
    QCOMPARE(h.focusName(), QString("Fim"));
    h.type("31032026");
    QCOMPARE(w.Inicio->date(), QDate(2026, 1, 1));
    QCOMPARE(w.Fim->date(), QDate(2026, 3, 31));
    auto *tools = w.findChild<QToolBar *>("ToolBar");
    h.click(tools->widgetForAction(w.btAtualizar));
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 20000);
    QCOMPARE(done.takeFirst().at(0).toBool(), true);
    // No message box may appear during a successful refresh.
    QVERIFY(p.shown.isEmpty());
    QCOMPARE(w.chartLabel("lbCompras")->text(), QString("7"));
    QCOMPARE(w.chartLabel("lbTicketMedio")->text(), QString("R$ 180,00"));
    QCOMPARE(w.chartLabel("lbValorPontos")->text(), QString("R$ 311,00"));

    // The charts show the computed series.
    QCOMPARE(w.graficos.size(), 6);
    auto bars = [&](const char *name) {
        auto *view = w.findChild<QChartView *>(name);
        return qobject_cast<QAbstractBarSeries *>(view->chart()->series().first());
    };
    // The first bar set of the monthly sales chart holds the purchase value per month.
    QBarSet *value = bars("grVendasMes")->barSets().first();
    QCOMPARE((QList<double>{value->at(0), value->at(1), value->at(2)}),
             (QList<double>{70, 90, 1100}));
    // In the points chart, the second bar set holds the points redeemed; only February has any.
    QBarSet *redeemed = bars("grPontosMes")->barSets().at(1);
    QCOMPARE((QList<double>{redeemed->at(0), redeemed->at(1), redeemed->at(2)}),
             (QList<double>{0, 20, 0}));
    auto *bandAxis = qobject_cast<QBarCategoryAxis *>(
        w.findChild<QChartView *>("grFaixasTM")->chart()->axes(Qt::Vertical).first());
    // The category axis lists the bands in reverse, so the first band caption is its last
    // category.
    QCOMPARE(bandAxis->categories().last(), Bands.first());
    auto *top = qobject_cast<QBarCategoryAxis *>(
        w.findChild<QChartView *>("grTopPontos")->chart()->axes(Qt::Vertical).first());
    // The top points earner, CAIO with 300, is the last category on the axis, with his customer
    // code in brackets.
    QCOMPARE(top->categories().last(), QString("CAIO (3)"));

    // "Imprimir": one A4 landscape page with the header, the figures and the six charts.
    h.click(tools->widgetForAction(w.btImprimir));
    QCOMPARE(shown.size(), 1);
    const Report::Layout &l = shown.first();
    QCOMPARE(l.pageCount(), 1);
    QVERIFY(l.page.landscape);
    const QStringList texts = l.pages.first().textList();
    for (const QString &s :
         {QString("Painel do programa"), QString("Período de 01/01/2026 a 31/03/2026"),
          QString("Compras:"), QString("R$ 1.260,00"), QString("Clientes inativos:")})
        QVERIFY2(texts.contains(s), qPrintable(s));
    QCOMPARE(l.pages.first().images.size(), 6);
    for (const Report::PlacedImage &i : l.pages.first().images) {
        QVERIFY(!i.image.isNull());
        // Every chart image must fit inside the page margins; 1e-6 absorbs floating-point rounding
        // in millimetres.
        QVERIFY(i.rect.bottom() <= l.page.heightMm - l.page.bottom + 1e-6);
        QVERIFY(i.rect.right() <= l.page.widthMm - l.page.right + 1e-6);
    }

    // "Salvar imagem": the charts as one PNG.
    const QString png = QDir(t.home()).filePath("painel");
    // Replaces the file question with a path lacking an extension; the image is expected at that
    // path plus ".png".
    w.perguntaArquivoImagem = [&] { return png; };
    h.click(tools->widgetForAction(w.btSalvarImagem));
    QImage saved(png + ".png");
    QVERIFY(!saved.isNull());
    QVERIFY(saved.width() > saved.height());

    // An end before the start is refused: the year of the end, one down.
    QCOMPARE(h.focusName(), QString("Fim"));
    // Focus is still on Fim, and with Inicio at 01/01/2026 an end in 2025 makes the start later
    // than the end.
    h.retype(w.Fim, "31/03/2025");
    QCOMPARE(w.Fim->date(), QDate(2025, 3, 31));
    h.click(tools->widgetForAction(w.btAtualizar));
    QCOMPARE(p.lastText(), QString("A data de início é posterior à data de fim!"));

    h.press(Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void TstProgrammePanel::upgradeGivesTheOptionToReportUsers() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // A database made before the panel: no option row, no rights rows for it. BIA has
    // "Relatórios" switched off, CID has no row for it, ADM has it on.
    QVERIFY(
        t.exec("DELETE FROM Acessos WHERE OPCAO = (SELECT OPCAO FROM Opcoes WHERE TAG = '3007')"));
    QVERIFY(t.exec("DELETE FROM Opcoes WHERE TAG = '3007'"));
    for (const QString &u : {QString("BIA"), QString("CID")}) {
        QVERIFY(
            t.exec("INSERT INTO Users (CODUSER, NOMEUSER, SENHA) VALUES (?, ?, '1234')", {u, u}));
        // Gives BIA and CID a row for every existing option, all switched on, before their 3006
        // rows are changed.
        QVERIFY(t.exec(
            "INSERT INTO Acessos (CODUSER, OPCAO, ATIVA) SELECT ?, OPCAO, 'T' FROM Opcoes", {u}));
    }
    QVERIFY(t.exec("UPDATE Acessos SET ATIVA = 'F' WHERE CODUSER = 'BIA' AND OPCAO ="
                   " (SELECT OPCAO FROM Opcoes WHERE TAG = '3006')"));
    QVERIFY(t.exec("DELETE FROM Acessos WHERE CODUSER = 'CID' AND OPCAO ="
                   " (SELECT OPCAO FROM Opcoes WHERE TAG = '3006')"));
    // Running the upgrade twice checks that a second run neither fails nor adds another option or
    // rights row. LIST would join duplicate ATIVA values, giving "T,T" instead of "T".
    for (int run = 0; run < 2; ++run) {
        QString error;
        QVERIFY2(Installer::upgrade(t.db(), &error), qPrintable(error));
        QCOMPARE(t.scalar("SELECT DESCRICAO FROM Opcoes WHERE TAG = '3007'").toString(),
                 QString("Gerência - Painel do programa"));
        QStringList rights;
        for (const QString &u : {QString("ADM"), QString("BIA"), QString("CID")})
            rights << u + "=" +
                          t.scalar("SELECT LIST(A.ATIVA) FROM Acessos A JOIN Opcoes O ON"
                                   " O.OPCAO = A.OPCAO WHERE O.TAG = '3007' AND A.CODUSER = ?",
                                   {u})
                              .toString();
        // The new option's right follows each user's 3006 right, and a user with no 3006 row, like
        // CID, gets it switched on.
        QCOMPARE(rights, (QStringList{"ADM=T", "BIA=F", "CID=T"}));
    }

    // The menu entry under "Gerência" carries the option's tag and opens the panel.
    ScriptedPresenter p;
    MainWindow m;
    registerWindows(&m, t.db(), WorkstationSettings::read());
    m.show();
    QAction *item = m.menuItem("Paineldoprograma1");
    QVERIFY(item);
    QCOMPARE(MainWindow::plainCaption(item->text()), QString("Painel do programa"));
    // The menu action carries tag 3007, the same tag as the Opcoes row the upgrade adds.
    QCOMPARE(Rights::tagOf(item), 3007);
    QVERIFY(m.trigger("Paineldoprograma1"));
    QWidget *w = m.openWindow("ProgrammePanelWindow");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Painel do programa"));
    QVERIFY(w->parentWidget()->isMaximized());
    // Opening the window starts a computation; the test waits for it to finish before closing the
    // window.
    QTRY_VERIFY_WITH_TIMEOUT(!static_cast<ProgrammePanelWindow *>(w)->computing(), 20000);
    w->close();
}

QTEST_MAIN(TstProgrammePanel)
#include "tst_programmepanel.moc"
