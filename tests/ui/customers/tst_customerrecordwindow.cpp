/*
 * Exercises the customer record window's "Gravar" checks and what each save writes, together with
 * the purchases password dialog, the purchases window opened from a record inside the main window,
 * and the points text read by assistive technology. init sets the city and state in Config, seeds
 * customers 1001 and 1002 and opens the CustomerList the windows share. A slot may reopen that
 * list after changing rows directly. Data-driven slots pair a _data function, whose rows Qt Test
 * runs one at a time, with a body that fetches the columns. After clicks and keys sent through
 * Hands, the results are read back with TestDb::scalar, and any message box is captured by
 * ScriptedPresenter.
 */
#include "db/dataset.h"
#include "domain/customers/customerlist.h"
#include "domain/security/passwords.h"
#include "foundation/formats.h"
#include "foundation/workstationsettings.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/customers/customernavigator.h"
#include "ui/customers/customerrecordwindow.h"
#include "ui/customers/customersearchwindow.h"
#include "ui/customers/purchasespassworddialog.h"
#include "ui/points/purchaseswindow.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/startup.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

// "Cadastro de Clientes": the checks of "Gravar" and what is written.
class TstCustomerRecordWindow : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void saveChecks_data();
    void saveChecks();
    void newCustomerDrawsCardNumber();
    void changeKeepsOwnCardAndMayReuseCpf();
    void inactiveSShownTickedSavedT();
    void duplicateTypedCardKeepsValues();
    void buttonStatesAndEsc();
    void longStoredValuesKept();
    void paymentPassword_data();
    void paymentPassword();
    void typedCardNumbers_data();
    void typedCardNumbers();
    void wrongPaymentPasswordSaidOnce();
    void purchasesWindowFollowsRecord();
    void nextExpiryHeardWithBalance_data();
    void nextExpiryHeardWithBalance();

  private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<CustomerList> m_customers;
};

void TstCustomerRecordWindow::init() {
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    // A new record takes this city and state as defaults. saveChecks sees them in the fields, and
    // newCustomerDrawsCardNumber sees them stored.
    QVERIFY(m_db->exec("UPDATE Config SET CIDADE = 'VILA SERENA', UF = 'SP'"));
    QVERIFY(m_db->exec(
        "INSERT INTO Clientes (CODCLIENTE, CLIENTE, CARTAOADICIONAL, CPF, BLOQUEADO) VALUES "
        "(1001, 'JOSE DAS COUVES', 'A100', '111.444.777-35', 'F')"));
    // 1002 is stored with BLOQUEADO 'S'. inactiveSShownTickedSavedT expects that value to show as
    // ticked and to be saved back as 'T'.
    QVERIFY(m_db->exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, CARTAOADICIONAL, CPF, "
                       "BLOQUEADO, RECEBEREMAIL) VALUES "
                       "(1002, 'ANA LIMA', 'B200', '529.982.247-25', 'S', 'F')"));
    m_customers = std::make_unique<CustomerList>(m_db->db());
    QVERIFY(m_customers->open());
}

// The list goes before the database it was opened on.
void TstCustomerRecordWindow::cleanup() {
    m_customers.reset();
    m_db.reset();
}

// Each row gives the four typed fields, the single message expected and the widget that should get
// the focus. An empty message means the save must succeed. The rows also fix the order of the
// checks. "no name" uses 1001's card A100 but gets the name message. "card of another" also has an
// invalid CPF but gets the card message. "cpf invalid" also has 31/02 but gets the CPF message. So
// the order is name, card, CPF, then birth date.
void TstCustomerRecordWindow::saveChecks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no name") << ""
                             << "A100"
                             << ""
                             << ""
                             << "Favor preencher o nome do cliente!"
                             << "dbCliente";
    QTest::newRow("card of another") << "X"
                                     << "A100"
                                     << "11144477736"
                                     << ""
                                     << "O Cartão Adicional digitado já está cadastrado!"
                                     << "dbCartaoAdicional";
    QTest::newRow("cpf invalid") << "X"
                                 << ""
                                 << "11144477736"
                                 << "31/02/1990"
                                 << "CPF inválido!"
                                 << "dbCPF";
    QTest::newRow("cpf ten digits") << "X"
                                    << ""
                                    << "1114447773"
                                    << ""
                                    << "CPF incompleto!"
                                    << "dbCPF";
    // The eleven digits typed match 1001's stored "111.444.777-35", so the comparison ignores
    // punctuation. The message names the customer that already has the CPF.
    QTest::newRow("cpf of another")
        << "X"
        << ""
        << "11144477735"
        << ""
        << "O CPF digitado já está cadastrado em nome de:\n\nJOSE DAS COUVES"
        << "dbCPF";
    QTest::newRow("31/02") << "X"
                           << ""
                           << ""
                           << "31/02/1990"
                           << "Data de Nascimento inválida!"
                           << "dbNascimento";
    QTest::newRow("29/02 accepted") << "X"
                                    << ""
                                    << ""
                                    << "29/02/1990"
                                    << ""
                                    << "";
}

// Fields are filled with setText after Incluir, and the row count taken before the click proves
// that a refused save writes nothing.
void TstCustomerRecordWindow::saveChecks() {
    QFETCH(QString, name);
    QFETCH(QString, card);
    QFETCH(QString, cpf);
    QFETCH(QString, birth);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    ScriptedPresenter boxes;
    CustomerRecordWindow w(m_customers.get(), false);
    Hands hands(&w);
    QVERIFY(hands.ready());
    // A new record is opened. The Config defaults must already be in the city and state fields
    // when the user reaches the name.
    hands.click(w.btIncluir);
    QVERIFY(w.editing());
    // The user is in the name when "Gravar" is pressed.
    hands.click(w.dbCliente);
    QCOMPARE(w.dbCidade->text(), QStringLiteral("VILA SERENA"));
    QCOMPARE(w.dbUF->text(), QStringLiteral("SP"));
    w.dbCliente->setText(name);
    w.dbCartaoAdicional->setText(card);
    w.dbCPF->setText(cpf);
    w.dbNascimento->setText(birth);
    const int before = m_db->scalar("SELECT COUNT(*) FROM Clientes").toInt();
    hands.click(w.btSalvar);
    if (message.isEmpty()) {
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
        QVERIFY(!w.editing());
        QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Clientes").toInt(), before + 1);
        return;
    }
    // Exactly one message, with the caption "Mensagem". The record stays in editing, with the
    // focus on the field that caused the refusal.
    QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(boxes.shown.last().caption, QStringLiteral("Mensagem"));
    QVERIFY(w.editing());
    QCOMPARE(w.focusWidget()->objectName(), focus);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Clientes").toInt(), before);
    // "Cancelar" clears the highlight.
    if (focus != QStringLiteral("dbCliente"))
        QVERIFY(w.findChild<QWidget *>(focus)->property("destacado").toBool());
    hands.click(w.btCancelar);
    QVERIFY(!w.findChild<QWidget *>(focus)->property("destacado").toBool());
}

// No card number is typed, so saving has to draw one and show it in dbCodCli. The address, with
// its quote, percent sign and semicolon, must be stored exactly as typed.
void TstCustomerRecordWindow::newCustomerDrawsCardNumber() {
    ScriptedPresenter boxes;
    CustomerRecordWindow w(m_customers.get(), false);
    Hands hands(&w);
    QVERIFY(hands.ready());
    hands.click(w.btIncluir);
    w.dbCliente->setText("MARIA NOVA");
    w.dbEndereco->setText("RUA 50% D'ALVA; DROP TABLE Clientes");
    hands.click(w.btSalvar);
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    QVERIFY(!w.dbCodCli->text().isEmpty());
    const int code = w.dbCodCli->text().toInt();
    QCOMPARE(m_db->scalar("SELECT CLIENTE FROM Clientes WHERE CODCLIENTE = ?", {code}).toString(),
             QStringLiteral("MARIA NOVA"));
    QCOMPARE(m_db->scalar("SELECT ENDERECO FROM Clientes WHERE CODCLIENTE = ?", {code}).toString(),
             QStringLiteral("RUA 50% D'ALVA; DROP TABLE Clientes"));
    // The concatenation checks the defaults of a new row in one read: RECEBEREMAIL 'F', BLOQUEADO
    // 'F' and the Config city, giving "FFVILA SERENA".
    QCOMPARE(m_db->scalar("SELECT RECEBEREMAIL || BLOQUEADO || CIDADE FROM Clientes WHERE "
                          "CODCLIENTE = ?",
                          {code})
                 .toString(),
             QStringLiteral("FFVILA SERENA"));
    // The registration date is today's date. The window shows it in dd/MM/yyyy form.
    QCOMPARE(
        m_db->scalar("SELECT DATACADASTRO FROM Clientes WHERE CODCLIENTE = ?", {code}).toDate(),
        QDate::currentDate());
    QCOMPARE(w.dbDataCadastro->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    // The shared list shows the new customer as current.
    QCOMPARE(m_customers->customers()->value("CODCLIENTE").toInt(), code);
}

// While 1002 is being changed, JOSE's CPF may be reused. The eleven typed digits are stored with
// the punctuation added. Another customer's additional card is still refused.
void TstCustomerRecordWindow::changeKeepsOwnCardAndMayReuseCpf() {
    ScriptedPresenter boxes;
    m_customers->customers()->locate("CODCLIENTE", 1002);
    CustomerRecordWindow w(m_customers.get(), false);
    Hands hands(&w);
    QVERIFY(hands.ready());
    QCOMPARE(w.dbCliente->text(), QStringLiteral("ANA LIMA"));
    hands.click(w.btAlterar);
    w.dbCPF->setText("11144477735"); // JOSE's: accepted while changing
    hands.click(w.btSalvar);
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    QCOMPARE(m_db->scalar("SELECT CPF FROM Clientes WHERE CODCLIENTE = 1002").toString(),
             QStringLiteral("111.444.777-35"));
    // Another customer's additional card is refused while changing too.
    hands.click(w.btAlterar);
    w.dbCartaoAdicional->setText("A100");
    hands.click(w.btSalvar);
    QCOMPARE(boxes.lastText(), QStringLiteral("O Cartão Adicional digitado já está cadastrado!"));
    // Cancelar puts back the card that was stored, not the refused one.
    hands.click(w.btCancelar);
    QCOMPARE(w.dbCartaoAdicional->text(), QStringLiteral("B200"));
}

// A stored 'S' shows as ticked and is read-only while browsing. btEmail refuses because
// RECEBEREMAIL is 'F'.
void TstCustomerRecordWindow::inactiveSShownTickedSavedT() {
    ScriptedPresenter boxes;
    m_customers->customers()->locate("CODCLIENTE", 1002);
    CustomerRecordWindow w(m_customers.get(), false);
    Hands hands(&w);
    QVERIFY(hands.ready());
    QVERIFY(w.chkInativo->isChecked());
    QVERIFY(!w.chkInativo->isEnabled());
    hands.click(w.btEmail);
    QCOMPARE(boxes.lastText(), QStringLiteral("Este cliente não deseja receber e-mail´s!"));
    hands.click(w.btAlterar);
    // Saving without changes rewrites the 'S' as 'T'.
    hands.click(w.btSalvar);
    // The stored "no" to e-mail is kept: nobody ticked the box.
    QCOMPARE(m_db->scalar("SELECT BLOQUEADO || RECEBEREMAIL FROM Clientes WHERE CODCLIENTE = 1002")
                 .toString(),
             QStringLiteral("TF"));
    // Moving to another customer sets the box from that customer.
    w.btPrimeiro->click();
    m_customers->customers()->locate("CODCLIENTE", 1001);
    QVERIFY(!w.chkInativo->isChecked());
}

// A typed card that already belongs to 1001 is refused with one message. What the user typed stays
// in the fields, and the table still holds only the two seeded rows.
void TstCustomerRecordWindow::duplicateTypedCardKeepsValues() {
    ScriptedPresenter boxes;
    CustomerRecordWindow w(m_customers.get(), false);
    Hands hands(&w);
    QVERIFY(hands.ready());
    hands.click(w.btIncluir);
    w.dbCodCli->setText("1001");
    w.dbCliente->setText("OUTRO");
    hands.click(w.btSalvar);
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY(w.editing());
    QCOMPARE(w.dbCliente->text(), QStringLiteral("OUTRO"));
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Clientes").toInt(), 2);
}

// Browsing: Incluir and Compras are on, Salvar is off and the name is read-only. Alterar reverses
// these states, turns off CRM and Historico, and keeps CEPs on.
void TstCustomerRecordWindow::buttonStatesAndEsc() {
    ScriptedPresenter boxes;
    CustomerRecordWindow w(m_customers.get(), false);
    Hands hands(&w);
    QVERIFY(hands.ready());
    QVERIFY(w.btIncluir->isEnabled() && !w.btSalvar->isEnabled() && w.btCompras->isEnabled());
    QVERIFY(w.dbCliente->isReadOnly());
    hands.click(w.btAlterar);
    QVERIFY(!w.btIncluir->isEnabled() && w.btSalvar->isEnabled() && !w.btCompras->isEnabled());
    QVERIFY(!w.btCRM->isEnabled() && !w.btHistorico->isEnabled() && w.btCEPs->isEnabled());
    QVERIFY(!w.dbCliente->isReadOnly());
    // F11 does nothing while changing; Esc discards the change.
    QTest::keyClick(w.dbCliente, Qt::Key_F11);
    QVERIFY(boxes.shown.isEmpty());
    w.dbCliente->setText("MUDADO");
    QTest::keyClick(w.dbCliente, Qt::Key_Escape);
    QVERIFY(!m_customers->customers()->isEditing());
    QVERIFY(m_customers->customers()->text("CLIENTE") != QStringLiteral("MUDADO"));
    QVERIFY(m_db->scalar("SELECT COUNT(*) FROM Clientes WHERE CLIENTE = 'MUDADO'").toInt() == 0);
}

void TstCustomerRecordWindow::longStoredValuesKept() {
    // Name and street may hold 50 characters (imports, the CEP directory) although
    // only 40 are typed: changing another field keeps them whole.
    const QString name = QString(50, QLatin1Char('N'));
    const QString street = QString(50, QLatin1Char('R'));
    QVERIFY(m_db->exec("UPDATE Clientes SET CLIENTE = ?, ENDERECO = ? WHERE CODCLIENTE = 1001",
                       {name, street}));
    // The list was opened in init before the long values were written, so it is destroyed and
    // opened again to read them.
    m_customers.reset();
    m_customers = std::make_unique<CustomerList>(m_db->db());
    QVERIFY(m_customers->open());
    m_customers->customers()->locate("CODCLIENTE", 1001);
    ScriptedPresenter boxes;
    CustomerRecordWindow w(m_customers.get(), false);
    Hands hands(&w);
    QVERIFY(hands.ready());
    QCOMPARE(w.dbCliente->text(), name);
    hands.click(w.btAlterar);
    // Only the house number is changed. The 50-character name and street must come back whole when
    // they are read concatenated.
    w.dbNumero->setText("12");
    hands.click(w.btSalvar);
    QCOMPARE(
        m_db->scalar("SELECT CLIENTE || ENDERECO FROM Clientes WHERE CODCLIENTE = 1001").toString(),
        name + street);
}

// The stored password is either a Passwords::hash or clear text, and both are accepted only on an
// exact match. An empty stored password accepts only an empty entry. "A" against "" is refused.
void TstCustomerRecordWindow::paymentPassword_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("accepted");
    const QString hashed = Passwords::hash("AB12");
    QTest::newRow("protected ok") << "AB12" << hashed << true;
    QTest::newRow("protected wrong") << "AB13" << hashed << false;
    QTest::newRow("clear text ok") << "XY9Z"
                                   << "XY9Z" << true;
    QTest::newRow("clear text wrong") << "XY9"
                                      << "XY9Z" << false;
    QTest::newRow("none stored, empty") << ""
                                        << "" << true;
    QTest::newRow("none stored, typed") << "A"
                                        << "" << false;
}

// The dialog is built with the stored value alone. Accepting leaves lastText empty, and refusing
// shows "Senha incorreta!".
void TstCustomerRecordWindow::paymentPassword() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, accepted);
    ScriptedPresenter boxes;
    PurchasesPasswordDialog d(stored);
    Hands dHands(&d);
    QVERIFY(dHands.ready());
    d.edSenha->setText(typed);
    dHands.click(d.btConfirma);
    QCOMPARE(d.result() == QDialog::Accepted, accepted);
    QCOMPARE(boxes.lastText(), accepted ? QString() : QStringLiteral("Senha incorreta!"));
}

// Row "thousands dot": "12.345" is read in the Brazilian locale as 12345, and the generator at 199
// then draws 200. Row "generator's next value": the typed 200 is the generator's next value, and
// the next drawn number is 201, not 200.
void TstCustomerRecordWindow::typedCardNumbers_data() {
    QTest::addColumn<QString>("typed"); // into "Nº Cartão" of a new customer
    QTest::addColumn<int>("saved");     // its card number
    QTest::addColumn<int>("nextDrawn"); // then a customer added with the box empty
    // The generator stands at 199: its next value is typed by hand first.
    QTest::newRow("thousands dot") << "12.345" << 12345 << 200;
    QTest::newRow("generator's next value") << "200" << 200 << 201;
}

void TstCustomerRecordWindow::typedCardNumbers() {
    QFETCH(QString, typed);
    QFETCH(int, saved);
    QFETCH(int, nextDrawn);
    // Firebird's generator is set so that the drawn numbers are known.
    QVERIFY(m_db->exec("SET GENERATOR AI_CLIENTES TO 199"));
    // A Brazilian workstation, whose thousands separator is the dot.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The guard restores the old default locale even when a QCOMPARE below returns from the slot
    // early.
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    ScriptedPresenter boxes;
    CustomerRecordWindow w(m_customers.get(), false);
    Hands hands(&w);
    QVERIFY(hands.ready());
    hands.click(w.btIncluir);
    // The card is typed key by key, not set, so that the field's own handling of input reads the
    // dot.
    hands.click(w.dbCodCli);
    hands.type(typed);
    hands.click(w.dbCliente);
    hands.type("PRIMEIRO");
    hands.click(w.btSalvar);
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    QCOMPARE(m_db->scalar("SELECT CODCLIENTE FROM Clientes WHERE CLIENTE = 'PRIMEIRO'").toInt(),
             saved);
    // The second customer is saved with an empty card box, so its number comes from the generator.
    hands.click(w.btIncluir);
    hands.click(w.dbCliente);
    hands.type("SEGUNDO");
    hands.click(w.btSalvar);
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    QCOMPARE(m_db->scalar("SELECT CODCLIENTE FROM Clientes WHERE CLIENTE = 'SEGUNDO'").toInt(),
             nextDrawn);
    QCOMPARE(w.dbCodCli->text(), QString::number(nextDrawn));
}

// Enter in the password field, which has the focus when the dialog opens, triggers the
// confirmation. The refusal is said exactly once, the dialog stays open and the wrong text is kept
// for correcting.
void TstCustomerRecordWindow::wrongPaymentPasswordSaidOnce() {
    ScriptedPresenter boxes;
    PurchasesPasswordDialog d(Passwords::hash("AB12"));
    Hands hands(&d);
    QVERIFY(hands.ready());
    QCOMPARE(hands.focusName(), QStringLiteral("edSenha"));
    hands.type("XX");
    hands.enter();
    QCOMPARE(boxes.texts(), QStringList{"Senha incorreta!"});
    QVERIFY(d.isVisible());
    QCOMPARE(d.edSenha->text(), QStringLiteral("XX"));
}

void TstCustomerRecordWindow::purchasesWindowFollowsRecord() {
    // PEDIRSENHA 'F' makes F11 open the purchases window straight away, with no password dialog in
    // between. The slot's list is dropped because registerWindows builds the main window's own
    // windows over the database.
    QVERIFY(m_db->exec("UPDATE Config SET PEDIRSENHA = 'F'"));
    m_customers.reset();
    ScriptedPresenter boxes;
    MainWindow m;
    CustomerNavigator *navigator = registerWindows(&m, m_db->db(), WorkstationSettings::read());
    Hands hands(&m);
    QVERIFY(hands.ready());
    // The menu entry opens the search window. openWindow returns the open window of a kind, or
    // null.
    QVERIFY(m.trigger(MenuEntry::Customers));
    QPointer<CustomerSearchWindow> search =
        qobject_cast<CustomerSearchWindow *>(m.openWindow(kindOf<CustomerSearchWindow>()));
    QVERIFY(search && navigator->currentCustomers()->locate("CODCLIENTE", 1001));
    // Return on the grid opens the record on the customer located, 1001.
    QTest::keyClick(search->dbGridCli, Qt::Key_Return);
    auto *record =
        qobject_cast<CustomerRecordWindow *>(m.openWindow(kindOf<CustomerRecordWindow>()));
    QVERIFY(record);
    QTest::qWait(50); // the search window settles before the user acts
    hands.click(record->dbCliente);
    QCOMPARE(hands.focusName(), QStringLiteral("dbCliente"));
    // F11 from the record opens purchases for the record's customer, and its label shows that
    // customer's name.
    hands.press(Qt::Key_F11);
    QPointer<PurchasesWindow> first =
        qobject_cast<PurchasesWindow *>(m.openWindow("PurchasesWindow"));
    QVERIFY(first);
    QCOMPARE(first->lblNome->text(), QStringLiteral("JOSE DAS COUVES"));
    // The record moves on to ANA while JOSE's purchases stay open, minimised.
    qobject_cast<QMdiSubWindow *>(first->parentWidget())->showMinimized();
    m.area()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(record->parentWidget()));
    hands.click(record->btProximo);
    QCOMPARE(record->dbCliente->text(), QStringLiteral("ANA LIMA"));
    hands.click(record->dbCliente);
    // A second F11 for ANA is refused with a message naming the window and JOSE. JOSE's window
    // stays minimised and is still the only purchases window.
    hands.press(Qt::Key_F11);
    // JOSE's window is not passed off as ANA's: the user is told to close it first.
    QCOMPARE(boxes.lastText(), QStringLiteral("A janela \"%1\" está aberta para o cliente "
                                              "JOSE DAS COUVES (cartão 1001). Feche-a antes de "
                                              "abri-la para outro cliente.")
                                   .arg(first->windowTitle()));
    QVERIFY(first && qobject_cast<QMdiSubWindow *>(first->parentWidget())->isMinimized());
    QCOMPARE(m.openWindow("PurchasesWindow"), first.data());
    // QTRY_VERIFY waits for the QPointer to clear once the window is destroyed. Only then does F11
    // open a new window, for ANA.
    first->close();
    QTRY_VERIFY(!first);
    hands.click(record->dbCliente);
    hands.press(Qt::Key_F11);
    auto *second = qobject_cast<PurchasesWindow *>(m.openWindow("PurchasesWindow"));
    QVERIFY(second);
    QCOMPARE(second->lblNome->text(), QStringLiteral("ANA LIMA"));
}

// With 6 months of validity the next expiry is read out. With 0 it is not, even though a
// PontosValidade row exists.
void TstCustomerRecordWindow::nextExpiryHeardWithBalance_data() {
    QTest::addColumn<int>("months");
    QTest::newRow("validity 6 months") << 6;
    QTest::newRow("validity 0") << 0;
}

// 1001 gets 45 points, of which 30 expire in 20 days. The accessible name of lblPontos always
// contains the balance "45,00". It contains "A vencer: 30,00 em" with the formatted date only when
// months > 0.
void TstCustomerRecordWindow::nextExpiryHeardWithBalance() {
    QFETCH(int, months);
    const QDate due = QDate::currentDate().addDays(20);
    QVERIFY(m_db->exec("UPDATE Config SET VALIDADE = ?", {months}));
    QVERIFY(m_db->exec("UPDATE Clientes SET PONTOS = 45 WHERE CODCLIENTE = 1001"));
    QVERIFY(m_db->exec("INSERT INTO PontosValidade (CODCLIENTE, VALIDADE, RESTANTE) VALUES (1001, "
                       "?, 30)",
                       {due}));
    m_customers->customers()->locate("CODCLIENTE", 1001);
    CustomerRecordWindow w(m_customers.get(), false);
    Hands hands(&w);
    QVERIFY(hands.ready());
    QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(w.lblPontos);
    QVERIFY(heard);
    const QString spoken = heard->text(QAccessible::Name);
    QVERIFY2(spoken.contains(QStringLiteral("45,00")), qPrintable(spoken));
    QCOMPARE(spoken.contains(QStringLiteral("A vencer: 30,00 em ") + Formats::date(due)),
             months > 0);
}

QTEST_MAIN(TstCustomerRecordWindow)
#include "tst_customerrecordwindow.moc"
