/*
 * Tests the postal-code lookup dialog and the customer record window it fills, against a directory
 * imported from a sample file before each test. Each test builds a record window over the customer
 * list opened in init. It opens a PostcodeDialog with the window's editing flag and routes the
 * dialog's addressChosen signal into the window's takeAddress slot. Message boxes are caught by
 * ScriptedPresenter, so tests compare their last text. init and cleanup give every test a fresh
 * database, directory and list, and release the list before the database it was opened on.
 */
#include "db/dataset.h"
#include "domain/customers/cepdirectory.h"
#include "domain/customers/customerlist.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/customers/customerrecordwindow.h"
#include "ui/customers/postcodedialog.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// The postal-code lookup over a directory loaded from the sample file.
// The record takes the street the dialog chooses, as its "CEP" button arranges.
static void takesStreet(PostcodeDialog &d, CustomerRecordWindow &c) {
    // Without this connection a chosen result reaches no field of the record, so every test that
    // copies an address makes it first.
    QObject::connect(&d, &PostcodeDialog::addressChosen, &c, &CustomerRecordWindow::takeAddress);
}

class TstPostcodeDialog : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void searchByCode_data();
    void searchByCode();
    void searchByPartOfStreet();
    void copyWhileEditingOnly();
    void longStreetCut();
    void importRefusesBadFileAndKeepsDirectory();
    void missingDirectory();

  private:
    std::unique_ptr<TestDb> m_db;
    // Built in init on m_db's connection, so it must be released before m_db.
    std::unique_ptr<CustomerList> m_customers;
};

static const QString sample = QStringLiteral(LUMIVAR_FIXTURES "/cep_amostra.txt");

void TstPostcodeDialog::init() {
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    CepDirectory::ImportResult r;
    QString error;
    // Every test searches this imported directory; the pinned counts of 3 bairros and 6
    // logradouros keep the later row counts tied to a known sample.
    QVERIFY2(CepDirectory::importDirectory(CepDirectory::settings(), sample, &r, &error),
             qPrintable(error));
    QCOMPARE(r.bairros, 3);
    QCOMPARE(r.logradouros, 6);
    // Customer 1 is the record the copy tests edit; its bairro 'MEU BAIRRO' is expected to survive
    // a copied address.
    QVERIFY(m_db->exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, BAIRRO) "
                       "VALUES (1, 'JOSE', 'MEU BAIRRO')"));
    m_customers = std::make_unique<CustomerList>(m_db->db());
    QVERIFY(m_customers->open());
}

void TstPostcodeDialog::cleanup() {
    m_customers.reset();
    m_db.reset();
}

void TstPostcodeDialog::searchByCode_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("rows");
    // Only the bare eight digits find the row: the hyphenated "01001-000" finds nothing, so the
    // search field takes digits only.
    QTest::newRow("eight digits") << "01001000" << 1;
    QTest::newRow("with hyphen") << "01001-000" << 0;
    QTest::newRow("unknown") << "99999999" << 0;
}

void TstPostcodeDialog::searchByCode() {
    QFETCH(QString, typed);
    QFETCH(int, rows);
    ScriptedPresenter boxes;
    CustomerRecordWindow c(m_customers.get(), false);
    PostcodeDialog d(c.editing(), &c);
    takesStreet(d, c);
    QVERIFY(d.isConnected());
    d.edCEP->setText(typed);
    // searchPostcode returns true exactly when at least one row was found.
    QCOMPARE(d.searchPostcode(), rows > 0);
    QCOMPARE(d.Resultado->count(), rows);
    if (rows) {
        QCOMPARE(d.Resultado->text("LOGRADOUROCOMPLETO"), QStringLiteral("RUA SAO JOSE"));
        QCOMPARE(d.Resultado->text("BAIRRO"), QStringLiteral("CENTRO"));
        QCOMPARE(d.Resultado->text("LOCALIDADE"), QStringLiteral("VILA SERENA"));
        QCOMPARE(d.Resultado->text("UF"), QStringLiteral("SP"));
        // On a hit, focus goes to the grid so Return can choose the row; on a miss, it stays in
        // the code field beside the warning.
        QCOMPARE(d.focusWidget(), d.GridCEP);
    } else {
        QCOMPARE(boxes.lastText(), QStringLiteral("Este CEP não está cadastrado !"));
        QCOMPARE(d.focusWidget(), d.edCEP);
    }
}

void TstPostcodeDialog::searchByPartOfStreet() {
    ScriptedPresenter boxes;
    CustomerRecordWindow c(m_customers.get(), false);
    PostcodeDialog d(c.editing(), &c);
    Hands dHands(&d);
    QVERIFY(dHands.ready());
    takesStreet(d, c);
    d.edLogradouro->setText("SAO JOSE");
    // "SAO JOSE" matches two streets, so the street search is by any part of the name.
    QVERIFY(d.searchStreet());
    QCOMPARE(d.Resultado->count(), 2);
    // The apostrophe in "D'AGUA" is matched as text, giving one row.
    d.edLogradouro->setText("D'AGUA");
    QVERIFY(d.searchStreet());
    QCOMPARE(d.Resultado->count(), 1);
    // Quotes and OR in the typed text are searched literally, so no street matches and the
    // not-registered warning appears.
    d.edLogradouro->setText("RUA X' OR '1'='1");
    QVERIFY(!d.searchStreet());
    QCOMPARE(boxes.lastText(), QStringLiteral("Este Logradouro não está cadastrado !"));
    QCOMPARE(d.focusWidget(), d.edLogradouro);
    // Nova Procura empties both search fields.
    dHands.click(d.btNovaProcura);
    QVERIFY(d.edCEP->text().isEmpty() && d.edLogradouro->text().isEmpty());
}

void TstPostcodeDialog::copyWhileEditingOnly() {
    ScriptedPresenter boxes;
    CustomerRecordWindow c(m_customers.get(), false);
    Hands hands(&c);
    QVERIFY(hands.ready());
    {
        // Scoped so this dialog, opened while the window is not editing, is gone before the second
        // one: Return on its grid only warns, leaves the dialog unaccepted and the CEP empty.
        PostcodeDialog d(c.editing(), &c);
        takesStreet(d, c);
        d.edCEP->setText("01002000");
        QVERIFY(d.searchPostcode());
        QTest::keyClick(d.GridCEP, Qt::Key_Return);
        QCOMPARE(boxes.lastText(),
                 QStringLiteral("Você deve estar alterando ou incluindo um cliente\n"
                                "para poder atualizar o CEP!"));
        QVERIFY(d.result() != QDialog::Accepted);
        QCOMPARE(c.dbCEP->text(), QString());
    }
    // Alterar puts the window into editing, so the next dialog receives true and may copy.
    hands.click(c.btAlterar);
    PostcodeDialog d(c.editing(), &c);
    takesStreet(d, c);
    d.edCEP->setText("01002000");
    QVERIFY(d.searchPostcode());
    QTest::keyClick(d.GridCEP, Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(c.dbEndereco->text(), QStringLiteral("TRAVESSA DAS MARGARIDAS"));
    // The eight typed digits come back in the record formatted as "01002-000", and the record
    // keeps its own bairro rather than the directory's.
    QCOMPARE(c.dbCEP->text(), QStringLiteral("01002-000"));
    QCOMPARE(c.dbBairro->text(), QStringLiteral("MEU BAIRRO"));
    hands.click(c.btSalvar);
    QCOMPARE(m_db->scalar("SELECT CEP FROM Clientes WHERE CODCLIENTE = 1").toString(),
             QStringLiteral("01002-000"));
}

void TstPostcodeDialog::longStreetCut() {
    ScriptedPresenter boxes;
    CustomerRecordWindow c(m_customers.get(), false);
    Hands hands(&c);
    QVERIFY(hands.ready());
    hands.click(c.btAlterar);
    PostcodeDialog d(c.editing(), &c);
    takesStreet(d, c);
    d.edCEP->setText("90100200");
    QVERIFY(d.searchPostcode());
    // copySelected copies without a key press; the 62-character street is cut to its first 50
    // characters, ending in "DOS SAN", and saving then shows no box.
    QVERIFY(d.copySelected());
    const QString full =
        QStringLiteral("AVENIDA PROFESSORA DOUTORA MARIA APARECIDA DOS SANTOS NOGUEIRA");
    QCOMPARE(c.dbEndereco->text(), full.left(50));
    hands.click(c.btSalvar);
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    QCOMPARE(m_db->scalar("SELECT ENDERECO FROM Clientes WHERE CODCLIENTE = 1").toString(),
             full.left(50));
}

void TstPostcodeDialog::importRefusesBadFileAndKeepsDirectory() {
    const QString bad = m_db->home() + "/ruim.txt";
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Logradouros]\n20;1;12345;;RUA CURTA\n");
    f.close();
    QString error;
    QVERIFY(!CepDirectory::importDirectory(CepDirectory::settings(), bad, nullptr, &error));
    QVERIFY(error.contains("linha 2"));
    ScriptedPresenter boxes;
    CustomerRecordWindow c(m_customers.get(), false);
    PostcodeDialog d(c.editing(), &c);
    takesStreet(d, c);
    d.edLogradouro->setText("RUA");
    // "RUA" still finds the 3 sample streets, so the refused import left the earlier directory in
    // place.
    QVERIFY(d.searchStreet());
    QCOMPARE(d.Resultado->count(), 3);
}

void TstPostcodeDialog::missingDirectory() {
    ScriptedPresenter boxes;
    // With the directory's database file removed, the CEP button shows the connection error, and
    // the window stays in editing with typed text kept.
    QVERIFY(QFile::remove(CepDirectory::settings().database));
    CustomerRecordWindow c(m_customers.get(), false);
    Hands hands(&c);
    QVERIFY(hands.ready());
    hands.click(c.btAlterar);
    c.dbCliente->setText("TYPED");
    hands.click(c.btCEPs);
    QCOMPARE(boxes.lastText(), QStringLiteral("Não foi possível conectar o Banco de Dados!"));
    QVERIFY(c.editing());
    QCOMPARE(c.dbCliente->text(), QStringLiteral("TYPED"));
}

QTEST_MAIN(TstPostcodeDialog)
#include "tst_postcodedialog.moc"
