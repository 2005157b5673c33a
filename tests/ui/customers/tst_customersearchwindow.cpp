#include "db/dataset.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/customers/customersearchwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>

// "Procurar clientes": each search finds the right customer and orders the list.
class TstProcurar : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void searchByField_data();
    void searchByField();
    void nameLetterByLetter();
    void telephoneOnThirdColumn();
    void enterSearchesAndNotFoundKeepsRow();
    void literalCharacters();
    void countFixedAndNewSearch();
    void searchesSeeWrittenChanges();
    void closingClosesRecordFirst();

  private:
    void seed();
    std::unique_ptr<TestDb> m_db;
};

void TstProcurar::init() {
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    seed();
}

void TstProcurar::cleanup() {
    m_db.reset();
}

void TstProcurar::seed() {
    struct Row {
        int code;
        const char *card, *name, *cpf, *res, *com, *cel, *street, *status;
    };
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

void TstProcurar::searchByField_data() {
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

void TstProcurar::searchByField() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, found);
    QFETCH(QString, column);
    QFETCH(QString, message);
    ScriptedPresenter boxes;
    CustomerSearchWindow w(m_db->db());
    auto *edit = w.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    w.Clientes->locate("CODCLIENTE", 30);
    edit->setText(typed);
    QCOMPARE(w.procura(edit), found != 0);
    QVERIFY(ordered(w.Clientes, column));
    QCOMPARE(w.Clientes->value("CODCLIENTE").toInt(), found ? found : 30);
    QCOMPARE(boxes.lastText(), message);
    if (!message.isEmpty())
        QCOMPARE(w.focusWidget(), edit);
}

void TstProcurar::nameLetterByLetter() {
    ScriptedPresenter boxes;
    CustomerSearchWindow w(m_db->db());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.edProcNome->setFocus();
    QTest::keyClick(w.edProcNome, 'm');
    QCOMPARE(w.edProcNome->text(), QStringLiteral("M"));
    QCOMPARE(w.Clientes->text("CLIENTE"), QStringLiteral("MARCOS PEREIRA"));
    QVERIFY(ordered(w.Clientes, "CLIENTE"));
    QTest::keyClicks(w.edProcNome, "art");
    QCOMPARE(w.Clientes->text("CLIENTE"), QStringLiteral("MARTA SOUZA"));
    // A letter that matches nobody leaves the current customer where it was.
    QTest::keyClick(w.edProcNome, 'x');
    QCOMPARE(w.Clientes->text("CLIENTE"), QStringLiteral("MARTA SOUZA"));
    QVERIFY(boxes.shown.isEmpty());
    w.edProcEnd->setText("RUA D");
    QCOMPARE(w.Clientes->value("CODCLIENTE").toInt(), 30);
    QVERIFY(ordered(w.Clientes, "ENDERECO"));
}

void TstProcurar::telephoneOnThirdColumn() {
    ScriptedPresenter boxes;
    CustomerSearchWindow w(m_db->db());
    w.edProcTel->setText("99999-0003");
    QVERIFY(w.procura(w.edProcTel));
    QCOMPARE(w.Clientes->value("CODCLIENTE").toInt(), 20);
    QVERIFY(ordered(w.Clientes, "TELCELULAR"));
    // After a search by card the list is in card order: the next row is the next card.
    w.edProcCod->setText("20");
    QVERIFY(w.procura(w.edProcCod));
    w.Clientes->next();
    QCOMPARE(w.Clientes->value("CODCLIENTE").toInt(), 30);
}

void TstProcurar::enterSearchesAndNotFoundKeepsRow() {
    ScriptedPresenter boxes;
    CustomerSearchWindow w(m_db->db());
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.edProcCod->setFocus();
    QTest::keyClicks(w.edProcCod, "40");
    QTest::keyClick(w.edProcCod, Qt::Key_Return);
    QTRY_COMPARE(w.Clientes->value("CODCLIENTE").toInt(), 40);
    QCOMPARE(QApplication::focusWidget(), w.dbGridCli);
    QCOMPARE(w.dbGridCli->currentIndex().row(), w.Clientes->currentIndex());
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
    QTest::keyClicks(w.edProcTel, "0000");
    QTest::keyClick(w.edProcTel, Qt::Key_Return);
    QTRY_COMPARE(boxes.lastText(), QStringLiteral("Este telefone não está cadastrado !"));
    QCOMPARE(w.Clientes->value("CODCLIENTE").toInt(), 40);
    QTRY_COMPARE(QApplication::focusWidget(), w.edProcTel);
}

void TstProcurar::literalCharacters() {
    ScriptedPresenter boxes;
    CustomerSearchWindow w(m_db->db());
    w.edProcNome->setText("JOAO D'");
    QCOMPARE(w.Clientes->value("CODCLIENTE").toInt(), 40);
    w.edProcEnd->setText("RUA 100%");
    QCOMPARE(w.Clientes->value("CODCLIENTE").toInt(), 20);
    w.edProcEnd->setText("RUA %");
    QCOMPARE(w.Clientes->value("CODCLIENTE").toInt(), 20); // no match: row stays
}

void TstProcurar::countFixedAndNewSearch() {
    ScriptedPresenter boxes;
    CustomerSearchWindow w(m_db->db());
    QCOMPARE(w.edCliCad->text(), QStringLiteral("4"));
    w.Clientes->append();
    w.Clientes->setValue("CLIENTE", "NOVO");
    QVERIFY(w.Clientes->post());
    QCOMPARE(w.edCliCad->text(), QStringLiteral("4"));
    w.edProcNome->setText("MAR");
    w.edCPF->setText("111");
    const int row = w.Clientes->currentIndex();
    w.btNovaProcuraClick();
    for (QLineEdit *e : {w.edProcCod, w.edProcCartao, w.edProcTel, w.edProcNome, w.edProcEnd})
        QVERIFY(e->text().isEmpty());
    QCOMPARE(w.edCPF->displayText(), QStringLiteral("___.___.___-__"));
    QCOMPARE(w.Clientes->currentIndex(), row);
}

void TstProcurar::searchesSeeWrittenChanges() {
    // The list's prepared orders follow rows changed, added and deleted through it.
    ScriptedPresenter boxes;
    CustomerSearchWindow w(m_db->db());
    w.edProcNome->setText("MARTA");
    QCOMPARE(w.Clientes->value("CODCLIENTE").toInt(), 20);
    QVERIFY(w.Clientes->edit());
    w.Clientes->setValue("CLIENTE", "AAA RENOMEADA");
    QVERIFY(w.Clientes->post());
    w.Clientes->locate("CODCLIENTE", 30);
    w.edProcNome->setText("MARTA");
    QCOMPARE(w.Clientes->value("CODCLIENTE").toInt(), 30); // nobody is called MARTA now
    w.edProcNome->setText("AAA");
    QCOMPARE(w.Clientes->value("CODCLIENTE").toInt(), 20);
    QVERIFY(ordered(w.Clientes, "CLIENTE"));
    w.Clientes->append();
    w.Clientes->setValue("CODCLIENTE", 5);
    w.Clientes->setValue("CLIENTE", "ZULMIRA");
    QVERIFY(w.Clientes->post());
    w.edProcCod->setText("5");
    QVERIFY(w.procura(w.edProcCod));
    QCOMPARE(w.Clientes->currentIndex(), 0);
    QVERIFY(w.Clientes->remove());
    QVERIFY(!w.procura(w.edProcCod));
    w.edProcCod->setText("10");
    QVERIFY(w.procura(w.edProcCod));
    QCOMPARE(w.Clientes->text("CLIENTE"), QStringLiteral("MARCOS PEREIRA"));
}

void TstProcurar::closingClosesRecordFirst() {
    ScriptedPresenter boxes;
    auto *w = new CustomerSearchWindow(m_db->db());
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->Clientes->locate("CODCLIENTE", 30);
    QTest::keyClick(w->dbGridCli, Qt::Key_Return);
    QPointer<QWidget> record = w->cadastro();
    QVERIFY(record);
    QVERIFY(!w->Incluindo);
    QVERIFY(QMetaObject::invokeMethod(record, "close"));
    QTRY_VERIFY(!record);
    // F8 opens the record on a new customer; closing the search closes it first and
    // discards the customer being added.
    QTest::keyClick(w->edProcCod, Qt::Key_F8);
    record = w->cadastro();
    QVERIFY(record && w->Incluindo);
    QTRY_VERIFY(w->Clientes->state() == DataSet::Insert);
    QPointer<CustomerSearchWindow> search = w;
    QVERIFY(w->close());
    QTRY_VERIFY(!record);
    QTRY_VERIFY(!search);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Clientes").toInt(), 4);
}

QTEST_MAIN(TstProcurar)
#include "tst_customersearchwindow.moc"
