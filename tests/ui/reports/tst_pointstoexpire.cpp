/*
 * Drives the points-to-expire dialog by keyboard for three day counts and checks which customers
 * reach the captured report layout, and what single row lands in the privacy log. Each run seeds
 * three customers with dated point batches and replaces the dialog's preview callback so layouts
 * are collected instead of shown. It then keeps the default of 30 or retypes the field before
 * pressing the print button. An empty expected list means the dialog must answer with a message,
 * show nothing and log nothing.
 */
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"

#include "domain/points/expiry.h"
#include "foundation/formats.h"
#include "report/reportlayout.h"
#include "ui/kit/numberedit.h"
#include "ui/reports/pointstoexpiredialog.h"

#include <QPushButton>
#include <QTest>

// "Pontos a vencer": who is due within the days typed, through the preview, and a row in
// the record of processing that names nobody.
class TstPointsToExpire : public QObject {
    Q_OBJECT
  private slots:
    void listsWhoIsDue_data();
    void listsWhoIsDue();
};

void TstPointsToExpire::listsWhoIsDue_data() {
    QTest::addColumn<QString>("days");
    QTest::addColumn<QStringList>("listed");
    // A blank days value keeps the default of 30. ANA's batch falls due in 10 days and BIA's in
    // 60, so only ANA is inside 30 days, both are inside 90, and 0 reaches neither.
    QTest::newRow("default 30 days") << QString() << QStringList{"ANA"};
    QTest::newRow("90 days") << "90" << QStringList{"ANA", "BIA"};
    QTest::newRow("0 days") << "0" << QStringList{};
}

void TstPointsToExpire::listsWhoIsDue() {
    QFETCH(QString, days);
    QFETCH(QStringList, listed);
    TestDb t;
    QVERIFY(t.ok());
    const QDate today = QDate::currentDate();
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, EMAIL, TELCELULAR, PONTOS) VALUES "
                   "(1, 'ANA', 'ana@exemplo.com.br', '9999-0000', 50)"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS) VALUES (2, 'BIA', 20)"));
    // A balance cancelled to zero has nothing left to expire.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS) VALUES (3, 'CAIO', 0)"));
    // Each pair is a customer code and the days until that batch falls due. Customer 1 gets 30
    // remaining points and the others 20, which is why ANA's row shows 30,00.
    const QList<std::pair<int, int>> dated{{1, 10}, {2, 60}, {3, 5}};
    for (const auto &[customer, inDays] : dated)
        QVERIFY(t.exec("INSERT INTO PontosValidade (CODCLIENTE, VALIDADE, RESTANTE) VALUES (?, ?, "
                       "?)",
                       {customer, today.addDays(inDays), customer == 1 ? 30 : 20}));
    ScriptedPresenter boxes;
    PointsToExpireDialog w(t.db(), QStringLiteral("ADM"));
    QList<Report::Layout> shown;
    w.visualizar = [&](Report::Layout l) { shown << l; };
    Hands hands(&w);
    QVERIFY(hands.ready());
    QCOMPARE(hands.focusName(), QStringLiteral("edDias"));
    QCOMPARE(w.edDias->text(), QStringLiteral("30"));
    if (!days.isEmpty()) {
        // Ctrl+A selects the default 30 so the typed value replaces it instead of being appended
        // to it.
        hands.press(Qt::Key_A, Qt::ControlModifier);
        hands.type(days);
    }
    hands.press(Qt::Key_Tab);
    QCOMPARE(hands.focusName(), QStringLiteral("btImprimir"));
    hands.press(Qt::Key_Space);
    if (listed.isEmpty()) {
        QCOMPARE(boxes.lastText(), QStringLiteral("Não há nada a listar!"));
        QCOMPARE(shown.size(), 0);
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM Privacidade").toInt(), 0);
        return;
    }
    QCOMPARE(shown.size(), 1);
    const QStringList texts = shown.first().pages.first().textList();
    // CAIO's batch is due in 5 days but his balance is zero, so he must be absent from every
    // listing.
    for (const char *name : {"ANA", "BIA", "CAIO"})
        QCOMPARE(texts.contains(QLatin1String(name)), listed.contains(QLatin1String(name)));
    QVERIFY(texts.contains(QStringLiteral("ana@exemplo.com.br")));
    QVERIFY(texts.contains(QStringLiteral("9999-0000")));
    QVERIFY(texts.contains(QStringLiteral("30,00")));
    QVERIFY(texts.contains(Formats::date(today.addDays(10))));
    // The log row's customer code is null, shown as 0 by COALESCE. Its detail counts the listed
    // rows and gives the limit date: today plus the days typed, or plus 30 when left blank. For
    // example, 90 days gives "2 linha(s)".
    QCOMPARE(t.scalar("SELECT ACAO || '|' || COALESCE(CODCLIENTE, 0) || '|' || CODUSER || '|' || "
                      "DETALHE FROM Privacidade")
                 .toString(),
             QStringLiteral("Relatório de pontos a vencer|0|ADM|%1 linha(s), vencendo até %2")
                 .arg(listed.size())
                 .arg(Formats::date(today.addDays(days.isEmpty() ? 30 : days.toInt()))));
}

QTEST_MAIN(TstPointsToExpire)
#include "tst_pointstoexpire.moc"
