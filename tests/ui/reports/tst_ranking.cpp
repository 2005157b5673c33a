/*
 * Tests the customer ranking, by average ticket and by points, and the windows that calculate and
 * print it. Each test builds its own TestDb and seeds Clientes and Vendas through the helpers
 * below. It then either calls Ranking::calculateRanking directly or drives RankingDialog and
 * RankingPrintDialog. Results are read back from TrabRankingTM and TrabRankingPontos in position
 * order as colon-joined strings. ScriptedPresenter collects the messages the windows show, and the
 * dialog's visualizar callback collects printed layouts instead of displaying them.
 */
#include "domain/reports/ranking.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/kit/datefield.h"
#include "ui/kit/numberedit.h"
#include "ui/reports/rankingdialog.h"
#include "ui/reports/rankingprintdialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

using Ranking::Tipo;

class TstRanking : public QObject {
    Q_OBJECT
  private slots:
    void periods_data();
    void periods();
    void printing();
    void setBasedEqualsPerCustomer();
    void emptyNamesAndPurchasesWithoutCustomer();
    void oldSixteenBitTable();
    void eachWorkstationItsOwnRanking();
    void gridPagesThroughEveryPosition();
};

namespace {
// Shared by every test in the process and bumped on each insert, so NUMVENDA never repeats even
// though each test starts a new TestDb.
int nextSale = 1;
// VALOR is a QVariant so a null double can be passed to store a NULL sale value. A failing QVERIFY
// here only leaves this helper, but the failure is still recorded for the running test.
void sale(TestDb &t, int cli, QDate d, QVariant valor, double pontos) {
    QVERIFY(t.exec("INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, VALOR, PONTOS)"
                   " VALUES (?, ?, ?, ?, ?)",
                   {nextSale++, cli, d, valor, pontos}));
}
// Address, number and email are fixed, which lets periods check that they are copied into
// TrabRankingPontos as "ANA|RUA A|a@x".
void customer(TestDb &t, int cod, const QString &name) {
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, ENDERECO, NUMERO, EMAIL)"
                   " VALUES (?, ?, 'RUA A', '1', 'a@x')",
                   {cod, name}));
}

// ANA: 10 + 20 + 30 in July; BETO: 100 in July and 5 in August; CARLA: nothing.
void threeCustomers(TestDb &t) {
    customer(t, 1, "ANA");
    customer(t, 2, "BETO");
    customer(t, 3, "CARLA");
    // Worked totals: in July ANA has 60 over 3 sales, a ticket of 20, and 6 points; BETO has 100
    // over 1 sale, a ticket of 100, and 10 points. Over the whole base BETO reaches 105 over 2,
    // which is 52.5, and 10.5 points.
    sale(t, 1, QDate(2006, 7, 3), 10.0, 1);
    sale(t, 1, QDate(2006, 7, 4), 20.0, 2);
    sale(t, 1, QDate(2006, 7, 31), 30.0, 3);
    sale(t, 2, QDate(2006, 7, 10), 100.0, 10);
    sale(t, 2, QDate(2006, 8, 1), 5.0, 0.5);
}

// "cod:VENDAS:QTDE:TM:POSICAO" (or "cod:PONTOS:POSICAO") in position order.
// The customer at the first position of the average-ticket ranking held by db.
QString firstOf(QSqlDatabase db) {
    QSqlQuery q(db);
    // Yields an empty string when the query fails or no row holds position 1.
    return q.exec("SELECT CLIENTE FROM TrabRankingTM WHERE POSICAO = 1") && q.next()
               ? q.value(0).toString()
               : QString();
}

// Columns are chosen by ranking type and each NULL is rendered as "-". A customer with no sales in
// the period, such as CARLA in July, reads "3:-:-:0:3": VENDAS and QTDE are NULL while TM is
// stored as 0.
QStringList table(TestDb &t, Tipo tipo) {
    QSqlQuery q(t.db());
    q.exec(tipo == Tipo::TicketMedio
               ? "SELECT CODCLIENTE, VENDAS, QTDE, TM, POSICAO FROM TrabRankingTM ORDER BY POSICAO"
               : "SELECT CODCLIENTE, PONTOS, POSICAO FROM TrabRankingPontos ORDER BY POSICAO");
    QStringList r;
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < q.record().count(); ++i)
            f << (q.value(i).isNull() ? "-" : q.value(i).toString());
        r << f.join(':');
    }
    return r;
}

// Counts text items on every page that start with "CLIENTE ", which in printing are the customer
// names "CLIENTE 01" to "CLIENTE 12". A label's text starts with "Cód:", so labels are not
// counted.
int clientRows(const Report::Layout &l) {
    int n = 0;
    for (const Report::Page &p : l.pages)
        for (const QString &s : p.textList())
            n += s.startsWith("CLIENTE ") ? 1 : 0;
    return n;
}
} // namespace

void TstRanking::periods_data() {
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("fim");
    QTest::addColumn<QStringList>("tm");
    QTest::addColumn<QStringList>("pontos");
    // BETO first with 100/1 = 100, ANA second with 60/3 = 20, and CARLA last with no sales and TM
    // 0.
    QTest::newRow("July") << QDate(2006, 7, 1) << QDate(2006, 7, 31)
                          << QStringList{"2:100:1:100:1", "1:60:3:20:2", "3:-:-:0:3"}
                          << QStringList{"2:10:1", "1:6:2", "3:-:3"};
    // Only one date: the whole base.
    QTest::newRow("one date") << QDate(2006, 7, 1) << QDate()
                              << QStringList{"2:105:2:52.5:1", "1:60:3:20:2", "3:-:-:0:3"}
                              << QStringList{"2:10.5:1", "1:6:2", "3:-:3"};
    // Only ANA's 30 on the 31st falls in range; BETO and CARLA both have nothing and are expected
    // in code order 2 then 3.
    QTest::newRow("same day") << QDate(2006, 7, 31) << QDate(2006, 7, 31)
                              << QStringList{"1:30:1:30:1", "2:-:-:0:2", "3:-:-:0:3"}
                              << QStringList{"1:3:1", "2:-:2", "3:-:3"};
}

void TstRanking::periods() {
    QFETCH(QDate, inicio);
    QFETCH(QDate, fim);
    QFETCH(QStringList, tm);
    QFETCH(QStringList, pontos);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    threeCustomers(t);
    // Leftovers of an earlier run are replaced.
    QVERIFY(t.exec("INSERT INTO TrabRankingTM (CODCLIENTE, POSICAO) VALUES (99, 1)"));
    QStringList captions;
    Ranking::Progress progress;
    // Records each stage caption followed by its item count. The expected sequence is one
    // preparation item, then three items per stage, one per customer.
    progress.begin = [&](const QString &c, int items) { captions << c + QString::number(items); };
    QString error;
    QVERIFY2(Ranking::calculateRanking(t.db(), Tipo::TicketMedio, inicio, fim, progress, &error),
             qPrintable(error));
    QCOMPARE(table(t, Tipo::TicketMedio), tm);
    QCOMPARE(captions,
             QStringList({Ranking::Preparando + "1", Ranking::CalculandoVendas + "3",
                          Ranking::CalculandoTM + "3", Ranking::CalculandoPosicao + "3"}));
    // The points run passes an empty Progress, so the calculation must cope with no callbacks set.
    QVERIFY2(Ranking::calculateRanking(t.db(), Tipo::Pontos, inicio, fim, {}, &error),
             qPrintable(error));
    QCOMPARE(table(t, Tipo::Pontos), pontos);
    QCOMPARE(t.scalar("SELECT CLIENTE || '|' || ENDERECO || '|' || EMAIL FROM TrabRankingPontos"
                      " WHERE CODCLIENTE = 1")
                 .toString(),
             QString("ANA|RUA A|a@x"));
}

void TstRanking::printing() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    for (int i = 1; i <= 12; ++i) {
        // Zero-padded to two digits so every name matches the "CLIENTE " prefix counted by
        // clientRows.
        customer(t, i, QString("CLIENTE %1").arg(i, 2, 10, QChar('0')));
        // Customer i spends 10*i in a single sale, so the ticket equals 10*i and CLIENTE 12 tops
        // the list with 120.
        sale(t, i, QDate(2006, 7, 1), 10.0 * i, i);
    }
    ScriptedPresenter p;
    RankingDialog w(t.db());
    QList<Report::Layout> shown;
    // Captures each layout the dialogs would display, so the test can inspect pages and texts.
    w.visualizar = [&](Report::Layout l) { shown << l; };
    QVERIFY(w.GradeTM->isVisible() || !w.GradeTM->isHidden());
    // A completed calculation sets the status title to Calculado and fills the progress bar.
    w.btCalcular->click();
    QCOMPARE(w.gbStatus->title(), Ranking::Calculado);
    QCOMPARE(w.BarraProgresso->value(), w.BarraProgresso->maximum());

    RankingPrintDialog dlg(&w);
    QVERIFY(dlg.rbRelatorio->isChecked());
    // No quantity entered yet: the dialog shows the warning and produces no layout.
    dlg.btImprimir->click();
    QCOMPARE(p.lastText(), QString("Preencha a quantidade de clientes a serem listados!"));
    QVERIFY(shown.isEmpty());

    // With 10 requested, only 10 of the 12 customers are listed.
    dlg.QtdeImp->setValue(10);
    dlg.btImprimir->click();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(clientRows(shown.last()), 10);
    QStringList texts = shown.last().pages.first().textList();
    QVERIFY(texts.contains("Ranking de Clientes por Ticket Médio"));
    QVERIFY(texts.contains("Período: toda a base de dados"));
    // Best first: CLIENTE 12 has the highest ticket.
    QVERIFY(texts.indexOf("CLIENTE 12") < texts.indexOf("CLIENTE 11"));
    // The amount is printed with a comma as the decimal separator.
    QVERIFY(texts.contains("120,00"));

    // "All" disables the quantity field; the labels then cover all 12 customers, one text each,
    // best first.
    dlg.chkTodos->setChecked(true);
    QVERIFY(!dlg.QtdeImp->isEnabled());
    dlg.rbEtiquetas->setChecked(true);
    dlg.btImprimir->click();
    QCOMPARE(clientRows(shown.last()), 0); // labels hold the name on their second line
    QCOMPARE(shown.last().pages.first().texts.size(), 12);
    QVERIFY(shown.last().pages.first().texts.first().text.startsWith("Cód: 12\nCLIENTE 12\n"));

    // The points type prints nothing before it is calculated in this window.
    w.rbPontos->setChecked(true);
    // Choosing points hides the average-ticket grid.
    QVERIFY(w.GradeTM->isHidden());
    dlg.rbRelatorio->setChecked(true);
    dlg.btImprimir->click();
    // Nothing has been calculated for points yet, so the report carries its title but no customer
    // rows.
    QCOMPARE(clientRows(shown.last()), 0);
    QVERIFY(shown.last().pages.first().textList().contains("Ranking de Clientes por Pontos"));
}

// The set-based calculation against the rule written out customer by customer.
void TstRanking::setBasedEqualsPerCustomer() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // A fixed seed makes the random data, and so any failure, repeatable.
    QRandomGenerator rnd(20060701);
    const int customers = 40;
    struct Sale {
        int cli;
        QDate d;
        QVariant valor;
        double pontos;
    };
    QList<Sale> sales;
    for (int c = 1; c <= customers; ++c)
        customer(t, c, QString("C%1").arg(rnd.bounded(5))); // equal names too
    for (int i = 0; i < 300; ++i) {
        // Codes 41 to 45 have no Clientes row; the later row count of 40 shows their sales rank
        // nobody.
        const int cli = 1 + rnd.bounded(customers + 5); // some sales of unknown customers
        const QDate d = QDate(2006, 1, 1).addDays(rnd.bounded(365));
        // About one sale in twenty gets a NULL value. The reference below counts it in QTDE but
        // adds 0 to VENDAS.
        const QVariant valor = rnd.bounded(20) == 0 ? QVariant(QMetaType(QMetaType::Double))
                                                    : QVariant(rnd.bounded(100000) / 100.0);
        const double pontos = rnd.bounded(1000) / 100.0;
        sales << Sale{cli, d, valor, pontos};
        sale(t, cli, d, valor, pontos);
    }
    const QDate from(2006, 3, 1), to(2006, 9, 30);
    QString error;
    QVERIFY2(Ranking::calculateRanking(t.db(), Tipo::TicketMedio, from, to, {}, &error),
             qPrintable(error));
    QVERIFY2(Ranking::calculateRanking(t.db(), Tipo::Pontos, from, to, {}, &error),
             qPrintable(error));

    QSqlQuery q(t.db());
    // The join pairs each customer's average-ticket row with its points row.
    QVERIFY(
        q.exec("SELECT a.CODCLIENTE, a.VENDAS, a.QTDE, a.TM, a.POSICAO, b.PONTOS, b.POSICAO"
               " FROM TrabRankingTM a JOIN TrabRankingPontos b ON b.CODCLIENTE = a.CODCLIENTE"));
    QMap<int, double> tmAt, ptsAt; // position -> value
    int rows = 0;
    while (q.next()) {
        ++rows;
        const int c = q.value(0).toInt();
        // Recomputes the expected figures from the inserted sales, keeping only those of this
        // customer dated from `from` to `to` inclusive.
        double salesRows = 0, pontos = 0;
        int qtde = 0;
        for (const Sale &s : sales)
            if (s.cli == c && s.d >= from && s.d <= to) {
                salesRows += s.valor.isNull() ? 0 : s.valor.toDouble();
                pontos += s.pontos;
                ++qtde;
            }
        // QTDE and PONTOS must be NULL exactly when the customer had no sale in the period.
        QCOMPARE(q.value(2).isNull(), qtde == 0);
        QCOMPARE(q.value(5).isNull(), qtde == 0);
        if (qtde > 0) {
            QCOMPARE(q.value(2).toInt(), qtde);
            QVERIFY(qAbs(q.value(1).toDouble() - salesRows) < 1e-6);
            QVERIFY(qAbs(q.value(5).toDouble() - pontos) < 1e-6);
        }
        // The expected ticket is 0 when there were no sales, matching the stored TM.
        const double tm = qtde > 0 ? salesRows / qtde : 0;
        QVERIFY(qAbs(q.value(3).toDouble() - tm) < 1e-6);
        tmAt[q.value(4).toInt()] = tm;
        ptsAt[q.value(6).toInt()] = qtde > 0 ? pontos : -1e300; // empty below every number
    }
    // One row per known customer. Tickets stored under 40 distinct keys running from 1 to 40 mean
    // the positions are exactly 1 to 40 with no gaps or repeats.
    QCOMPARE(rows, customers);
    QCOMPARE(tmAt.size(), customers);
    QCOMPARE(tmAt.firstKey(), 1);
    QCOMPARE(tmAt.lastKey(), customers);
    QCOMPARE(ptsAt.size(), customers);
    // Values must never rise from one position to the next, within a small tolerance for rounding.
    for (int p = 2; p <= customers; ++p) {
        QVERIFY(tmAt[p - 1] >= tmAt[p] - 1e-9);
        QVERIFY(ptsAt[p - 1] >= ptsAt[p] - 1e-9);
    }
}

// A customer without a name ranks before the named ones it ties with; purchases without a
// card or of a card no customer holds rank nobody.
void TstRanking::emptyNamesAndPurchasesWithoutCustomer() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    customer(t, 1, "ANA");
    // Customer 2 has only a code, so its name is NULL.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE) VALUES (2)"));
    customer(t, 3, "BIA");
    sale(t, 1, QDate(2006, 7, 3), 10.0, 1);
    // A sale with a NULL value and 0 points: BIA gets QTDE 1 and VENDAS 0, not NULL.
    sale(t, 3, QDate(2006, 7, 3), QVariant(QMetaType(QMetaType::Double)), 0);
    // Code 9 has no customer, and the next insert has no CODCLI at all; neither sale may appear in
    // the results.
    sale(t, 9, QDate(2006, 7, 3), 100.0, 10);
    QVERIFY(t.exec("INSERT INTO Vendas (NUMVENDA, DATAVENDA, VALOR, PONTOS) VALUES (?, ?, ?, ?)",
                   {nextSale++, QDate(2006, 7, 3), 50.0, 5}));
    QString error;
    for (const Tipo tipo : {Tipo::TicketMedio, Tipo::Pontos})
        QVERIFY2(Ranking::calculateRanking(t.db(), tipo, {}, {}, {}, &error), qPrintable(error));
    // Customer 2 and BIA both have ticket 0, and the unnamed customer 2 takes the better position.
    QCOMPARE(table(t, Tipo::TicketMedio), QStringList({"1:10:1:10:1", "2:-:-:0:2", "3:0:1:0:3"}));
    // BIA's 0 points is a number and ranks above customer 2's NULL points.
    QCOMPARE(table(t, Tipo::Pontos), QStringList({"1:1:1", "3:0:2", "2:-:3"}));
}

// A database made before positions were 32-bit keeps its 16-bit Tab006b; the ranking
// works in its own table, so it numbers any number of customers and leaves Tab006b alone.
void TstRanking::oldSixteenBitTable() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // Replaces Tab006b with a version whose POSICAO is SMALLINT.
    QVERIFY(t.exec("DROP TABLE Tab006b"));
    QVERIFY(t.exec("CREATE TABLE Tab006b (CODCLIENTE INTEGER NOT NULL, PONTOS DOUBLE PRECISION,"
                   " POSICAO SMALLINT, CLIENTE VARCHAR(50), ENDERECO VARCHAR(50),"
                   " NUMERO VARCHAR(10), COMPLEMENTO VARCHAR(20), BAIRRO VARCHAR(30),"
                   " CIDADE VARCHAR(30), UF VARCHAR(2), CEP VARCHAR(9), EMAIL VARCHAR(60))"));
    // A row placed here lets the last check confirm that the calculation does not touch this
    // table.
    QVERIFY(t.exec("INSERT INTO Tab006b (CODCLIENTE, POSICAO) VALUES (1, 1)"));
    // Inserts 32768 customers, one more than the largest SMALLINT value of 32767.
    QVERIFY(t.exec("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 32768) DO BEGIN"
                   " INSERT INTO Clientes (CODCLIENTE) VALUES (:i); i = i + 1; END END"));
    QString error;
    QVERIFY2(Ranking::calculateRanking(t.db(), Tipo::Pontos, {}, {}, {}, &error),
             qPrintable(error));
    // The last position reaches 32768, beyond what a SMALLINT column can hold.
    QCOMPARE(t.scalar("SELECT MAX(POSICAO) FROM TrabRankingPontos").toInt(), 32768);
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Tab006b").toInt(), 1);
}

// Two workstations (two connections) calculate rankings of different periods: each
// prints what it calculated, whatever the other did in between.
void TstRanking::eachWorkstationItsOwnRanking() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    threeCustomers(t);
    QString error;
    // Opens a second connection named "other" with the same settings, standing for a second
    // workstation.
    QVERIFY2(Db::open("other", t.settings(), &error), qPrintable(error));
    // Fetches the connection just opened without trying to open it again.
    QSqlDatabase other = QSqlDatabase::database("other", false);
    QVERIFY2(Ranking::calculateRanking(t.db(), Tipo::TicketMedio, QDate(2006, 7, 1),
                                       QDate(2006, 7, 31), {}, &error),
             qPrintable(error));
    const QStringList mine = table(t, Tipo::TicketMedio);
    // The other connection calculates the whole base after this one calculated July.
    QVERIFY2(Ranking::calculateRanking(other, Tipo::TicketMedio, {}, {}, {}, &error),
             qPrintable(error));
    // This connection still reads its own July result, so each connection sees only its own
    // ranking rows.
    QCOMPARE(table(t, Tipo::TicketMedio), mine);
    QSqlQuery q(other);
    QVERIFY(q.exec("SELECT COUNT(*) FROM TrabRankingTM WHERE VENDAS IS NOT NULL") && q.next());
    QVERIFY(q.value(0).toInt() > 0);
    // The query is finished and the connection closed before the named connection is removed.
    q.finish();
    other.close();
    QSqlDatabase::removeDatabase("other");
}

// A ranking larger than one page: the grid shows its first rows at once and the rest as
// the user goes down, every position once and in order.
void TstRanking::gridPagesThroughEveryPosition() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // 530 customers, more than one page of the grid.
    const int n = 530;
    for (int i = 1; i <= n; ++i) {
        customer(t, i, QStringLiteral("CLIENTE %1").arg(i, 4, 10, QLatin1Char('0')));
        // Values cycle through 0 to 96, so many customers tie on ticket.
        sale(t, i, QDate(2006, 7, 3), double(i % 97), 1);
    }
    ScriptedPresenter p;
    RankingDialog w(t.db());
    // Hands sends real clicks and key presses to the window.
    Hands hands(&w);
    QVERIFY(hands.ready());
    hands.click(w.btCalcular);
    // The calculation must not have raised any message.
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
    QAbstractItemModel *m = w.GradeTM->model();
    // Fewer rows than customers right after calculating: the model fetches further rows only when
    // asked.
    QVERIFY(m->rowCount() > 0 && m->rowCount() < n);
    // Gives the grid focus so the key presses below reach it.
    hands.click(w.GradeTM);
    // Each Ctrl+End goes to the last row read, and the next page is read behind it.
    const auto atLastRow = [&] {
        return m->rowCount() == n && w.GradeTM->currentIndex().row() == n - 1;
    };
    // At most six presses are allowed to page through all 530 rows.
    for (int k = 0; k < 6 && !atLastRow(); ++k)
        hands.press(Qt::Key_End, Qt::ControlModifier);
    QVERIFY(atLastRow());
    // Column 0 must hold positions 1 to 530, each once and in order.
    for (int r = 0; r < n; ++r)
        QCOMPARE(m->index(r, 0).data().toInt(), r + 1);
    // The grid's names follow the positions of the table.
    QCOMPARE(m->index(0, 1).data().toString(), firstOf(w.rankingDatabase(Tipo::TicketMedio)));
}

// Creates the application object Qt Test needs and runs every private slot as a test.
QTEST_MAIN(TstRanking)
#include "tst_ranking.moc"
