/*
 * Drives a CustomerRecordWindow and an EmailExportDialog the way a user would and then reads the
 * Clientes and Privacidade tables to see what each action wrote. Every slot starts from a new
 * TestDb seeded with two customers: 1001 has no RECEBEREMAIL value and 1002 has 'T'. A
 * CustomerList opened on that database is the one the record windows share. openRecord moves that
 * list onto a card before it builds the window, because the window shows the list's current row.
 * Hands sends the clicks and keys. The ScriptedPresenter's shown list and lastText are read after
 * each action, and its yes() and no() choose how the next confirmation is answered.
 */
#include "db/dataset.h"
#include "domain/customers/customerlist.h"
#include "domain/privacy/privacylog.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/customers/customerrecordwindow.h"
#include "ui/exports/emailexportdialog.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The customer record's consent tick box, "Dados do cliente" and "Anonimizar cliente",
// and the e-mail export's respect for the consent, as a user meets them.
class TstCustomerPrivacy : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each slot. It leaves 1001's RECEBEREMAIL unset, so 1001 opens with the consent
    // box unticked, and stores 'T' for 1002, so 1002 opens ticked.
    void init();
    // Destroys the list before the database, so the list built on the database's connection is
    // gone while that connection still exists.
    void cleanup();
    void consentSurvivesGravarAndReopening();
    void newCustomerDoesNotAccept();
    void dataReportNeedsItsRight();
    void anonymiseAsksThenErases();
    void emailExportCountsWhoSaidNo();

  private:
    // The false argument opens the window on the current customer instead of adding one. The empty
    // rights callback leaves the data report usable, as dataReportNeedsItsRight shows when it sets
    // the callback back to empty.
    std::unique_ptr<CustomerRecordWindow> openRecord(int card);
    // The column is spliced into the SQL text, because a column or expression can't be bound,
    // while the card is bound. Callers may pass a whole expression, such as the concatenation in
    // anonymiseAsksThenErases.
    QString stored(const char *column, int card) {
        return m_db
            ->scalar(QStringLiteral("SELECT %1 FROM Clientes WHERE CODCLIENTE = ?")
                         .arg(QLatin1String(column)),
                     {card})
            .toString();
    }
    std::unique_ptr<TestDb> m_db;
    // The list every record window of a slot reads from and writes through. The window tests check
    // it after saving.
    std::unique_ptr<CustomerList> m_customers;
};

void TstCustomerPrivacy::init() {
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(m_db->exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, EMAIL, BLOQUEADO, PONTOS)"
                       " VALUES (1001, 'JOSE DAS COUVES', 'jose@x.com', 'F', 12)"));
    QVERIFY(m_db->exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, EMAIL, BLOQUEADO, RECEBEREMAIL)"
                       " VALUES (1002, 'ANA LIMA', 'ana@x.com', 'F', 'T')"));
    m_customers = std::make_unique<CustomerList>(m_db->db());
    QVERIFY(m_customers->open());
}

void TstCustomerPrivacy::cleanup() {
    m_customers.reset();
    m_db.reset();
}

std::unique_ptr<CustomerRecordWindow> TstCustomerPrivacy::openRecord(int card) {
    m_customers->customers()->locate("CODCLIENTE", card);
    auto w = std::make_unique<CustomerRecordWindow>(m_customers.get(), false);
    w->setPrivacyAccess(QStringLiteral("ADM"), {});
    return w;
}

// Pass true starts from 1001's unticked box, ticks it and expects 'T'. Pass false starts from the
// tick that pass true saved (so !accept is true) and unticks it to 'F'. Each pass therefore checks
// both the display and the save.
void TstCustomerPrivacy::consentSurvivesGravarAndReopening() {
    ScriptedPresenter boxes;
    for (const bool accept : {true, false}) {
        {
            auto w = openRecord(1001);
            Hands hands(w.get());
            QVERIFY(hands.ready());
            QCOMPARE(w->chkRecebeEmail->isChecked(), !accept);
            // While browsing, the box can't be changed. It only takes input after btAlterar puts
            // the record into editing.
            QVERIFY(!w->chkRecebeEmail->isEnabled());
            hands.click(w->btAlterar);
            // The box follows the e-mail address on Tab, and Space ticks it.
            hands.click(w->dbEmail);
            hands.tab();
            QCOMPARE(hands.focusName(), QString("chkRecebeEmail"));
            hands.press(Qt::Key_Space);
            QCOMPARE(w->chkRecebeEmail->isChecked(), accept);
            // F12 saves. An empty message list afterwards means no check refused the save, and
            // editing() going false means the record left edit mode.
            hands.press(Qt::Key_F12);
            QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
            QVERIFY(!w->editing());
        }
        // The box is stored as the letter 'T' or 'F', never as a boolean.
        QCOMPARE(stored("RECEBEREMAIL", 1001), QString(accept ? "T" : "F"));
        auto again = openRecord(1001);
        QCOMPARE(again->chkRecebeEmail->isChecked(), accept);
        // A screen reader tells the box by its caption and hears its state.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(again->chkRecebeEmail);
        QCOMPARE(a->text(QAccessible::Name), QString("Aceita receber e-mails"));
        QCOMPARE(a->state().checked, accept);
    }
    // Another customer's stored yes is kept by a Gravar that leaves the box alone.
    auto w = openRecord(1002);
    Hands hands(w.get());
    QVERIFY(hands.ready());
    hands.click(w->btAlterar);
    hands.press(Qt::Key_F12);
    QCOMPARE(stored("RECEBEREMAIL", 1002), QString("T"));
}

// Incluir has to clear the box even though the customer shown before it had the box ticked, so a
// new customer is saved with 'F'.
void TstCustomerPrivacy::newCustomerDoesNotAccept() {
    ScriptedPresenter boxes;
    auto w = openRecord(1002); // one who accepts is shown first
    Hands hands(w.get());
    QVERIFY(hands.ready());
    QVERIFY(w->chkRecebeEmail->isChecked());
    hands.click(w->btIncluir);
    QVERIFY(!w->chkRecebeEmail->isChecked());
    hands.retype(w->dbCliente, "NOVA CLIENTE");
    hands.press(Qt::Key_F12);
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    QCOMPARE(
        m_db->scalar("SELECT RECEBEREMAIL FROM Clientes WHERE CLIENTE = 'NOVA CLIENTE'").toString(),
        QString("F"));
}

// The rights callback returns false only for the tag "100200" and true for every other tag. That
// is enough to turn off btDadosCliente while btAnonimizar stays on.
void TstCustomerPrivacy::dataReportNeedsItsRight() {
    ScriptedPresenter boxes;
    auto w = openRecord(1001);
    // A user whose rights row for the report is off.
    w->setPrivacyAccess(QStringLiteral("ADM"), [](const QString &tag) -> std::optional<bool> {
        return tag != QStringLiteral("100200");
    });
    QList<Report::Layout> shown;
    // visualizar is replaced so that F8 hands the report layout to this lambda, which collects it,
    // instead of displaying it.
    w->visualizar = [&](Report::Layout l) { shown << l; };
    Hands hands(w.get());
    QVERIFY(hands.ready());
    QVERIFY(!w->btDadosCliente->isEnabled());
    QVERIFY(w->btAnonimizar->isEnabled());
    // F8 does nothing while its button is disabled, so no layout is collected.
    hands.press(Qt::Key_F8);
    QVERIFY(shown.isEmpty());
    // With the right, F8 opens the report of the customer shown and records it.
    w->setPrivacyAccess(QStringLiteral("ADM"), {});
    hands.press(Qt::Key_F8);
    QCOMPARE(shown.size(), 1);
    QStringList texts;
    // Text from every page is gathered, so the checks pass wherever the report places the card
    // line and the e-mail address.
    for (const Report::Page &p : shown.first().pages)
        texts += p.textList();
    QVERIFY(texts.contains("Nº Cartão 1001 - JOSE DAS COUVES"));
    QVERIFY(texts.contains("jose@x.com"));
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    // The DadosDoCliente entry in Privacidade records the user given to setPrivacyAccess and the
    // card shown, joined here into "ADM 1001".
    QCOMPARE(m_db->scalar("SELECT CODUSER || ' ' || CODCLIENTE FROM Privacidade WHERE ACAO = ?",
                          {PrivacyLog::DadosDoCliente})
                 .toString(),
             QString("ADM 1001"));
    // While the record is being changed the buttons wait.
    hands.click(w->btAlterar);
    QVERIFY(!w->btDadosCliente->isEnabled() && !w->btAnonimizar->isEnabled());
}

// The confirmation is asked twice. The answer no() must leave the name untouched, and the answer
// yes() must erase it.
void TstCustomerPrivacy::anonymiseAsksThenErases() {
    ScriptedPresenter boxes;
    auto w = openRecord(1001);
    Hands hands(w.get());
    QVERIFY(hands.ready());
    boxes.no();
    hands.press(Qt::Key_F10);
    QVERIFY(boxes.lastText().startsWith("Anonimizar o cliente JOSE DAS COUVES (cartão 1001)?"));
    QVERIFY(boxes.lastText().contains("não pode ser desfeita"));
    QCOMPARE(stored("CLIENTE", 1001), QString("JOSE DAS COUVES"));
    boxes.yes();
    hands.press(Qt::Key_F10);
    QCOMPARE(boxes.lastText(), QString("Cliente anonimizado."));
    // The concatenation checks three columns at once: the name becomes "CLIENTE ANONIMIZADO",
    // BLOQUEADO goes from 'F' to 'T', and the 12 points are kept. Together they read "CLIENTE
    // ANONIMIZADO" + "T" + "12".
    QCOMPARE(stored("CLIENTE || BLOQUEADO || CAST(PONTOS AS INTEGER)", 1001),
             QString("CLIENTE ANONIMIZADOT12"));
    QVERIFY(stored("EMAIL", 1001).isEmpty());
    // The window and the shared list show the customer as anonymised.
    QCOMPARE(w->dbCliente->text(), QString("CLIENTE ANONIMIZADO"));
    QVERIFY(w->dbEmail->text().isEmpty());
    QVERIFY(w->chkInativo->isChecked());
    QCOMPARE(m_customers->customers()->text("CLIENTE"), QString("CLIENTE ANONIMIZADO"));
    // Only the confirmed F10 writes a log entry. The refused one writes none.
    QCOMPARE(
        m_db->scalar("SELECT COUNT(*) FROM Privacidade WHERE ACAO = ?", {PrivacyLog::Anonimizacao})
            .toInt(),
        1);
}

// The dialog fills its counters while it is being built, before any key is pressed. With the two
// seeded customers it shows 1 with e-mail, 1 refusing and 0 to receive.
void TstCustomerPrivacy::emailExportCountsWhoSaidNo() {
    ScriptedPresenter boxes;
    EmailExportDialog d(m_db->db(), QStringLiteral("ADM"));
    Hands hands(&d);
    QVERIFY(hands.ready());
    QCOMPARE(d.edTotComEmail->text(), QString("1"));
    // The refusal counter is checked through the accessibility interface, so its name comes from
    // the label a screen reader reads with it.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(d.edTotNaoAceitam);
    QCOMPARE(a->text(QAccessible::Name), QString("Não aceitam receber e-mails:"));
    QCOMPARE(a->text(QAccessible::Value), QString("1"));
    QCOMPARE(d.edTotReceber->text(), QString("0"));
    // The export button has the focus when the dialog opens, so Space starts the export.
    QCOMPARE(hands.focusName(), QString("btExportar"));
    hands.press(Qt::Key_Space);
    QVERIFY2(boxes.lastText().startsWith("Exportação efetuada com sucesso !"),
             qPrintable(boxes.lastText()));
    // The export writes one Privacidade row with the user and the action name. Its DETALHE ends
    // with the file name and the number of customers exported.
    QCOMPARE(m_db->scalar("SELECT CODUSER || ' ' || ACAO FROM Privacidade").toString(),
             QString("ADM Exportação de e-mails"));
    QVERIFY(m_db->scalar("SELECT DETALHE FROM Privacidade")
                .toString()
                .endsWith("Email.csv: 1 cliente(s)"));
}

// Builds a main that runs every private slot in its own init and cleanup, and each row of a _data
// function as a separate case.
QTEST_MAIN(TstCustomerPrivacy)
#include "tst_customerprivacy.moc"
