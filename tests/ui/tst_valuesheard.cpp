#include "domain/reports/programmepanel.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/points/creditdebitwindow.h"
#include "ui/reports/programmepanelwindow.h"

#include <QAccessible>
#include <QApplication>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

// What a screen reader hears is what the accessibility interface gives: every figure a
// window shows comes with its caption, on a field Tab reaches or on the field the cursor
// is in.
class TstValuesHeard : public QObject {
    Q_OBJECT
  private slots:
    void creditDebitSpeaksTheCustomer();
    void panelFiguresAndCharts();
};

namespace {
// Name, value and description, as a screen reader reads them.
QString heard(QWidget *w) {
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
    if (!i)
        return {};
    return QStringList{i->text(QAccessible::Name), i->text(QAccessible::Value),
                       i->text(QAccessible::Description)}
        .join(u" | ");
}

// What is heard along one whole Tab cycle, from the field the cursor is in.
QStringList tabCycle(Hands &h, int steps) {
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
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS)"
                   " VALUES (7, 'HELENA MARQUES', 9876.54, 12345.67)"));
    ScriptedPresenter boxes;
    CreditDebitWindow w(t.db(), QStringLiteral("ADM"));
    Hands h(&w);
    QVERIFY(h.ready());
    QCOMPARE(h.focusName(), QString("edCartao"));
    h.type(QStringLiteral("7"));
    h.tab();
    QVERIFY(boxes.shown.isEmpty());
    // The cursor goes on to "Creditar", which says whom the points go to.
    QCOMPARE(h.focusName(), QString("rbCreditar"));
    QVERIFY2(heard(w.rbCreditar).contains(QStringLiteral("HELENA MARQUES — saldo 9.876,54")),
             qPrintable(heard(w.rbCreditar)));
    // Along a Tab cycle, the name and the balance are heard with their captions.
    const QString cycle = tabCycle(h, 12).join(u'\n');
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
    const QDate today = QDate::currentDate();
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, DATACADASTRO, PONTOS)"
                   " VALUES (1, 'ANA', ?, 10)",
                   {today}));
    QVERIFY(t.exec("INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, VALOR, PONTOS)"
                   " VALUES (1, 1, ?, 9876.54, 10)",
                   {today}));
    ScriptedPresenter boxes;
    ProgrammePanelWindow w(t.db());
    Hands h(&w);
    QVERIFY(h.ready());
    QTRY_VERIFY_WITH_TIMEOUT(!w.computing(), 20000);
    QVERIFY(boxes.shown.isEmpty());

    // Tab reaches every figure; each says its caption once and then its value.
    const QString cycle = tabCycle(h, 40).join(u'\n');
    const QList<ProgrammePanel::FigureText> figures =
        ProgrammePanel::figureTexts(ProgrammePanel::Figures{});
    QVERIFY(!figures.isEmpty());
    for (const ProgrammePanel::FigureText &f : figures) {
        QLabel *value = w.chartLabel(f.name);
        QVERIFY2(value, qPrintable(f.name));
        const QString name = f.caption + u' ' + value->text();
        QCOMPARE(heard(value).section(u'|', 0, 0).trimmed(), name);
        QVERIFY2(cycle.contains(name), qPrintable(name));
    }
    QVERIFY(cycle.contains(QStringLiteral("R$ 9.876,54")));

    // Each chart is read as its title and its values in words, the top-ten lists too.
    for (QChartView *view : w.graficos) {
        const QString said = heard(view);
        QVERIFY2(said.startsWith(view->chart()->title()), qPrintable(said));
        QVERIFY2(cycle.contains(said), qPrintable(said));
    }
    const QString sales = heard(w.findChild<QChartView *>(QStringLiteral("grVendasMes")));
    QVERIFY2(sales.contains(QStringLiteral("9.876,54")), qPrintable(sales));
    const QString top = heard(w.findChild<QChartView *>(QStringLiteral("grTopPontos")));
    QVERIFY2(top.contains(QStringLiteral("ANA")), qPrintable(top));
}

QTEST_MAIN(TstValuesHeard)
#include "tst_valuesheard.moc"
