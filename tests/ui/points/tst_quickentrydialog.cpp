/*
 * Qt Test cases for the quick points-entry dialog and for the PointsRule, PurchaseEntry and Expiry
 * code it uses. The data-driven cases check how points are rounded and which customer each search
 * key finds in the fixture. The other cases build the dialog over a fresh TestDb and drive it
 * either through its widgets and runSearch or through Hands, which sends real keys and clicks to
 * the focused widget. A ScriptedPresenter answers and records the message boxes. Results are read
 * back from Vendas and Clientes and from the voucher file written to the port named in Config.ini.
 * A purchase is stored only after a customer is found, an attendant is picked, a value is entered
 * and the confirmation is answered Yes.
 */
#include "domain/points/expiry.h"
#include "domain/points/pointsrule.h"
#include "domain/points/purchaseentry.h"
#include "foundation/workstationsettings.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/points/quickentrydialog.h"

#include "foundation/formats.h"

#include <QAccessible>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using Key = PurchaseEntry::Key;

class TstQuickEntryDialog : public QObject {
    Q_OBJECT
  private slots:
    void points_data();
    void points();
    void searches_data();
    void searches();
    void confirmYesAndNo();
    void refusals();
    void voucherToPort();
    void keyboardCreditsCustomerShown_data();
    void keyboardCreditsCustomerShown();
    void valueTypedWithDotRefused();
    void closingLooksNothingUp();
    void validityDatesPurchaseAndVoucher_data();
    void validityDatesPurchaseAndVoucher();

  private:
    static void fixture(TestDb &t);
    // The raw voucher's port: a file in the installation folder, named in Config.ini.
    static QString voucherPort(TestDb &t);
};

// Customer 12 is blocked ('S') with 10 points and 40 accumulated; customers 25 and 30 share the
// name JOSÉ and the mobile 7777, so the searches can be checked for which duplicate wins.
void TstQuickEntryDialog::fixture(TestDb &t) {
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO Funcionarios (CODFUNC, FUNCIONARIO) VALUES ('07', 'LÚCIA')"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, CARTAOADICIONAL, CPF, TELRES, "
                   "TELCOM, TELCELULAR, PONTOS, PONTOSACUMULADOS, BLOQUEADO) VALUES "
                   "(12, 'MARIA', 'AD-12', '111.444.777-35', '3333-0000', '5555-1111', "
                   "'9999-2222', 10, 40, 'S')"));
    // Telephone 5555-1111 is the home number of 30 and the work number of 12.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, TELRES, TELCELULAR) VALUES "
                   "(30, 'JOSÉ', '5555-1111', '7777')"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, TELCELULAR) VALUES (25, 'JOSÉ', "
                   "'7777')"));
}

// Appends a section to Config.ini whose Porta entry is the file path, using CRLF line ends; if the
// file can't be opened for appending, nothing is written and the path is still returned.
QString TstQuickEntryDialog::voucherPort(TestDb &t) {
    const QString port = t.home() + "/lpt1.txt";
    QFile ini(t.home() + "/Config.ini");
    if (ini.open(QIODevice::Append))
        ini.write("[IMPRESS\xc3O]\r\nPorta=" + port.toUtf8() + "\r\n");
    return port;
}

// Expected points are value / price per point rounded to two decimals, half up.
void TstQuickEntryDialog::points_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("perPoint");
    QTest::addColumn<double>("expected");
    QTest::newRow("25,00 / 2,00") << 25.0 << 2.0 << 12.5;
    // 10 / 3 = 3.333… gives 3.33, while 20 / 3 = 6.666… gives 6.67.
    QTest::newRow("10,00 / 3,00") << 10.0 << 3.0 << 3.33;
    // 0.01 / 10 = 0.001 rounds down to 0.
    QTest::newRow("0,01 / 10,00") << 0.01 << 10.0 << 0.0;
    QTest::newRow("0,01 / 1,00") << 0.01 << 1.0 << 0.01;
    QTest::newRow("half up 0,125") << 0.125 << 1.0 << 0.13;
    // 1.005 is held in binary just below 1.005, yet it must round to 1.01 as the decimal value
    // would.
    QTest::newRow("decimal half 1,005") << 1.005 << 1.0 << 1.01;
    QTest::newRow("20,00 / 3,00") << 20.0 << 3.0 << 6.67;
}

void TstQuickEntryDialog::points() {
    QFETCH(double, value);
    QFETCH(double, perPoint);
    QFETCH(double, expected);
    // QCOMPARE on doubles is a fuzzy compare, so 3.33 matches a result that is within floating
    // error of it.
    QCOMPARE(PointsRule::quickEntry(value, perPoint), expected);
}

void TstQuickEntryDialog::searches_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    // found is the expected CODCLIENTE, or 0 when the search must return no customer.
    QTest::addColumn<int>("found"); // 0: none
    QTest::newRow("card") << int(Key::Card) << "12" << 12;
    // The card match is exact on the typed text: leading zeros or letters find no one.
    QTest::newRow("card with leading zeros") << int(Key::Card) << "0012" << 0;
    QTest::newRow("card not a number") << int(Key::Card) << "12A" << 0;
    QTest::newRow("additional") << int(Key::AdditionalCard) << "AD-12" << 12;
    // The additional card matches only in its stored case.
    QTest::newRow("additional other case") << int(Key::AdditionalCard) << "ad-12" << 0;
    QTest::newRow("cpf") << int(Key::Cpf) << "111.444.777-35" << 12;
    // 30 has the number as its home phone and 12 as its work phone; the home phone is preferred.
    QTest::newRow("home phone wins over work phone") << int(Key::Phone) << "5555-1111" << 30;
    // 25 and 30 both have the mobile 7777; the lower code, 25, is returned.
    QTest::newRow("mobile, lowest code") << int(Key::Phone) << "7777" << 25;
    QTest::newRow("mobile of 12") << int(Key::Phone) << "9999-2222" << 12;
    QTest::newRow("same name, lowest code") << int(Key::Name) << "JOSÉ" << 25;
    // The typed quote is matched as plain text, so it finds no customer.
    QTest::newRow("name quote literal") << int(Key::Name) << "' OR 1=1 --" << 0;
}

void TstQuickEntryDialog::searches() {
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(int, found);
    TestDb t;
    fixture(t);
    PurchaseEntry e(t.db());
    QString error;
    const auto c = e.find(Key(key), typed, &error);
    // Finding nobody is no error: the result is empty and error stays blank.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(c ? c->value("CODCLIENTE").toInt() : 0, found);
}

void TstQuickEntryDialog::confirmYesAndNo() {
    TestDb t;
    fixture(t);
    // Two reais per point, with the voucher setting off so nothing is printed.
    QVERIFY(t.exec("UPDATE Config SET PONTOS = 2, FILIPETA = 'N'"));
    ScriptedPresenter p;
    QuickEntryDialog w(t.db(), WorkstationSettings::read());
    // The names come once the window shows.
    w.show();
    // The names are loaded after show: a blank entry of 30 spaces plus the three customers gives
    // 4.
    QTRY_COMPARE(w.ComboCli->count(), 4);
    QCOMPARE(w.ComboCli->itemText(0), QString(30, ' '));
    // No attendant is preselected.
    QCOMPARE(w.ComboAtend->currentIndex(), -1);

    w.edCartao->setText("12");
    w.runSearch(Key::Card);
    QCOMPARE(w.lblCliente->text(), QString("MARIA"));
    // The home, work and mobile numbers are joined with two spaces.
    QCOMPARE(w.lblTelefones->text(), QString("Tels.: 3333-0000  5555-1111  9999-2222"));
    QCOMPARE(w.lblPontos->text(), QString("10,00"));
    QCOMPARE(w.edCartaoAdicional->text(), QString("AD-12"));
    w.ComboAtend->setCurrentIndex(0);
    w.dbValor->setValue(25);
    // Answering No stores nothing, and the dialog still clears the search.
    p.no();
    w.btConfirmar->click();
    QCOMPARE(p.lastText(), QString("Confirma a inclusão dos pontos?"));
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas").toInt(), 0);
    QVERIFY(w.lblCliente->text().isEmpty()); // "Nova procura" follows No too
    QVERIFY(!w.cliente());

    w.edTel->setText("9999-2222");
    w.runSearch(Key::Phone);
    // Found by the mobile number, the phone box then shows the customer's home number.
    QCOMPARE(w.edTel->text(), QString("3333-0000"));
    w.ComboAtend->setCurrentIndex(0);
    w.dbValor->setValue(25);
    p.yes();
    // F12 while still in Valor: the points are computed before confirming.
    w.btConfirmar->click();
    // 25 / 2 = 12.5 points, and no payment form is stored.
    QCOMPARE(t.scalar("SELECT CODCLI || '|' || CODFUNC || '|' || VALOR || '|' || PONTOS || '|' "
                      "|| COALESCE(FORMAPAGTO, 'null') FROM Vendas")
                 .toString(),
             QString("12|07|25.00000000000000|12.50000000000000|null"));
    QCOMPARE(t.scalar("SELECT DATAVENDA FROM Vendas").toDate(), QDate::currentDate());
    // The balance becomes 10 + 12.5 = 22.5 and the accumulated total 40 + 12.5 = 52.5; the
    // purchase also unblocks the customer and makes today the last purchase.
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 12").toDouble(), 22.5);
    QCOMPARE(t.scalar("SELECT PONTOSACUMULADOS FROM Clientes WHERE CODCLIENTE = 12").toDouble(),
             52.5);
    QCOMPARE(t.scalar("SELECT BLOQUEADO FROM Clientes WHERE CODCLIENTE = 12").toString(),
             QString("N"));
    QCOMPARE(t.scalar("SELECT ULTIMACOMPRA FROM Clientes WHERE CODCLIENTE = 12").toDate(),
             QDate::currentDate());
    // After the save the card box is cleared for the next customer.
    QVERIFY(w.edCartao->text().isEmpty());
}

void TstQuickEntryDialog::refusals() {
    TestDb t;
    fixture(t);
    ScriptedPresenter p;
    QuickEntryDialog w(t.db(), WorkstationSettings::read());
    // No customer found yet.
    w.dbValor->setValue(10);
    w.btConfirmar->click();
    // Confirm with no customer shows a single message and stops.
    QCOMPARE(p.shown.size(), 1);
    // Not found: the message, and the previous customer no longer counts.
    w.edCartao->setText("12");
    w.runSearch(Key::Card);
    // A failed search by additional card clears customer 12, who was found by card just before.
    w.edCartaoAdicional->setText("NOPE");
    w.runSearch(Key::AdditionalCard);
    QCOMPARE(p.lastText(), QString("Este Cartão Adicional não está cadastrado!"));
    QVERIFY(!w.cliente());
    w.edCartao->setText("12");
    w.runSearch(Key::Card);
    w.btConfirmar->click();
    // Then the attendant is checked: first empty, then a name not on the list, then a value of
    // zero.
    QCOMPARE(p.lastText(), QString("Preencha o campo ATENDENTE!"));
    w.ComboAtend->setEditText("FULANO");
    w.btConfirmar->click();
    QCOMPARE(p.lastText(), QString("Este atendente não está cadastrado!"));
    w.ComboAtend->setCurrentIndex(0);
    w.dbValor->setValue(0);
    w.btConfirmar->click();
    QCOMPARE(p.lastText(), QString("Preencha o VALOR da venda!"));
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas").toInt(), 0);
}

void TstQuickEntryDialog::voucherToPort() {
    TestDb t;
    fixture(t);
    const QString port = voucherPort(t);
    // At one real per point, the 1234.5 below earns 1234.5 points.
    QVERIFY(t.exec("UPDATE Config SET PONTOS = 1, FILIPETA = 'S', TIPOIMPRESSORA = NULL, "
                   "LINHASAPOS = 0"));
    ScriptedPresenter p;
    QuickEntryDialog w(t.db(), WorkstationSettings::read());
    w.edCartao->setText("12");
    w.runSearch(Key::Card);
    w.ComboAtend->setCurrentIndex(0);
    w.dbValor->setValue(1234.5);
    p.yes();
    w.btConfirmar->click();
    QFile f(port);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.contains("Cliente: MARIA\r\n"));
    QVERIFY(bytes.contains("N.Cartao: 12\r\n"));
    QVERIFY(bytes.contains("Pontos conquistados: 1.234,50\r\n"));
    // The balance is 10 + 1234.5 = 1244.5, shown with a thousands dot and a decimal comma.
    QVERIFY(bytes.contains("Saldo de pontos    : 1.244,50\r\n"));

    // A port that cannot be opened is reported; the purchase stays stored.
    QVERIFY(QFile::remove(port));
    // A folder now stands at the port's path, so it can't be opened as a file.
    QVERIFY(QDir().mkpath(port));
    w.edCartao->setText("12");
    w.runSearch(Key::Card);
    w.ComboAtend->setCurrentIndex(0);
    w.dbValor->setValue(10);
    p.clear();
    p.yes();
    w.btConfirmar->click();
    // Two messages: the confirmation and the port error; the sale is still stored, making 2.
    QCOMPARE(p.shown.size(), 2);
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas").toInt(), 2);
}

void TstQuickEntryDialog::keyboardCreditsCustomerShown_data() {
    // Keys pressed from the window's start (cursor in Nº Cartão); "@edTel" clicks a box.
    QTest::addColumn<QStringList>("steps");
    // Each step is a key name, text to type, or "@" and a widget's object name to click.
    QTest::addColumn<int>("credited");
    // ANA (50) shares her home telephone with PEDRO (10); JOSÉ (60) shares his name with
    // another JOSÉ (20): each found customer is the one credited.
    QTest::newRow("CPF + Enter") << QStringList{"Tab", "Tab", "11144477735", "Enter"} << 50;
    QTest::newRow("telephone + Enter")
        << QStringList{"Tab", "Tab", "Tab", "4444-1111", "Enter"} << 60;
    QTest::newRow("card, then arrows through Nome")
        << QStringList{"60", "Enter", "Down", "Enter", "@edTel", "Down", "Escape", "Down"} << 60;
}

void TstQuickEntryDialog::keyboardCreditsCustomerShown() {
    QFETCH(QStringList, steps);
    QFETCH(int, credited);
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("UPDATE Config SET PONTOS = 1, FILIPETA = 'N'"));
    QVERIFY(t.exec("INSERT INTO Funcionarios (CODFUNC, FUNCIONARIO) VALUES ('07', 'LÚCIA')"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, CPF, TELRES) VALUES "
                   "(10, 'PEDRO SOUZA', NULL, '3333-0000')"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, CPF, TELRES) VALUES "
                   "(50, 'ANA SOUZA', '111.444.777-35', '3333-0000')"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, TELRES) VALUES "
                   "(20, 'JOSÉ', '9999-0000')"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, TELRES) VALUES "
                   "(60, 'JOSÉ', '4444-1111')"));
    ScriptedPresenter p;
    QuickEntryDialog w(t.db(), WorkstationSettings::read());
    Hands hands(&w);
    QVERIFY(hands.ready());
    QCOMPARE(hands.focusName(), QStringLiteral("edCartao"));
    // The blank entry plus the four customers gives 5.
    QTRY_COMPARE(w.ComboCli->count(), 5);
    const QHash<QString, int> keys{{"Tab", Qt::Key_Tab},
                                   {"Enter", Qt::Key_Return},
                                   {"Down", Qt::Key_Down},
                                   {"Up", Qt::Key_Up},
                                   {"Escape", Qt::Key_Escape}};
    // Named keys are pressed, "@" steps click the child widget with that object name, and any
    // other step is typed as text.
    for (const QString &step : steps) {
        if (keys.contains(step))
            hands.press(keys.value(step));
        else if (step.startsWith('@'))
            hands.click(w.findChild<QWidget *>(step.mid(1)));
        else
            hands.type(step);
    }
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.lastText()));
    QCOMPARE(w.cliente() ? w.cliente()->value("CODCLIENTE").toInt() : 0, credited);
    // The attendant is picked from its list, the value typed, F12 confirms.
    hands.click(w.ComboAtend);
    // Typing L in the attendant box selects LÚCIA.
    hands.type("L");
    hands.enter();
    QCOMPARE(w.ComboAtend->currentText(), QStringLiteral("LÚCIA"));
    hands.click(w.dbValor);
    // Ctrl+A selects the old value so the typed text replaces it.
    hands.press(Qt::Key_A, Qt::ControlModifier);
    hands.type("25,00");
    p.yes();
    hands.press(Qt::Key_F12);
    QCOMPARE(p.lastText(), QStringLiteral("Confirma a inclusão dos pontos?"));
    QCOMPARE(t.scalar("SELECT CODCLI || '|' || PONTOS FROM Vendas").toString(),
             QStringLiteral("%1|25.00000000000000").arg(credited));
    // These customers are inserted without points, so a sum of 25 means only the one found was
    // credited.
    QCOMPARE(t.scalar("SELECT SUM(PONTOS) FROM Clientes").toDouble(), 25.0);
}

void TstQuickEntryDialog::valueTypedWithDotRefused() {
    TestDb t;
    fixture(t);
    QVERIFY(t.exec("UPDATE Config SET PONTOS = 1, FILIPETA = 'N'"));
    ScriptedPresenter p;
    QuickEntryDialog w(t.db(), WorkstationSettings::read());
    Hands hands(&w);
    QVERIFY(hands.ready());
    // The card 12 and Enter, then L and Enter for the attendant.
    hands.type("12");
    hands.enter();
    hands.type("L");
    hands.enter();
    hands.click(w.dbValor);
    hands.press(Qt::Key_A, Qt::ControlModifier);
    hands.type("0.50");
    hands.enter();
    // With a dot the value is refused with the invalid-number message, and focus stays in the
    // value box.
    QCOMPARE(p.lastText(), Formats::invalidNumberMessage("0.50"));
    QCOMPARE(hands.focusName(), QStringLiteral("dbValor"));
    p.yes();
    hands.press(Qt::Key_F12);
    // F12 then stores nothing, since the value was refused.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas").toInt(), 0);
    // Written the Brazilian way it counts.
    hands.press(Qt::Key_A, Qt::ControlModifier);
    hands.type("0,50");
    hands.press(Qt::Key_F12);
    // Typed with a decimal comma, 0,50 is stored as 0.5.
    QCOMPARE(t.scalar("SELECT VALOR FROM Vendas").toDouble(), 0.5);
}

void TstQuickEntryDialog::closingLooksNothingUp() {
    // A card typed and not found is said when the box is left for another field; a click
    // on "Fechar" closes without looking it up.
    TestDb t;
    fixture(t);
    ScriptedPresenter p;
    QuickEntryDialog w(t.db(), WorkstationSettings::read());
    Hands hands(&w);
    QVERIFY(hands.ready());
    hands.type("99");
    // Leaving the card box for the phone box runs the lookup, and focus goes back to the card box.
    hands.click(w.edTel);
    QCOMPARE(p.texts(), QStringList{"Este Cartão não está cadastrado!"});
    QCOMPARE(hands.focusName(), QStringLiteral("edCartao"));
    hands.click(w.btFechar);
    // Fechar adds no message and hides the dialog.
    QCOMPARE(p.shown.size(), 1);
    QVERIFY(!w.isVisible());
}

void TstQuickEntryDialog::validityDatesPurchaseAndVoucher_data() {
    QTest::addColumn<int>("months");
    QTest::newRow("validity 6 months") << 6;
    // With 0 months no expiry is kept.
    QTest::newRow("validity 0: as before") << 0;
}

void TstQuickEntryDialog::validityDatesPurchaseAndVoucher() {
    QFETCH(int, months);
    TestDb t;
    fixture(t);
    const QString port = voucherPort(t);
    QVERIFY(t.exec("UPDATE Config SET PONTOS = 1, FILIPETA = 'S', TIPOIMPRESSORA = NULL, "
                   "LINHASAPOS = 0, VALIDADE = ?",
                   {months}));
    ScriptedPresenter p;
    QuickEntryDialog w(t.db(), WorkstationSettings::read());
    Hands hands(&w);
    QVERIFY(hands.ready());
    QTRY_COMPARE(w.ComboCli->count(), 4);
    const auto purchase = [&](const char *value) {
        hands.click(w.edCartao);
        hands.type("12");
        hands.enter();
        hands.click(w.ComboAtend);
        hands.type("L");
        hands.enter();
        hands.click(w.dbValor);
        hands.press(Qt::Key_A, Qt::ControlModifier);
        hands.type(QString::fromLatin1(value));
        p.yes();
        hands.press(Qt::Key_F12);
    };
    purchase("30,00");
    const QDate today = QDate::currentDate();
    // The expected expiry date for today and the month count.
    const QDate expires = Expiry::dateFor(today, months);
    const QVariant stored = t.scalar("SELECT VALIDADE FROM Vendas");
    // VALIDADE is null only when no validity is set.
    QCOMPARE(stored.isNull(), months == 0);
    // With 0 months the null reads back as an invalid date, so this holds only if Expiry::dateFor
    // also gives one for 0.
    QCOMPARE(stored.toDate(), expires);
    QFile f(port);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // The voucher balance is 10 + 30 = 40; with a validity, the line about when the 30 points
    // expire comes right after it.
    const QByteArray line = "Vencem em " + Formats::date(expires).toLatin1() + ": 30,00 pontos\r\n";
    if (months == 0)
        QVERIFY(bytes.contains("Saldo de pontos    : 40,00\r\n \r\n"));
    else
        QVERIFY2(bytes.contains("Saldo de pontos    : 40,00\r\n" + line), bytes.constData());
    QCOMPARE(bytes.contains("Vencem em"), months > 0);
    // The next customer shown: the notice is heard with the balance.
    QVERIFY(QFile::remove(port));
    hands.click(w.edCartao);
    hands.type("12");
    hands.enter();
    // The balance label's accessible name is what a screen reader says: the balance, plus the
    // expiry notice when points are due to expire.
    QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(w.lblPontos);
    QVERIFY(heard);
    const QString notice = QStringLiteral("A vencer: 30,00 em ") + Formats::date(expires);
    QCOMPARE(heard->text(QAccessible::Name).contains(notice), months > 0);
    QVERIFY(heard->text(QAccessible::Name).contains(QStringLiteral("40,00")));
}

QTEST_MAIN(TstQuickEntryDialog)
#include "tst_quickentrydialog.moc"
