/*
 * Tests CustomerSearchWindow over a CustomerList. Each search box moves the list's current row and
 * leaves the list ordered by the column it searched. Name and address seek as they are typed, with
 * seeking() true until the seek ends. The list holds only CustomerList::WindowRows rows at a time
 * and has to read past them as the keys page on. seed gives four customers whose codes are
 * inserted out of order, with null phones and CPFs and quote and percent characters. seedMany adds
 * 450 more. ordered, order and windowIsSliceOf compare what the list holds with the database's own
 * order. Records plays the navigator's part by opening one record window when the search asks for
 * one.
 */
#include "db/dataset.h"
#include "domain/customers/customerlist.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/customers/customerrecordwindow.h"
#include "ui/customers/customersearchwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

// "Procurar clientes": each search finds the right customer and orders the list.
class TstCustomerSearchWindow : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void searchByField_data();
    void searchByField();
    void nameLetterByLetter();
    void telephoneOnThirdColumn();
    void emptyCpfShownEmpty();
    void enterSearchesAndNotFoundKeepsRow();
    void literalCharacters();
    void countFixedAndNewSearch();
    void searchesSeeWrittenChanges();
    void closingClosesRecordFirst();
    void pagingPastTheRowsHeld_data();
    void pagingPastTheRowsHeld();
    void changedElsewhereShownWhenReadAgain();
    void insertedAndDeletedKeepTheCurrentRow();

  private:
    void seed();
    void seedMany();
    QList<int> order(const QString &column);
    bool windowIsSliceOf(const QList<int> &order, const CustomerSearchWindow &w, const DataSet *d);
    std::unique_ptr<TestDb> m_db;
};

// Each slot starts from the four rows of seed(). Slots that need paging add seedMany() themselves.
void TstCustomerSearchWindow::init() {
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    seed();
}

void TstCustomerSearchWindow::cleanup() {
    m_db.reset();
}

void TstCustomerSearchWindow::seed() {
    // A null pointer becomes a null QVariant, so the column is stored as NULL and not as an empty
    // string.
    struct Row {
        int code;
        const char *card, *name, *cpf, *res, *com, *cel, *street, *status;
    };
    // Codes go in as 30, 10, 20, 40, so insertion order is not code order. BLOQUEADO gets four
    // different letters. The apostrophe and "100%" serve literalCharacters.
    const Row rows[] = {
        {30, "C300", "MARIA DA SILVA", "111.444.777-35", "3333-0001", nullptr, nullptr,
         "RUA DAS FLORES", "F"},
        {10, "A100", "MARCOS PEREIRA", "529.982.247-25", nullptr, "3333-0002", nullptr,
         "AVENIDA BRASIL", "S"},
        {20, "B200", "MARTA SOUZA", nullptr, nullptr, nullptr, "99999-0003", "RUA 100% LIVRE", "T"},
        {40, "A150", "JOAO D'AVILA", nullptr, "3333-0004", nullptr, nullptr, "PRACA DA SE", "N"},
    };
    for (const Row &r : rows)
        QVERIFY(
            m_db->exec("INSERT INTO Clientes (CODCLIENTE, CARTAOADICIONAL, CLIENTE, CPF, "
                       "TELRES, TELCOM, TELCELULAR, ENDERECO, BLOQUEADO) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {r.code, r.card, r.name, r.cpf ? QVariant(r.cpf) : QVariant(),
                        r.res ? QVariant(r.res) : QVariant(), r.com ? QVariant(r.com) : QVariant(),
                        r.cel ? QVariant(r.cel) : QVariant(), r.street, r.status}));
}

// What the program's navigator does on the search window's request: one record window
// on the list, a window of its own here, closed before the search closes.
struct Records {
    // Each request records its add flag, but a second window is opened only after the first is
    // gone: while one is open, a request just updates adding. WA_DeleteOnClose destroys the window
    // on close, which clears the QPointer. addDependent lets the search close it first.
    Records(CustomerSearchWindow *search, CustomerList *list) {
        QObject::connect(
            search, &CustomerSearchWindow::recordRequested, search, [this, search, list](bool add) {
                adding = add;
                if (open)
                    return;
                open = new CustomerRecordWindow(list, add);
                open->setAttribute(Qt::WA_DeleteOnClose);
                open->show();
                search->addDependent(open);
                QObject::connect(open, &CustomerRecordWindow::closed, search, [search] {
                    // FormActivate is queued with a zero timer, so it runs once the record's
                    // closing has finished and control is back in the event loop.
                    QTimer::singleShot(0, search, [search] { search->FormActivate(); });
                });
            });
    }
    QPointer<CustomerRecordWindow> open;
    bool adding = false;
};

// The rows must be non-decreasing with the nulls first: a non-null followed by a null fails. For
// example, [null, "A", "B"] passes and ["A", null] fails. Two nulls, or a null followed by a
// value, are never compared.
static bool ordered(DataSet *d, const QString &column) {
    for (int i = 1; i < d->count(); ++i) {
        const QVariant a = d->valueAt(i - 1, column), b = d->valueAt(i, column);
        if (!a.isNull() && !b.isNull() && QVariant::compare(a, b) == QPartialOrdering::Greater)
            return false;
        if (!a.isNull() && b.isNull())
            return false;
    }
    return true;
}

// Column "found" is 0 when the search must fail and leave the row on 30. "column" is the order the
// list must be left in. "A1" finds 10 (A100) before 40 (A150) because the list is in card order,
// and "a1" finds nothing. The CPF is typed as digits against punctuated stored values. One phone
// box searches home, work and cell: the list is ordered by the column that held the number, and by
// TELCELULAR, the third, when no column holds it.
void TstCustomerSearchWindow::searchByField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found"); // 0: not found
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("message");
    QTest::newRow("card") << "edProcCod"
                          << "20" << 20 << "CODCLIENTE"
                          << "";
    QTest::newRow("card missing") << "edProcCod"
                                  << "21" << 0 << "CODCLIENTE"
                                  << "Este Cartão não está cadastrado !";
    QTest::newRow("additional card prefix") << "edProcCartao"
                                            << "A1" << 10 << "CARTAOADICIONAL"
                                            << "";
    QTest::newRow("additional card exact") << "edProcCartao"
                                           << "A150" << 40 << "CARTAOADICIONAL"
                                           << "";
    QTest::newRow("additional card is case-sensitive") << "edProcCartao"
                                                       << "a1" << 0 << "CARTAOADICIONAL"
                                                       << "Este Cartão não está cadastrado !";
    QTest::newRow("cpf") << "edCPF"
                         << "52998224725" << 10 << "CPF"
                         << "";
    QTest::newRow("cpf missing") << "edCPF"
                                 << "52998224724" << 0 << "CPF"
                                 << "Este CPF não está cadastrado !";
    QTest::newRow("telephone home") << "edProcTel"
                                    << "3333-0004" << 40 << "TELRES"
                                    << "";
    QTest::newRow("telephone work") << "edProcTel"
                                    << "3333-0002" << 10 << "TELCOM"
                                    << "";
    QTest::newRow("telephone missing") << "edProcTel"
                                       << "3333-9999" << 0 << "TELCELULAR"
                                       << "Este telefone não está cadastrado !";
}

// runSearch is called directly and returns whether the customer was found. Locating 30 first lets
// a failed search prove that the row did not move.
void TstCustomerSearchWindow::searchByField() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, found);
    QFETCH(QString, column);
    QFETCH(QString, message);
    ScriptedPresenter boxes;
    CustomerList list(m_db->db());
    CustomerSearchWindow w(&list);
    auto *edit = w.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    list.customers()->locate("CODCLIENTE", 30);
    edit->setText(typed);
    QCOMPARE(w.runSearch(edit), found != 0);
    QVERIFY(ordered(list.customers(), column));
    QCOMPARE(list.customers()->value("CODCLIENTE").toInt(), found ? found : 30);
    QCOMPARE(boxes.lastText(), message);
    // After a failed search the focus returns to the box, so the user can correct it.
    if (!message.isEmpty())
        QCOMPARE(w.focusWidget(), edit);
}

// The typed 'm' shows as "M". "M" matches MARCOS, MARIA and MARTA, and the list in name order puts
// MARCOS first. "MART" narrows to MARTA. "MARTX" matches nobody and shows no message. QTRY waits
// each time because seeking runs after the keystroke.
void TstCustomerSearchWindow::nameLetterByLetter() {
    ScriptedPresenter boxes;
    CustomerList list(m_db->db());
    CustomerSearchWindow w(&list);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.edProcNome->setFocus();
    QTest::keyClick(w.edProcNome, 'm');
    QCOMPARE(w.edProcNome->text(), QStringLiteral("M"));
    QTRY_VERIFY(!list.customers()->seeking());
    QCOMPARE(list.customers()->text("CLIENTE"), QStringLiteral("MARCOS PEREIRA"));
    QVERIFY(ordered(list.customers(), "CLIENTE"));
    QTest::keyClicks(w.edProcNome, "art");
    QTRY_VERIFY(!list.customers()->seeking());
    QCOMPARE(list.customers()->text("CLIENTE"), QStringLiteral("MARTA SOUZA"));
    // A letter that matches nobody leaves the current customer where it was.
    QTest::keyClick(w.edProcNome, 'x');
    QTRY_VERIFY(!list.customers()->seeking());
    QCOMPARE(list.customers()->text("CLIENTE"), QStringLiteral("MARTA SOUZA"));
    QVERIFY(boxes.shown.isEmpty());
    // "RUA D" matches only RUA DAS FLORES, customer 30, and the list is then in address order.
    w.edProcEnd->setText("RUA D");
    QTRY_VERIFY(!list.customers()->seeking());
    QCOMPARE(list.customers()->value("CODCLIENTE").toInt(), 30);
    QVERIFY(ordered(list.customers(), "ENDERECO"));
}

// The number is found only in TELCELULAR. The card search afterwards puts the list back in code
// order, so after 20 comes 30.
void TstCustomerSearchWindow::telephoneOnThirdColumn() {
    ScriptedPresenter boxes;
    CustomerList list(m_db->db());
    CustomerSearchWindow w(&list);
    w.edProcTel->setText("99999-0003");
    QVERIFY(w.runSearch(w.edProcTel));
    QCOMPARE(list.customers()->value("CODCLIENTE").toInt(), 20);
    QVERIFY(ordered(list.customers(), "TELCELULAR"));
    // After a search by card the list is in card order: the next row is the next card.
    w.edProcCod->setText("20");
    QVERIFY(w.runSearch(w.edProcCod));
    list.customers()->next();
    QCOMPARE(list.customers()->value("CODCLIENTE").toInt(), 30);
}

// Grid column 0 holds the code and column 3 the CPF. Rows 30 and 50 are read in the grid's order,
// where 30 comes first. The stored mask of spaces and punctuation for 50 must show as an empty
// cell.
void TstCustomerSearchWindow::emptyCpfShownEmpty() {
    // The record's box saves an empty CPF with its punctuation.
    QVERIFY(m_db->exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, CPF) VALUES (50, 'ZECA', ?)",
                       {QStringLiteral("   .   .   -  ")}));
    ScriptedPresenter boxes;
    CustomerList list(m_db->db());
    CustomerSearchWindow w(&list);
    QAbstractItemModel *grid = w.dbGridCli->model();
    QStringList cpfs;
    for (int row = 0; row < grid->rowCount(); ++row)
        if (grid->index(row, 0).data().toString() == "50" ||
            grid->index(row, 0).data().toString() == "30")
            cpfs << grid->index(row, 3).data().toString();
    QCOMPARE(cpfs, QStringList({"111.444.777-35", ""}));
    QCOMPARE(grid->headerData(3, Qt::Horizontal).toString(), QStringLiteral("CPF"));
}

// The window is shown and activated, because the keys depend on the focus. Return searches, moves
// the focus to the grid and selects the grid row that matches the list's current row.
void TstCustomerSearchWindow::enterSearchesAndNotFoundKeepsRow() {
    ScriptedPresenter boxes;
    CustomerList list(m_db->db());
    CustomerSearchWindow w(&list);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.edProcCod->setFocus();
    QTest::keyClicks(w.edProcCod, "40");
    QTest::keyClick(w.edProcCod, Qt::Key_Return);
    QTRY_COMPARE(list.customers()->value("CODCLIENTE").toInt(), 40);
    QCOMPARE(QApplication::focusWidget(), w.dbGridCli);
    QCOMPARE(w.dbGridCli->currentIndex().row(), list.customers()->currentIndex());
    // Down arrow cycles through the six fields; the CPF left untouched searches nothing.
    w.edProcEnd->setFocus();
    QTest::keyClick(w.edProcEnd, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), w.edProcCod);
    QTest::keyClick(w.edProcCod, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), w.edProcEnd);
    w.edCPF->setFocus();
    QTest::keyClick(w.edCPF, Qt::Key_Down);
    QTest::qWait(20);
    QVERIFY(boxes.shown.isEmpty());
    // "0000" matches no phone. The message appears, the row stays on 40 and the focus returns to
    // the phone box.
    QTest::keyClicks(w.edProcTel, "0000");
    QTest::keyClick(w.edProcTel, Qt::Key_Return);
    QTRY_COMPARE(boxes.lastText(), QStringLiteral("Este telefone não está cadastrado !"));
    QCOMPARE(list.customers()->value("CODCLIENTE").toInt(), 40);
    QTRY_COMPARE(QApplication::focusWidget(), w.edProcTel);
}

// The apostrophe and the percent sign are matched literally: "RUA 100%" finds 20, and "RUA %"
// matches nobody because % is not a wildcard here, so the row stays on 20.
void TstCustomerSearchWindow::literalCharacters() {
    ScriptedPresenter boxes;
    CustomerList list(m_db->db());
    CustomerSearchWindow w(&list);
    w.edProcNome->setText("JOAO D'");
    QTRY_COMPARE(list.customers()->value("CODCLIENTE").toInt(), 40);
    w.edProcEnd->setText("RUA 100%");
    QTRY_COMPARE(list.customers()->value("CODCLIENTE").toInt(), 20);
    w.edProcEnd->setText("RUA %");
    QTRY_VERIFY(!list.customers()->seeking());
    QCOMPARE(list.customers()->value("CODCLIENTE").toInt(), 20); // no match: row stays
}

// edCliCad is the count taken when the window opened, so a row posted afterwards leaves it at 4.
// btNovaProcuraClick empties every box, puts the CPF box back to its blank mask and keeps the
// current row.
void TstCustomerSearchWindow::countFixedAndNewSearch() {
    ScriptedPresenter boxes;
    CustomerList list(m_db->db());
    CustomerSearchWindow w(&list);
    QCOMPARE(w.edCliCad->text(), QStringLiteral("4"));
    list.customers()->append();
    list.customers()->setValue("CLIENTE", "NOVO");
    QVERIFY(list.customers()->post());
    QCOMPARE(w.edCliCad->text(), QStringLiteral("4"));
    w.edProcNome->setText("MAR");
    QTRY_VERIFY(!list.customers()->seeking());
    w.edCPF->setText("111");
    const int row = list.customers()->currentIndex();
    w.btNovaProcuraClick();
    for (QLineEdit *e : {w.edProcCod, w.edProcCartao, w.edProcTel, w.edProcNome, w.edProcEnd})
        QVERIFY(e->text().isEmpty());
    QCOMPARE(w.edCPF->displayText(), QStringLiteral("___.___.___-__"));
    QCOMPARE(list.customers()->currentIndex(), row);
}

// A rename through the list removes "MARTA" from name searches and makes "AAA" find customer 20. A
// posted code 5 becomes row 0 in code order. After it is removed, searching 5 fails, and searching
// 10 still works.
void TstCustomerSearchWindow::searchesSeeWrittenChanges() {
    // The list's prepared orders follow rows changed, added and deleted through it.
    ScriptedPresenter boxes;
    CustomerList list(m_db->db());
    CustomerSearchWindow w(&list);
    w.edProcNome->setText("MARTA");
    QTRY_COMPARE(list.customers()->value("CODCLIENTE").toInt(), 20);
    QVERIFY(list.customers()->edit());
    list.customers()->setValue("CLIENTE", "AAA RENOMEADA");
    QVERIFY(list.customers()->post());
    list.customers()->locate("CODCLIENTE", 30);
    w.edProcNome->setText("MARTA");
    QTRY_VERIFY(!list.customers()->seeking());
    QCOMPARE(list.customers()->value("CODCLIENTE").toInt(), 30); // nobody is called MARTA now
    w.edProcNome->setText("AAA");
    QTRY_COMPARE(list.customers()->value("CODCLIENTE").toInt(), 20);
    QVERIFY(ordered(list.customers(), "CLIENTE"));
    list.customers()->append();
    list.customers()->setValue("CODCLIENTE", 5);
    list.customers()->setValue("CLIENTE", "ZULMIRA");
    QVERIFY(list.customers()->post());
    w.edProcCod->setText("5");
    QVERIFY(w.runSearch(w.edProcCod));
    QCOMPARE(list.customers()->currentIndex(), 0);
    QVERIFY(list.customers()->remove());
    QVERIFY(!w.runSearch(w.edProcCod));
    w.edProcCod->setText("10");
    QVERIFY(w.runSearch(w.edProcCod));
    QCOMPARE(list.customers()->text("CLIENTE"), QStringLiteral("MARCOS PEREIRA"));
}

// Return on the grid asks for the record with add false, and invokeMethod closes that record.
void TstCustomerSearchWindow::closingClosesRecordFirst() {
    ScriptedPresenter boxes;
    CustomerList list(m_db->db());
    auto *w = new CustomerSearchWindow(&list);
    Records records(w, &list);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    list.customers()->locate("CODCLIENTE", 30);
    QTest::keyClick(w->dbGridCli, Qt::Key_Return);
    QPointer<QWidget> record = records.open.data();
    QVERIFY(record);
    QVERIFY(!records.adding);
    QVERIFY(QMetaObject::invokeMethod(record, "close"));
    QTRY_VERIFY(!record);
    // F8 opens the record on a new customer; closing the search closes it first and
    // discards the customer being added.
    QTest::keyClick(w->edProcCod, Qt::Key_F8);
    record = records.open.data();
    QVERIFY(record && records.adding);
    QTRY_VERIFY(list.customers()->state() == DataSet::Insert);
    QPointer<CustomerSearchWindow> search = w;
    QVERIFY(w->close());
    QTRY_VERIFY(!record);
    QTRY_VERIFY(!search);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Clientes").toInt(), 4);
}

// More customers than the search holds at once (450 beside the four of seed()): names
// in an order of their own, and most additional cards missing (null) or empty.
void TstCustomerSearchWindow::seedMany() {
    // Codes are 101 to 550. Because 7 and 450 share no factor, MOD(i * 7, 450) gives every number
    // 0 to 449 once, so each name is unique: i = 1 gives "NOME 007". MOD(i, 9) below 5 leaves the
    // card NULL, 5 or 6 makes it empty, and otherwise it is 'K' with 450 - i: i = 7 gives "K443".
    QVERIFY(m_db->exec(
        "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 450) DO BEGIN "
        "INSERT INTO Clientes (CODCLIENTE, CLIENTE, CARTAOADICIONAL, TELRES) VALUES (100 + :i, "
        "'NOME ' || LPAD(MOD(:i * 7, 450), 3, '0'), CASE WHEN MOD(:i, 9) < 5 THEN NULL WHEN "
        "MOD(:i, 9) < 7 THEN '' ELSE 'K' || LPAD(450 - :i, 3, '0') END, 'T' || :i); "
        "i = i + 1; END END"));
}

// Every customer code in the order of a column, ties by code.
QList<int> TstCustomerSearchWindow::order(const QString &column) {
    // Ties are broken by code, so rows with the same null, empty or equal value have a fixed order
    // for the comparison.
    QList<int> codes;
    QSqlQuery q(m_db->db());
    q.exec(QStringLiteral("SELECT CODCLIENTE FROM Clientes ORDER BY %1, CODCLIENTE").arg(column));
    while (q.next())
        codes << q.value(0).toInt();
    return codes;
}

// The rows held are consecutive rows of the whole list, and the grid's row is the current.
bool TstCustomerSearchWindow::windowIsSliceOf(const QList<int> &codes,
                                              const CustomerSearchWindow &w, const DataSet *d) {
    // The first row held fixes the starting position in the full order. Every following row must
    // be the next code. windowAtStart and windowAtEnd must be true exactly when the slice touches
    // that end, and the grid's row must be the list's current row.
    const qsizetype start = codes.indexOf(d->valueAt(0, "CODCLIENTE").toInt());
    if (start < 0 || start + d->count() > codes.size())
        return false;
    for (int i = 0; i < d->count(); ++i)
        if (d->valueAt(i, "CODCLIENTE").toInt() != codes.at(start + i))
            return false;
    return (start == 0) == d->windowAtStart() &&
           (start + d->count() == codes.size()) == d->windowAtEnd() &&
           w.dbGridCli->currentIndex().row() == d->currentIndex();
}

// "NOME 2" finds "NOME 200": 7 × 350 = 2450, which is 200 more than 5 × 450, so i = 350 and the
// code is 450. "K2" finds "K200", i = 250, whose MOD(250, 9) = 7 gives it a card, so the code is
// 350. The NULL and empty cards come before it in card order.
void TstCustomerSearchWindow::pagingPastTheRowsHeld_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("found");
    QTest::newRow("name in the middle") << "edProcNome"
                                        << "NOME 2"
                                        << "CLIENTE" << 450;
    QTest::newRow("additional card after many missing and empty") << "edProcCartao"
                                                                  << "K2"
                                                                  << "CARTAOADICIONAL" << 350;
    QTest::newRow("card") << "edProcCod"
                          << "300"
                          << "CODCLIENTE" << 300;
}

void TstCustomerSearchWindow::pagingPastTheRowsHeld() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, column);
    QFETCH(int, found);
    seedMany();
    const QList<int> codes = order(column);
    ScriptedPresenter boxes;
    CustomerList list(m_db->db());
    CustomerSearchWindow w(&list);
    // A tall window shows many grid rows, so PageDown and PageUp move well past single steps.
    w.resize(900, 500);
    Hands hands(&w);
    QVERIFY(hands.ready());
    QCOMPARE(list.customers()->count(), CustomerList::WindowRows); // not every customer
    hands.click(w.findChild<QLineEdit *>(field));
    hands.type(typed);
    hands.enter();
    QTRY_COMPARE(hands.focusName(), QStringLiteral("dbGridCli"));
    QTRY_VERIFY(!list.customers()->seeking());
    QTRY_COMPARE(list.customers()->value("CODCLIENTE").toInt(), found);
    QVERIFY(windowIsSliceOf(codes, w, list.customers()));
    // Down through the end of the rows held: every next customer, none skipped or repeated.
    qsizetype at = codes.indexOf(found);
    // Down is pressed one row at a time, up to 150 rows or until 30 rows remain. Each press must
    // land on the next code in order, including across a read past the rows held.
    while (at + 30 < codes.size() && at < codes.indexOf(found) + 150) {
        hands.press(Qt::Key_Down);
        QCOMPARE(list.customers()->value("CODCLIENTE").toInt(), codes.at(++at));
    }
    QVERIFY(windowIsSliceOf(codes, w, list.customers()));
    hands.press(Qt::Key_PageDown);
    QVERIFY(codes.indexOf(list.customers()->value("CODCLIENTE").toInt()) > at);
    QVERIFY(windowIsSliceOf(codes, w, list.customers()));
    // Up and PgUp through the start of the rows held, back to the first customer.
    for (int k = 0; k < 200 && !list.customers()->isFirst(); ++k) {
        const qsizetype before = codes.indexOf(list.customers()->value("CODCLIENTE").toInt());
        hands.press(k % 4 ? Qt::Key_PageUp : Qt::Key_Up);
        const qsizetype now = codes.indexOf(list.customers()->value("CODCLIENTE").toInt());
        QVERIFY(now < before && (k % 4 || now == before - 1));
        QVERIFY(windowIsSliceOf(codes, w, list.customers()));
    }
    QCOMPARE(list.customers()->value("CODCLIENTE").toInt(), codes.first());
    // Ctrl+End and Ctrl+Home jump to the last and the first customer of the whole order, not only
    // of the rows held.
    hands.press(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(list.customers()->value("CODCLIENTE").toInt(), codes.last());
    QVERIFY(windowIsSliceOf(codes, w, list.customers()));
    hands.press(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(list.customers()->value("CODCLIENTE").toInt(), codes.first());
    QVERIFY(boxes.shown.isEmpty());
}

void TstCustomerSearchWindow::changedElsewhereShownWhenReadAgain() {
    seedMany();
    ScriptedPresenter boxes;
    CustomerList list(m_db->db());
    auto *w = new CustomerSearchWindow(&list);
    Records records(w, &list);
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<CustomerSearchWindow> search(w);
    Hands hands(w);
    QVERIFY(hands.ready());
    // 454 is the four seeded customers plus the 450 added.
    QTRY_COMPARE(w->edCliCad->text(), QStringLiteral("454"));
    hands.click(w->edProcNome);
    hands.type("NOME 1");
    QTRY_VERIFY(!list.customers()->seeking());
    const int next =
        list.customers()->valueAt(list.customers()->currentIndex() + 1, "CODCLIENTE").toInt();
    // Another workstation changes the next customer: a column of the grid, one only the
    // record shows and the notes.
    QString error;
    // The change goes through a separate connection with the same settings, so the list's own
    // connection sees it only when it reads again.
    QVERIFY2(Db::withConnection(m_db->settings(), &error,
                                [next](QSqlDatabase other) {
                                    QSqlQuery q(other);
                                    return q.exec(
                                        QStringLiteral("UPDATE Clientes SET TELRES = '9999-0000', "
                                                       "EMAIL = 'novo@exemplo.com', "
                                                       "INFORMACOESADICIONAIS = 'Mudou-se' WHERE "
                                                       "CODCLIENTE = %1")
                                            .arg(next));
                                }),
             qPrintable(error));
    // After F9 and the same search, the next row must show the new TELRES in grid column 4.
    // Opening that customer's record must show the new e-mail and notes, which the grid doesn't
    // show.
    hands.press(Qt::Key_F9);
    hands.click(w->edProcNome);
    hands.type("NOME 1");
    QTRY_VERIFY(!list.customers()->seeking());
    const int row = list.customers()->currentIndex() + 1;
    QCOMPARE(list.customers()->valueAt(row, "CODCLIENTE").toInt(), next);
    QCOMPARE(w->dbGridCli->model()->index(row, 4).data().toString(), QStringLiteral("9999-0000"));
    hands.enter();
    QTRY_COMPARE(hands.focusName(), QStringLiteral("dbGridCli"));
    hands.press(Qt::Key_Down);
    hands.enter();
    auto *record = qobject_cast<CustomerRecordWindow *>(records.open);
    QVERIFY(record);
    QCOMPARE(record->dbCodCli->text(), QString::number(next));
    QCOMPARE(record->dbEmail->text(), QStringLiteral("novo@exemplo.com"));
    QCOMPARE(record->dbInformacoes->toPlainText(), QStringLiteral("Mudou-se"));
    w->close();
    QTRY_VERIFY(!search);
}

void TstCustomerSearchWindow::insertedAndDeletedKeepTheCurrentRow() {
    seedMany();
    // The generator at 300 points into codes already in use (101 to 550), so the drawn code must
    // skip them.
    QVERIFY(m_db->exec("SET GENERATOR AI_CLIENTES TO 300"));
    ScriptedPresenter boxes;
    CustomerList list(m_db->db());
    auto *w = new CustomerSearchWindow(&list);
    Records records(w, &list);
    w->setAttribute(Qt::WA_DeleteOnClose);
    Hands hands(w);
    QVERIFY(hands.ready());
    QTRY_COMPARE(w->edCliCad->text(), QStringLiteral("454"));
    // F8 asks the search for a new record. The name is typed and F12 saves it, and Escape then
    // closes the record.
    hands.press(Qt::Key_F8);
    auto *record = qobject_cast<CustomerRecordWindow *>(records.open);
    QVERIFY(record);
    Hands recordHands(record);
    QVERIFY(recordHands.ready());
    recordHands.click(record->dbCliente);
    recordHands.type("ZULEIDE NOVA");
    recordHands.press(Qt::Key_F12);
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    const int code =
        m_db->scalar("SELECT CODCLIENTE FROM Clientes WHERE CLIENTE = 'ZULEIDE NOVA'").toInt();
    QVERIFY(code > 550); // drawn past the codes in use
    QPointer<QWidget> gone(record);
    recordHands.press(Qt::Key_Escape);
    QTRY_VERIFY(!gone);
    // The new customer is current, in card order after the last one, among rows read
    // from the table; the count stays the one of the opening.
    QCOMPARE(list.customers()->value("CODCLIENTE").toInt(), code);
    QCOMPARE(list.customers()->text("CLIENTE"), QStringLiteral("ZULEIDE NOVA"));
    QVERIFY(windowIsSliceOf(order("CODCLIENTE"), *w, list.customers()));
    QCOMPARE(w->dbGridCli->currentIndex().row(), list.customers()->currentIndex());
    QCOMPARE(w->edCliCad->text(), QStringLiteral("454"));
    // Deleting a customer in the middle of the list makes the next one current.
    Hands back(w);
    QVERIFY(back.ready());
    // Searching 300 and pressing Enter again opens a new record window on 300. yes() answers the
    // deletion's confirmation, after which both the list and the record move on to 301, the next
    // code.
    back.click(w->edProcCod);
    back.type("300");
    back.enter();
    QTRY_COMPARE(list.customers()->value("CODCLIENTE").toInt(), 300);
    back.enter();
    record = qobject_cast<CustomerRecordWindow *>(records.open);
    QVERIFY(record);
    Hands deleting(record);
    QVERIFY(deleting.ready());
    boxes.yes();
    deleting.click(record->btExcluir);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Clientes WHERE CODCLIENTE = 300").toInt(), 0);
    QCOMPARE(list.customers()->value("CODCLIENTE").toInt(), 301);
    QCOMPARE(record->dbCodCli->text(), QStringLiteral("301"));
    QVERIFY(windowIsSliceOf(order("CODCLIENTE"), *w, list.customers()));
    QPointer<CustomerSearchWindow> search(w);
    w->close();
    QTRY_VERIFY(!search);
}

QTEST_MAIN(TstCustomerSearchWindow)
#include "tst_customersearchwindow.moc"
