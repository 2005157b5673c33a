/*
 * Exercises the points maintenance windows against a test database, with a scripted presenter
 * answering and recording message boxes. CreditDebitWindow finds customers by card or by
 * additional card, and refuses when no customer is found or the points are zero. Credits and
 * debits change both balances, add a DebCred row and reset the form. When the card is retyped, the
 * credit goes to the newly typed card. PointsCancellationWindow zeroes balances by BLOQUEADO group
 * only after confirmation. StatusUpdateDialog marks customers active or inactive against a cut-off
 * date set by an inactivity period in months.
 */
#include "domain/points/pointsmaintenance.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/points/creditdebitwindow.h"
#include "ui/points/pointscancellationwindow.h"
#include "ui/points/statusupdatedialog.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using PointsMaintenance::Group;

class TstPointsMaintenance : public QObject {
    Q_OBJECT
  private slots:
    void creditDebitWindow();
    void cardSearchMessages();
    void retypedCardCreditsNewCustomer_data();
    void retypedCardCreditsNewCustomer();
    void cancelByFlag_data();
    void cancelByFlag();
    void statusCutOff();
};

void TstPointsMaintenance::creditDebitWindow() {
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, CARTAOADICIONAL, PONTOS, "
                   "PONTOSACUMULADOS) VALUES (12, 'ANA', 'X9', 30, 100)"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (13, 'SEM SALDO')"));
    ScriptedPresenter p;
    CreditDebitWindow w(t.db(), "ADM");
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Refused before a customer is found.
    w.edPontos->setValue(5);
    w.btConfirmar->click();
    QCOMPARE(p.shown.size(), 1);
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM DebCred").toInt(), 0);

    // A debit past the balance goes negative and is recorded as "D".
    w.edCartao->setFocus();
    QTest::keyClicks(w.edCartao, "12");
    QTest::keyClick(w.edCartao, Qt::Key_Return);
    // Lets queued events run so the lookup triggered by Return fills the customer fields and moves
    // focus before they are read.
    QTest::qWait(1);
    QCOMPARE(w.edCartaoAdicional->text(), QString("X9"));
    QCOMPARE(w.edSaldo->text(), QString("30,00"));
    QVERIFY(w.rbCreditar->hasFocus());
    w.rbDebitar->setChecked(true);
    w.edPontos->setValue(50);
    w.btConfirmar->click();
    QCOMPARE(p.lastText(), QString("Operação efetuada com sucesso!"));
    // A debit of 50 from 30 gives -20. PONTOSACUMULADOS also drops by 50, from 100 to 50. The
    // DebCred row keeps the points in the database's full decimal text.
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 12").toDouble(), -20.0);
    QCOMPARE(t.scalar("SELECT PONTOSACUMULADOS FROM Clientes WHERE CODCLIENTE = 12").toDouble(),
             50.0);
    QCOMPARE(t.scalar("SELECT TIPO || '|' || PONTOS || '|' || CODUSER FROM DebCred").toString(),
             QString("D|50.00000000000000|ADM"));
    // Back to the starting state.
    QVERIFY(w.edCartao->text().isEmpty());
    QVERIFY(w.rbCreditar->isChecked());
    QCOMPARE(w.edPontos->value(), 0.0);

    // Zero points are refused; a negative credit lowers the balances as typed.
    w.edCartaoAdicional->setText("X9");
    // Called directly, as leaving the box would, to look the customer up by additional card X9.
    // This fills edCartao with 12.
    w.edCartaoAdicionalExit();
    QCOMPARE(w.edCartao->text(), QString("12"));
    w.btConfirmar->click();
    QCOMPARE(p.lastText(), QString("Preencha o campos Pontos a creditar/debitar!"));
    w.edPontos->setValue(-5);
    w.btConfirmar->click();
    // The credit of -5 is applied as typed: -20 becomes -25, and a "C" row with -5 is recorded.
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 12").toDouble(), -25.0);
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM DebCred WHERE TIPO = 'C' AND PONTOS = -5").toInt(), 1);

    // A customer whose balances are still empty gets the credit, not an empty balance.
    w.edCartao->setText("13");
    w.edCartaoExit();
    w.edPontos->setValue(7.5);
    w.btConfirmar->click();
    // Customer 13 was inserted with no balances, yet a 7.5 credit leaves PONTOS at 7.5, so an
    // empty balance counts as zero.
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 13").toDouble(), 7.5);
}

void TstPointsMaintenance::cardSearchMessages() {
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter p;
    CreditDebitWindow w(t.db(), "ADM");
    w.edCartao->setText("0012x");
    w.edCartaoExit();
    // A card that matches no customer gets the not-registered message and the box is emptied. An
    // unknown additional card below is handled the same way.
    QCOMPARE(p.lastText(), QString("Este Nº de Cartão não está cadastrado!"));
    QVERIFY(w.edCartao->text().isEmpty());
    w.edCartaoAdicional->setText("NOPE");
    w.edCartaoAdicionalExit();
    QCOMPARE(p.lastText(), QString("Este Nº de Cartão Adicional não está cadastrado!"));
    QVERIFY(w.edCartaoAdicional->text().isEmpty());
}

void TstPointsMaintenance::cancelByFlag_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("cleared"); // which of T, S, F, N, empty, null are zeroed
    QTest::newRow("inactive") << int(Group::Inactive) << "TS";
    // Inactive covers T and S, and active covers F, N, empty and null. Each customer falls in
    // exactly one group, and "all" clears all six.
    QTest::newRow("active") << int(Group::Active) << "FNE0";
    QTest::newRow("all") << int(Group::All) << "TSFNE0";
}

void TstPointsMaintenance::cancelByFlag() {
    QFETCH(int, group);
    QFETCH(QString, cleared);
    TestDb t;
    QVERIFY(t.ok());
    // Flags by code: 1 T, 2 S, 3 F, 4 N, 5 empty, 6 null.
    const QStringList flags = {"T", "S", "F", "N", "", ""};
    for (int i = 0; i < flags.size(); ++i)
        QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, BLOQUEADO, PONTOS, PONTOSACUMULADOS) "
                       "VALUES (?, ?, 10, 20)",
                       {i + 1, i == 5 ? QVariant(QMetaType(QMetaType::QString)) : flags[i]}));
    ScriptedPresenter p;
    PointsCancellationWindow w(t.db());
    (group == int(Group::Inactive) ? w.rbInativos
     : group == int(Group::Active) ? w.rbAtivos
                                   : w.rbTodos)
        ->setChecked(true);
    // Cancel (the preselected button) changes nothing.
    w.btConfirmar->click();
    QCOMPARE(p.lastCaption(), QString("ATENÇÃO!"));
    // Cancel is the preselected answer, and after it the total is still 6 customers × 10 = 60
    // points.
    QCOMPARE(p.shown.last().defaultButton, MessageBoxRequest::AnswerCancel);
    QCOMPARE(t.scalar("SELECT SUM(PONTOS) FROM Clientes").toDouble(), 60.0);
    p.ok();
    w.btConfirmar->click();
    // The bar ends at 6, one step per customer, whichever group was chosen.
    QCOMPARE(w.BarraProgresso->value(), 6);
    const QString codes = "TSFNE0";
    for (int i = 0; i < 6; ++i) {
        // codes[i] gives the flag letter of customer i+1, with E for empty and 0 for null, so a
        // letter present in cleared marks a customer expected at zero.
        const bool zero = cleared.contains(codes[i]);
        QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = ?", {i + 1}).toDouble(),
                 zero ? 0.0 : 10.0);
        QCOMPARE(t.scalar("SELECT PONTOSACUMULADOS FROM Clientes WHERE CODCLIENTE = ?", {i + 1})
                     .toDouble(),
                 zero ? 0.0 : 20.0);
    }
}

void TstPointsMaintenance::statusCutOff() {
    // Six months back from 31 Aug 2024 lands on 29 Feb 2024, the last day of that leap-year
    // February.
    QCOMPARE(PointsMaintenance::inactivityLimit(QDate(2024, 8, 31), 6), QDate(2024, 2, 29));
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, ULTIMACOMPRA, BLOQUEADO) VALUES (1, "
                   "'2024-02-29', 'N')"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, ULTIMACOMPRA, BLOQUEADO) VALUES (2, "
                   "'2024-03-01', 'T')"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE) VALUES (3)"));
    QVERIFY(t.exec("UPDATE Config SET MESESINATIVOS = 6"));
    ScriptedPresenter p;
    StatusUpdateDialog w(t.db());
    // Fixes today so the cut-off is 29 Feb 2024 whatever the date of the run.
    w.today = [] { return QDate(2024, 8, 31); };
    w.btIniciar->click();
    QCOMPARE(p.lastText(), QString("Fim da atualização!"));
    QCOMPARE(w.BarraProgresso->value(), 3);
    // Customer 1, last buying on the cut-off day, becomes S. Customer 2, buying the day after,
    // becomes N although it was T. Customer 3, with no purchase date, becomes S.
    QCOMPARE(t.scalar("SELECT LIST(BLOQUEADO, '') FROM (SELECT BLOQUEADO FROM Clientes ORDER BY "
                      "CODCLIENTE)")
                 .toString(),
             QString("SNS"));
}

void TstPointsMaintenance::retypedCardCreditsNewCustomer_data() {
    QTest::addColumn<bool>("altC"); // else a click into Pontos, then on Confirmar
    QTest::newRow("click into Pontos") << false;
    QTest::newRow("Alt+C") << true;
}

void TstPointsMaintenance::retypedCardCreditsNewCustomer() {
    QFETCH(bool, altC);
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS) VALUES "
                   "(12, 'ANA', 30, 30)"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS) VALUES "
                   "(30, 'BIA', 0, 0)"));
    ScriptedPresenter p;
    CreditDebitWindow w(t.db(), "ADM");
    Hands hands(&w);
    QVERIFY(hands.ready());
    hands.type("12");
    hands.enter();
    QCOMPARE(w.edCliente->text(), QStringLiteral("ANA"));
    QCOMPARE(hands.focusName(), QStringLiteral("rbCreditar"));
    // Customer 12 was found first. Whether the card is retyped before Pontos or last and confirmed
    // with Alt+C, the credit must go to card 30.
    if (altC) {
        hands.retype(w.edPontos, "5");
        hands.retype(w.edCartao, "30");
        QVERIFY(w.edCliente->text().isEmpty()); // the customer found is dropped
        hands.press(Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(p.lastText(), QStringLiteral("Operação efetuada com sucesso!"));
    } else {
        hands.retype(w.edCartao, "30");
        hands.retype(w.edPontos, "5");
        // Leaving the card box for Pontos looks up card 30, so BIA is shown before Confirmar is
        // clicked.
        QCOMPARE(w.edCliente->text(), QStringLiteral("BIA"));
        hands.click(w.btConfirmar);
        QCOMPARE(p.lastText(), QStringLiteral("Operação efetuada com sucesso!"));
    }
    // DebCred must hold a single row, for customer 30 with 5 points, and ANA's 30 points stay
    // untouched.
    QCOMPARE(t.scalar("SELECT CODCLIENTE || '|' || PONTOS FROM DebCred").toString(),
             QStringLiteral("30|5.000000000000000"));
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 12").toDouble(), 30.0);
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 30").toDouble(), 5.0);
}

QTEST_MAIN(TstPointsMaintenance)
#include "tst_pointsmaintenance.moc"
