/*
 * Pages through 450 customers in the customer search window, against a private Firebird server
 * that is restarted midway. The list holds CustomerList::WindowRows rows at a time, and arrowing
 * past the last held row reads more. That read meets the lost connection once; the next key
 * reconnects and paging goes on. Hands presses real keys and clicks on the window.
 */
#include "db/dataset.h"
#include "domain/customers/customerlist.h"
#include "hands.h"
#include "ownserver.h"
#include "scriptedpresenter.h"
#include "ui/customers/customersearchwindow.h"

#include <QTableView>
#include <QTest>

// "Procurar clientes" paging through the customers while the server restarts.
class TstCustomerGridServer : public QObject {
    Q_OBJECT
  private slots:
    void lostConnectionWhilePaging();
};

// The read past the rows held fails once, with the program's lost-connection message;
// the next key reads again and the grid goes on.
void TstCustomerGridServer::lostConnectionWhilePaging() {
    OwnServer server;
    QVERIFY2(server.ok(), "the private Firebird server did not start");
    QString error;
    QVERIFY2(server.openNew("grid.fdb", "grid", &error), qPrintable(error));
    QSqlDatabase db = QSqlDatabase::database("grid", false);
    // A single EXECUTE BLOCK inserts customers 1 to 450 named NOME 001 to NOME 450, with LPAD
    // zero-padding the number.
    QVERIFY2(Db::exec(db,
                      "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 450) DO BEGIN "
                      "INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (:i, 'NOME ' || "
                      "LPAD(:i, 3, '0')); i = i + 1; END END",
                      {}, error),
             qPrintable(error));

    ScriptedPresenter boxes;
    {
        // The list and the window live in this block so they are gone before db.close().
        CustomerList list(db);
        CustomerSearchWindow w(&list);
        w.resize(900, 500);
        Hands hands(&w);
        QVERIFY(hands.ready());
        DataSet *customers = list.customers();
        QCOMPARE(customers->count(), CustomerList::WindowRows);
        hands.click(w.dbGridCli);
        QCOMPARE(hands.focusName(), QString("dbGridCli"));
        // Walks down to the last held row without reading past it.
        while (customers->currentIndex() < customers->count() - 1)
            hands.press(Qt::Key_Down);
        const int lastHeld = customers->value("CODCLIENTE").toInt();
        QVERIFY(boxes.shown.isEmpty());

        QVERIFY2(server.restart(), "the private Firebird server did not come back");
        hands.press(Qt::Key_Down);
        QCOMPARE(boxes.texts(), QStringList{Db::ConnectionLostMessage});
        QCOMPARE(boxes.shown.first().icon, MessageBoxRequest::Error);
        // The failed read leaves the cursor on the last held row, with an error-icon box showing
        // the lost-connection message.
        QCOMPARE(customers->value("CODCLIENTE").toInt(), lastHeld);

        // The next key connects again and reads on.
        hands.press(Qt::Key_Down);
        QCOMPARE(customers->value("CODCLIENTE").toInt(), lastHeld + 1);
        hands.press(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(customers->value("CODCLIENTE").toInt(), 450);
        QCOMPARE(boxes.shown.size(), 1);
        // The grid's current row still follows the dataset cursor after the extra reads.
        QCOMPARE(w.dbGridCli->currentIndex().row(), customers->currentIndex());
    }
    db.close();
}

QTEST_MAIN(TstCustomerGridServer)
#include "tst_customergrid_server.moc"
