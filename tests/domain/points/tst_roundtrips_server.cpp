#include "db/background.h"
#include "db/dataset.h"
#include "db/keptreads.h"
#include "delayproxy.h"
#include "domain/customers/customerlist.h"
#include "domain/points/purchaseentry.h"
#include "domain/points/purchaselists.h"
#include "hands.h"
#include "ownserver.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/customers/customersearchwindow.h"
#include "ui/points/quickentrydialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlField>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

// Over a wide-area link every exchange with the server costs a round trip: the counter's
// actions keep to a fixed number of them, counted through a proxy (never timed).
class TstRoundtripsServer : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void counterActions_data();
    void counterActions();
    void firstCustomerAfterOpening();
    void purchaseOfRemovedCustomer();
    void keptReadsGiveWhatQueriesGive();
    void otherWorkstationsChangesSeen();
    void serverRestarted();
    void typingNeverWaitsForTheServer();
    void laterSearchOpensWithItsCount();
    void closingWhileReading();
    void programEndsWhileReading();

  private:
    // A database with more customers than one window holds, through the proxy.
    bool openLargeList(const QString &connection, QString *error);
    void restartedUnder(QSqlDatabase db, OwnServer &server);
    std::unique_ptr<DelayProxy> m_proxy;
    Db::Settings m_direct; // the same database without the proxy
};

namespace {
const QString Far = QStringLiteral("far");

QSqlDatabase far() {
    return QSqlDatabase::database(Far, false);
}

PurchaseEntry::Purchase purchaseOf(int customer) {
    PurchaseEntry::Purchase p;
    p.codCliente = customer;
    p.codFunc = QStringLiteral("01");
    p.valor = 10;
    p.pontos = 10;
    p.when = QDateTime::currentDateTime();
    return p;
}
} // namespace

void TstRoundtripsServer::initTestCase() {
    QString error;
    m_direct = newServerDatabase("rt", &error);
    QVERIFY2(!m_direct.host.isEmpty(), qPrintable(error));
    // A link of 100 ms: what the client sends in one go counts once, however the sockets
    // cut it and however busy the machine is.
    m_proxy = std::make_unique<DelayProxy>(m_direct.host.section(u'/', 1).toInt(), 100);
    QVERIFY(m_proxy->ok());
    Db::Settings s = m_direct;
    s.host = m_proxy->host();
    QVERIFY2(Db::open(Far, s, &error), qPrintable(error));
    // Notes in the blobs: a lookup that read them would pay more exchanges.
    for (const char *sql : {
             "INSERT INTO Funcionarios (CODFUNC, FUNCIONARIO) VALUES ('01', 'LÚCIA')",
             "INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS, "
             "INFORMACOESADICIONAIS) VALUES (1, 'ANA', 0, 0, 'Prefere ser chamada de Aninha')",
             "INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS) VALUES "
             "(2, 'BRUNO', 5, 5)",
         })
        QVERIFY2(Db::exec(far(), QString::fromUtf8(sql), {}, error), qPrintable(error));
}

void TstRoundtripsServer::cleanupTestCase() {
    Db::KeptReads::release(Far);
    far().close();
    QSqlDatabase::removeDatabase(Far);
}

void TstRoundtripsServer::counterActions_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("most");
    // Reads run in the connection's kept transaction: an execution and a fetch each, a
    // single row in one exchange.
    QTest::newRow("card lookup") << "card" << 2;
    // The transaction's start, the procedure's run (prepared once), the commit.
    QTest::newRow("purchase confirmation") << "purchase" << 3;
    // The settings row and the attendants; the customers' names come on a connection of
    // their own once the window shows (tst_quickentrynames_server).
    QTest::newRow("open quick entry") << "quickentry" << 3;
    QTest::newRow("open the customer search") << "search" << 4;
    // The first match and the rows before and after it in one read: its execution and its
    // fetch.
    QTest::newRow("one search keystroke") << "keystroke" << 2;
}

void TstRoundtripsServer::counterActions() {
    QFETCH(QString, action);
    QFETCH(int, most);
    ScriptedPresenter boxes;
    const WorkstationSettings ws = WorkstationSettings::read();
    PurchaseEntry entry(far());
    CustomerList list(far());
    std::unique_ptr<CustomerSearchWindow> search;
    QString error;
    std::function<bool()> act;
    if (action == "card") {
        act = [&] {
            const auto c = entry.find(PurchaseEntry::Key::Card, QStringLiteral("1"), &error);
            return c && c->value("CLIENTE").toString() == "ANA";
        };
    } else if (action == "purchase") {
        act = [&] {
            double balance = -1;
            return entry.confirm(purchaseOf(1), &balance, &error) && balance > 5;
        };
    } else if (action == "quickentry") {
        act = [&] {
            QuickEntryDialog w(far(), ws);
            return w.ComboCli->count() == 1 && w.ComboAtend->count() == 1;
        };
    } else if (action == "search") {
        act = [&] {
            CustomerList customers(far());
            CustomerSearchWindow w(&customers);
            return customers.customers()->count() == 2;
        };
    } else {
        search = std::make_unique<CustomerSearchWindow>(&list);
        search->show();
        QVERIFY(QTest::qWaitForWindowExposed(search.get()));
        search->edProcNome->setFocus();
        act = [&] {
            search->edProcNome->clear();
            m_proxy->resetRequests();
            QTest::keyClick(search->edProcNome, 'b');
            // Read in the background: counted until the grid shows it.
            return QTest::qWaitFor([&] { return !list.customers()->seeking(); }) &&
                   list.customers()->value("CODCLIENTE").toInt() == 2;
        };
    }
    // What a connection learns once (column widths, statements) is learnt by a first run.
    QVERIFY2(act(), qPrintable(error));
    // The fewest of a few runs: a busy machine can make the proxy see one exchange as two,
    // while an exchange the code adds shows in every run.
    int requests = 0;
    for (int run = 0; run < 3; ++run) {
        m_proxy->resetRequests();
        QVERIFY2(act(), qPrintable(error));
        requests = run == 0 ? m_proxy->requests() : std::min(requests, m_proxy->requests());
    }
    qInfo("%s: %d requests", qPrintable(action), requests);
    QVERIFY2(requests <= most, qPrintable(QString::number(requests)));
    QVERIFY(boxes.shown.isEmpty());
}

void TstRoundtripsServer::firstCustomerAfterOpening() {
    // The first customer of the day: quick entry opened on a connection that has read
    // nothing yet serves the first card and the first purchase in as many exchanges as
    // counterActions allows every later one; a second window the same.
    QString error;
    Db::Settings s = m_direct;
    s.host = m_proxy->host();
    const QString name = QStringLiteral("fresh");
    QVERIFY2(Db::open(name, s, &error), qPrintable(error));
    QSqlDatabase fresh = QSqlDatabase::database(name, false);
    const WorkstationSettings ws = WorkstationSettings::read();
    for (int window = 0; window < 2; ++window) {
        ScriptedPresenter boxes;
        m_proxy->resetRequests();
        QuickEntryDialog w(fresh, ws);
        Hands hands(&w);
        QVERIFY(hands.ready());
        // The names come on the background reader, through the same link.
        QTRY_VERIFY_WITH_TIMEOUT(w.ComboCli->count() > 2, 30000);
        QTest::qWait(300);
        const int opening = m_proxy->requests();
        QCOMPARE(hands.focusName(), QStringLiteral("edCartao"));
        m_proxy->resetRequests();
        hands.type("1");
        hands.tab();
        const int lookup = m_proxy->requests();
        QVERIFY(w.cliente());
        QCOMPARE(w.cliente()->value("CLIENTE").toString(), QStringLiteral("ANA"));
        // The attendant's list opened by the lookup: its first entry, then the value.
        QVERIFY(QApplication::activePopupWidget());
        hands.press(Qt::Key_Down);
        hands.enter();
        QCOMPARE(w.ComboAtend->currentText(), QStringLiteral("LÚCIA"));
        hands.enter();
        QCOMPARE(hands.focusName(), QStringLiteral("dbValor"));
        hands.type("10");
        boxes.yes();
        m_proxy->resetRequests();
        hands.press(Qt::Key_F12);
        const int purchase = m_proxy->requests();
        QCOMPARE(boxes.lastText(), QStringLiteral("Confirma a inclusão dos pontos?"));
        qInfo("window %d: opening %d, first card lookup %d, first purchase %d requests", window + 1,
              opening, lookup, purchase);
        QVERIFY2(lookup <= 2, qPrintable(QString::number(lookup)));
        QVERIFY2(purchase <= 3, qPrintable(QString::number(purchase)));
    }
    Db::close(name);
}

void TstRoundtripsServer::purchaseOfRemovedCustomer() {
    // A customer removed meanwhile: nothing is written.
    PurchaseEntry entry(far());
    QString error;
    double balance = 0;
    QSqlQuery q(far());
    QVERIFY(q.exec("SELECT COUNT(*) FROM Vendas") && q.next());
    const int before = q.value(0).toInt();
    q.finish();
    QVERIFY(!entry.confirm(purchaseOf(99), &balance, &error));
    QCOMPARE(error, QString("O cliente 99 não existe mais."));
    QVERIFY(q.exec("SELECT COUNT(*) FROM Vendas") && q.next());
    QCOMPARE(q.value(0).toInt(), before);
}

void TstRoundtripsServer::keptReadsGiveWhatQueriesGive() {
    // Every kind of column, as the program's own query gives it.
    QString error;
    QVERIFY2(Db::exec(far(),
                      "UPDATE Clientes SET CARTAOADICIONAL = 'AD-1', CPF = '111.444.777-35', "
                      "DATACADASTRO = '2024-02-29', PONTOS = 12.5, CIDADE = 'SÃO JOÃO' "
                      "WHERE CODCLIENTE = 1",
                      {}, error),
             qPrintable(error));
    const QString sql = "SELECT c.*, CAST('A' AS CHAR(3)) AS FIXO, CAST(2.75 AS NUMERIC(9,2)) AS "
                        "DINHEIRO, CAST('2024-03-01 10:20:30' AS TIMESTAMP) AS MOMENTO, CAST("
                        "'10:20:30' AS TIME) AS HORA, CAST(7 AS SMALLINT) AS PEQUENO, "
                        "CAST(8 AS BIGINT) AS GRANDE FROM Clientes c WHERE c.CODCLIENTE = ?";
    QSqlQuery q(far());
    QVERIFY(q.prepare(sql));
    q.addBindValue(1);
    QVERIFY(q.exec() && q.next());
    const QSqlRecord expected = q.record();
    q.finish();
    QVector<QSqlRecord> rows;
    QVERIFY2(Db::KeptReads::select(far(), sql, {1}, &rows, &error), qPrintable(error));
    QCOMPARE(rows.size(), 1);
    const QSqlRecord &got = rows.first();
    QCOMPARE(got.count(), expected.count());
    for (int i = 0; i < expected.count(); ++i) {
        const QString name = expected.fieldName(i);
        QCOMPARE(got.fieldName(i), name);
        QVERIFY2(got.value(i) == expected.value(i),
                 qPrintable(name + ": " + got.value(i).toString() + " " + got.value(i).typeName() +
                            " / " + expected.value(i).toString() + " " +
                            expected.value(i).typeName()));
        QCOMPARE(got.field(i).metaType(), expected.field(i).metaType());
        QVERIFY2(got.value(i).isNull() == expected.value(i).isNull(), qPrintable(name));
    }
    // Parameters of each kind reach the server as their values.
    bool found = false;
    QSqlRecord r;
    QVERIFY2(Db::KeptReads::row(far(),
                                "SELECT COUNT(*) FROM Clientes WHERE CIDADE = ? AND "
                                "DATACADASTRO = ? AND PONTOS = ? AND CODCLIENTE = ?",
                                {QString("SÃO JOÃO"), QDate(2024, 2, 29), 12.5, qlonglong(1)}, &r,
                                &found, &error),
             qPrintable(error));
    QVERIFY(found);
    QCOMPARE(r.value(0).toInt(), 1);
    QVERIFY2(Db::KeptReads::row(far(), "SELECT CLIENTE FROM Clientes WHERE CODCLIENTE = ?", {77},
                                &r, &found, &error),
             qPrintable(error));
    QVERIFY(!found);
    // A refused statement says why, and the next read works.
    QVERIFY(!Db::KeptReads::select(far(), "SELECT NADA FROM Clientes", {}, &rows, &error));
    QVERIFY2(error.contains("NADA"), qPrintable(error));
    QVERIFY2(Db::KeptReads::select(far(), "SELECT CODCLIENTE FROM Clientes", {}, &rows, &error),
             qPrintable(error));
    QCOMPARE(rows.size(), 2);
}

void TstRoundtripsServer::otherWorkstationsChangesSeen() {
    // Another workstation commits while this one's kept transaction stays open: the next
    // lookup sees the change.
    QString error;
    QVERIFY2(Db::open("other", m_direct, &error), qPrintable(error));
    {
        QSqlDatabase other = QSqlDatabase::database("other", false);
        PurchaseEntry here(far()), there(other);
        QVERIFY(here.find(PurchaseEntry::Key::Card, "2", &error));
        QVERIFY2(Db::transaction(
                     other,
                     [&](QString &err) {
                         return Db::exec(other,
                                         "UPDATE Clientes SET CLIENTE = 'BRUNA', PONTOS = 77 "
                                         "WHERE CODCLIENTE = 2",
                                         {}, err) &&
                                Db::exec(other,
                                         "INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES "
                                         "(3, 'CAIO')",
                                         {}, err);
                     },
                     &error),
                 qPrintable(error));
        const auto c = here.find(PurchaseEntry::Key::Card, "2", &error);
        QVERIFY2(c, qPrintable(error));
        QCOMPARE(c->value("CLIENTE").toString(), QString("BRUNA"));
        QCOMPARE(c->value("PONTOS").toDouble(), 77.0);
        QVERIFY(here.find(PurchaseEntry::Key::Name, "CAIO", &error));
        QStringList names;
        QList<Choice> attendants;
        QVERIFY(PurchaseEntry::customerNames(far(), &names, false, &error));
        QVERIFY(PurchaseLists::attendants(far(), &attendants, &error));
        QCOMPARE(names, QStringList({"ANA", "BRUNA", "CAIO"}));
        QCOMPARE(attendants.size(), 1);
        QCOMPARE(attendants.first().text, QString("LÚCIA"));
        QCOMPARE(attendants.first().code.toString(), QString("01"));
        // And the other way round: a lookup there, a purchase here.
        QVERIFY(there.find(PurchaseEntry::Key::Card, "3", &error));
        double balance = 0;
        QVERIFY2(here.confirm(purchaseOf(3), &balance, &error), qPrintable(error));
        const auto c3 = there.find(PurchaseEntry::Key::Card, "3", &error);
        QVERIFY(c3);
        QCOMPARE(c3->value("PONTOS").toDouble(), balance);
        QVERIFY2(Db::exec(other, "DELETE FROM Vendas WHERE CODCLI = 3", {}, error) &&
                     Db::exec(other, "DELETE FROM Clientes WHERE CODCLIENTE = 3", {}, error),
                 qPrintable(error));
        QVERIFY(!here.find(PurchaseEntry::Key::Card, "3", &error));
        QVERIFY(error.isEmpty());
    }
    // A connection closed with its transaction kept could not detach; opened again, or
    // released, it leaves no attachment behind.
    QSqlDatabase::database("other", false).close();
    QVERIFY2(Db::open("other", m_direct, &error), qPrintable(error));
    QVERIFY(PurchaseEntry(QSqlDatabase::database("other", false))
                .find(PurchaseEntry::Key::Card, "2", &error));
    QSqlDatabase::database("other", false).close();
    Db::KeptReads::release("other");
    QSqlDatabase::removeDatabase("other");
    // Nor does this one's background reader, once stopped as a closing connection stops it.
    Db::stopBackgroundReader(Far);
    QSqlQuery q(far());
    QVERIFY(q.exec("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 AND "
                   "MON$REMOTE_PROTOCOL IS NOT NULL AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION") &&
            q.next());
    QCOMPARE(q.value(0).toInt(), 0);
}

void TstRoundtripsServer::serverRestarted() {
    // A server of this test's own: restarting the shared one would cut other tests.
    OwnServer server;
    QVERIFY2(server.ok(), "the private Firebird server did not start");
    QString error;
    QVERIFY2(server.openNew("kept.fdb", "ws", &error), qPrintable(error));
    restartedUnder(QSqlDatabase::database("ws", false), server);
    Db::KeptReads::release("ws");
    QSqlDatabase::database("ws", false).close();
    QSqlDatabase::removeDatabase("ws");
}

void TstRoundtripsServer::restartedUnder(QSqlDatabase db, OwnServer &server) {
    QString error;
    QVERIFY(
        Db::exec(db, "INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (1, 'ANA')", {}, error));
    PurchaseEntry entry(db);
    QVERIFY(entry.find(PurchaseEntry::Key::Card, "1", &error));

    QVERIFY2(server.restart(), "the private Firebird server did not come back");
    QVERIFY(!entry.find(PurchaseEntry::Key::Card, "1", &error));
    QCOMPARE(error, Db::ConnectionLostMessage);
    QVERIFY(Db::Session::of(db).lost());
    // The next lookup connects again, with a transaction and statements of the new
    // attachment, and sees what was committed meanwhile.
    QVERIFY(Db::Session::of(db).reconnect());
    QVERIFY(
        Db::exec(db, "UPDATE Clientes SET CLIENTE = 'ANA MARIA' WHERE CODCLIENTE = 1", {}, error));
    error.clear();
    const auto c = entry.find(PurchaseEntry::Key::Card, "1", &error);
    QVERIFY2(c, qPrintable(error));
    QCOMPARE(c->value("CLIENTE").toString(), QString("ANA MARIA"));
}

void TstRoundtripsServer::typingNeverWaitsForTheServer() {
    // Each longer prefix finds another customer: an answer shown for an earlier text would
    // move the grid.
    QString error;
    for (const char *sql : {"INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (10, 'CAMILA')",
                            "INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (11, 'CARLA')",
                            "INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (12, 'CARLOS')"})
        QVERIFY2(Db::exec(far(), QString::fromUtf8(sql), {}, error), qPrintable(error));
    {
        ScriptedPresenter boxes;
        CustomerList list(far());
        CustomerSearchWindow w(&list);
        Hands hands(&w);
        QVERIFY(hands.ready());
        hands.click(w.edProcNome);
        // As after the first search of a run: the reader attached.
        hands.type("C");
        QTRY_VERIFY(!list.customers()->seeking());
        QCOMPARE(list.customers()->text("CLIENTE"), QStringLiteral("CAMILA"));
        hands.press(Qt::Key_Backspace);
        QStringList shown;
        connect(list.customers(), &DataSet::currentChanged, &w,
                [&] { shown << list.customers()->text("CLIENTE"); });
        m_proxy->setRoundTrip(2000);
        hands.type("CARLO");
        // Every key landed before the server answered any.
        QCOMPARE(w.edProcNome->text(), QStringLiteral("CARLO"));
        QVERIFY(list.customers()->seeking());
        QVERIFY(shown.isEmpty());
        m_proxy->setRoundTrip(100);
        QTRY_VERIFY_WITH_TIMEOUT(!list.customers()->seeking(), 30000);
        QCOMPARE(shown, QStringList{QStringLiteral("CARLOS")});
        const QModelIndex at = w.dbGridCli->currentIndex();
        QCOMPARE(w.dbGridCli->model()->index(at.row(), 2).data().toString(),
                 QStringLiteral("CARLOS"));
        QVERIFY(boxes.shown.isEmpty());
    }
    QVERIFY2(Db::exec(far(), "DELETE FROM Clientes WHERE CODCLIENTE >= 10", {}, error),
             qPrintable(error));
}

bool TstRoundtripsServer::openLargeList(const QString &connection, QString *error) {
    static Db::Settings large;
    if (large.host.isEmpty()) {
        large = newServerDatabase("rtlarge", error);
        if (large.host.isEmpty() || !Db::withConnection(large, error, [error](QSqlDatabase db) {
                return Db::exec(db,
                                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 250) "
                                "DO BEGIN INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (:I, "
                                "'NOME ' || :I); I = I + 1; END END",
                                {}, *error);
            }))
            return false;
    }
    Db::Settings s = large;
    s.host = m_proxy->host();
    return Db::open(connection, s, error);
}

void TstRoundtripsServer::laterSearchOpensWithItsCount() {
    // The count of a list larger than one window is read by the connection's background
    // reader: only the first search of a run pays for attaching it.
    QString error;
    QVERIFY2(openLargeList("large", &error), qPrintable(error));
    const auto open = [] {
        CustomerList customers(QSqlDatabase::database("large", false));
        CustomerSearchWindow w(&customers);
        // The window shows before its count.
        if (!w.edCliCad->text().isEmpty())
            return false;
        return QTest::qWaitFor([&] { return !w.edCliCad->text().isEmpty(); }, 30000) &&
               w.edCliCad->text() == QStringLiteral("250");
    };
    m_proxy->resetRequests();
    QVERIFY(open());
    const int first = m_proxy->requests();
    int later = 0;
    for (int run = 0; run < 3; ++run) {
        m_proxy->resetRequests();
        QVERIFY(open());
        later = run == 0 ? m_proxy->requests() : std::min(later, m_proxy->requests());
    }
    qInfo("open the customer search with its count: %d requests the first time, %d later", first,
          later);
    QVERIFY2(later <= 4, qPrintable(QString::number(later)));
    Db::close("large");
}

void TstRoundtripsServer::closingWhileReading() {
    // On a slow link the window closes, then its list, then the connection, while the
    // reader still waits for the count and a name: nothing comes back to them, and the
    // connection's close ends the reader without waiting for the server.
    QString error;
    QVERIFY2(openLargeList("closing", &error), qPrintable(error));
    {
        ScriptedPresenter boxes;
        CustomerList list(QSqlDatabase::database("closing", false));
        m_proxy->setRoundTrip(1500);
        {
            CustomerSearchWindow w(&list);
            QTest::keyClicks(w.edProcNome, "NOME 2");
            QVERIFY(list.customers()->seeking());
        }
        QVERIFY(list.customers()->seeking());
    }
    Db::close("closing");
    m_proxy->setRoundTrip(100);
    QTest::qWait(200);
    // Another connection's reader is untouched.
    QVERIFY2(openLargeList("large", &error), qPrintable(error));
    CustomerList list(QSqlDatabase::database("large", false));
    CustomerSearchWindow w(&list);
    QTest::keyClicks(w.edProcNome, "NOME 2");
    QTRY_VERIFY_WITH_TIMEOUT(!list.customers()->seeking(), 30000);
    QCOMPARE(list.customers()->text("CLIENTE"), QStringLiteral("NOME 2"));
    QTRY_COMPARE_WITH_TIMEOUT(w.edCliCad->text(), QStringLiteral("250"), 30000);
}

void TstRoundtripsServer::programEndsWhileReading() {
    // Left running on a slow link as the program ends: the end of the process stops the
    // reader (a hang or a crash there fails this test's run).
    CustomerList list(QSqlDatabase::database("large", false));
    CustomerSearchWindow w(&list);
    m_proxy->setRoundTrip(1000);
    QTest::keyClicks(w.edProcNome, "NOME 3");
    QVERIFY(list.customers()->seeking());
}

QTEST_MAIN(TstRoundtripsServer)
#include "tst_roundtrips_server.moc"
