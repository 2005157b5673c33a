/*
 * Exercises SystemSettingsDialog and PrintSettingsDialog over the single Config row of a fresh
 * test database. Each test first sets Config by SQL and opens a dialog. It then fills fields
 * directly or through Hands, triggers the save, and compares the stored columns and any message
 * shown. Data-driven tests cover the accepted and refused number formats, the limits on months and
 * on validity, and how the printer combos map stored letters to shown text and back. The password
 * tests check that the stored value is in the protected form that Passwords::verify accepts.
 */
#include "domain/points/configrow.h"
#include "domain/security/passwords.h"
#include "foundation/formats.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/kit/numberedit.h"
#include "ui/points/printsettingsdialog.h"
#include "ui/points/systemsettingsdialog.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The two settings windows over the Config row.
class TstSettingsDialogs : public QObject {
    Q_OBJECT
  private slots:
    void firstSaveInsertsRow();
    void passwordProtected();
    void clearTextConvertedOnSave();
    void refusedValues_data();
    void refusedValues();
    void numbersTyped_data();
    void numbersTyped();
    void validityTyped_data();
    void validityTyped();
    void printMappings_data();
    void printMappings();
};

void TstSettingsDialogs::firstSaveInsertsRow() {
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter boxes;
    // With Config emptied, the dialog still loads, and the first save must insert the row; the
    // count of one afterwards shows that no second row appears.
    QVERIFY(t.exec("DELETE FROM Config"));
    SystemSettingsDialog w(t.db());
    QVERIFY(w.isLoaded());
    // The company text holds a quote and a percent sign and must come back unchanged.
    w.inputFor("EMPRESA")->setText("LOJA D'ESQUINA 100%");
    w.inputFor("PONTOS")->setText("2,50");
    w.inputFor("CIDADE")->setText("VILA SERENA");
    // 128 is the upper limit for inactive months, so it is accepted.
    w.inputFor("MESESINATIVOS")->setText("128");
    w.chkPedirSenha->setChecked(true);
    w.BitBtn1Click();
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Config").toInt(), 1);
    QCOMPARE(t.scalar("SELECT PONTOS FROM Config").toDouble(), 2.5);
    QCOMPARE(t.scalar("SELECT EMPRESA FROM Config").toString(),
             QStringLiteral("LOJA D'ESQUINA 100%"));
    // The checked box is stored as "T"; the unchecked state is "F", as clearTextConvertedOnSave
    // finds.
    QCOMPARE(t.scalar("SELECT PEDIRSENHA FROM Config").toString(), QStringLiteral("T"));
    QCOMPARE(t.scalar("SELECT MESESINATIVOS FROM Config").toInt(), 128);

    // Reopened, the values show as saved; "Fechar" discards changes.
    SystemSettingsDialog again(t.db());
    // 2.5 is shown back with a decimal comma and two places.
    QCOMPARE(again.inputFor("PONTOS")->text(), QStringLiteral("2,50"));
    QVERIFY(again.chkPedirSenha->isChecked());
    again.inputFor("EMPRESA")->setText("OUTRA");
    // BitBtn2 closes without saving, so the company name set by the first window stays in Config.
    again.BitBtn2->click();
    QCOMPARE(t.scalar("SELECT EMPRESA FROM Config").toString(),
             QStringLiteral("LOJA D'ESQUINA 100%"));
}

// The first save turns the typed AB12 into a protected value that verifies against it. The box
// opens empty even when a password is stored.
void TstSettingsDialogs::passwordProtected() {
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter boxes;
    {
        SystemSettingsDialog w(t.db());
        QVERIFY(w.edSenha->text().isEmpty());
        w.edSenha->setText("AB12");
        w.BitBtn1Click();
    }
    const QString stored = t.scalar("SELECT SENHAPAGTO FROM Config").toString();
    QVERIFY(Passwords::isProtected(stored));
    QVERIFY(Passwords::verify("AB12", stored));
    // Saved again with the box empty: the password stays and is never shown.
    SystemSettingsDialog w(t.db());
    QVERIFY(w.edSenha->text().isEmpty());
    w.BitBtn1Click();
    QCOMPARE(t.scalar("SELECT SENHAPAGTO FROM Config").toString(), stored);
}

void TstSettingsDialogs::clearTextConvertedOnSave() {
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter boxes;
    // A plain-text password already in Config is converted to protected form by any save, even
    // with the box untouched.
    QVERIFY(t.exec("UPDATE Config SET SENHAPAGTO = 'XY9Z'"));
    SystemSettingsDialog w(t.db());
    w.BitBtn1Click();
    const QString stored = t.scalar("SELECT SENHAPAGTO FROM Config").toString();
    QVERIFY(Passwords::isProtected(stored));
    QVERIFY(Passwords::verify("XY9Z", stored));
    // The untouched "pedir senha" column keeps its value.
    QCOMPARE(t.scalar("SELECT PEDIRSENHA FROM Config").toString(), QStringLiteral("F"));
}

void TstSettingsDialogs::refusedValues_data() {
    QTest::addColumn<QString>("pontos");
    QTest::addColumn<QString>("monthNames");
    QTest::addColumn<QString>("message");
    // One point must be worth more than zero reais, so zero, negative and empty values are refused
    // with a single message.
    QTest::newRow("zero points") << "0,00"
                                 << "6"
                                 << "O valor em reais (R$) de um ponto deve ser maior que zero!";
    QTest::newRow("negative points")
        << "-1"
        << "6"
        << "O valor em reais (R$) de um ponto deve ser maior que zero!";
    QTest::newRow("empty points") << ""
                                  << "6"
                                  << "O valor em reais (R$) de um ponto deve ser maior que zero!";
    // Inactive months must lie between 0 and 128, so 129 and -1 are refused.
    QTest::newRow("129 months") << "1,00"
                                << "129"
                                << "Os meses para um cliente inativo devem estar entre 0 e 128!";
    QTest::newRow("negative months")
        << "1,00"
        << "-1"
        << "Os meses para um cliente inativo devem estar entre 0 e 128!";
}

void TstSettingsDialogs::refusedValues() {
    QFETCH(QString, pontos);
    QFETCH(QString, monthNames);
    QFETCH(QString, message);
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter boxes;
    SystemSettingsDialog w(t.db());
    w.inputFor("PONTOS")->setText(pontos);
    w.inputFor("MESESINATIVOS")->setText(monthNames);
    w.BitBtn1Click();
    QCOMPARE(boxes.lastText(), message);
    // After a refusal the dialog is not accepted, and Config keeps the test database's starting
    // values of 1 point and 6 months.
    QVERIFY(w.result() != QDialog::Accepted);
    QCOMPARE(t.scalar("SELECT PONTOS FROM Config").toDouble(), 1.0);
    QCOMPARE(t.scalar("SELECT MESESINATIVOS FROM Config").toInt(), 6);
}

void TstSettingsDialogs::numbersTyped_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored"); // invalid: refused, nothing written
    // Numbers are read in Brazilian form, with a comma for decimals and a dot only between groups
    // of thousands. So "0.50", "1.5" and "1500.50" are refused, "1.234,50" is 1234.5, "R$ 2" drops
    // the currency prefix and is 2, and "0,25" is 0.25.
    QTest::newRow("points 0.50") << "PONTOS"
                                 << "0.50" << QVariant();
    QTest::newRow("points 1.5") << "PONTOS"
                                << "1.5" << QVariant();
    QTest::newRow("points 1.234,50") << "PONTOS"
                                     << "1.234,50" << QVariant(1234.5);
    QTest::newRow("points R$ 2") << "PONTOS"
                                 << "R$ 2" << QVariant(2.0);
    QTest::newRow("TM1 1500.50") << "TM1"
                                 << "1500.50" << QVariant();
    QTest::newRow("TM1 0,25") << "TM1"
                              << "0,25" << QVariant(0.25);
}

void TstSettingsDialogs::numbersTyped() {
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    TestDb t;
    QVERIFY(t.ok());
    // Values the window shows rounded: untouched, they keep every decimal.
    QVERIFY(t.exec("UPDATE Config SET PONTOS = 0.3333, TM1 = 10.125, TM2 = 20, EMPRESA = 'A'"));
    ScriptedPresenter boxes;
    SystemSettingsDialog w(t.db());
    Hands hands(&w);
    QVERIFY(hands.ready());
    // 0.3333 is shown as "0,33". If the shown text were saved back, 0.0033 would be lost, and the
    // check on the other number guards against this.
    QCOMPARE(w.inputFor("PONTOS")->text(), QStringLiteral("0,33"));
    hands.retype(w.inputFor(column), typed);
    hands.retype(w.inputFor("EMPRESA"), "LOJA NOVA");
    hands.click(w.BitBtn1);
    const QString sql = QStringLiteral("SELECT %1 FROM Config").arg(column);
    const double before = column == "PONTOS" ? 0.3333 : 10.125;
    // On refusal the whole save is dropped: the focus goes to the bad field, and the company name
    // typed next to it stays "A".
    if (!stored.isValid()) {
        QCOMPARE(boxes.lastText(), Formats::invalidNumberMessage(typed));
        QCOMPARE(hands.focusName(), w.inputFor(column)->objectName());
        QCOMPARE(t.scalar(sql).toDouble(), before);
        QCOMPARE(t.scalar("SELECT EMPRESA FROM Config").toString(), QStringLiteral("A"));
        return;
    }
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    QCOMPARE(t.scalar(sql).toDouble(), stored.toDouble());
    QCOMPARE(t.scalar("SELECT EMPRESA FROM Config").toString(), QStringLiteral("LOJA NOVA"));
    // The other number was not touched: it keeps what it had.
    const QString other = column == "PONTOS" ? "TM1" : "PONTOS";
    QCOMPARE(t.scalar(QStringLiteral("SELECT %1 FROM Config").arg(other)).toDouble(),
             other == "PONTOS" ? 0.3333 : 10.125);
}

void TstSettingsDialogs::validityTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored"); // invalid: refused, nothing written
    QTest::addColumn<QString>("message");
    // Validity runs from 0 to 120 months. The test database starts it at 3, and 121 is refused.
    QTest::newRow("6 months") << "6" << QVariant(6) << QString();
    QTest::newRow("120 months") << "120" << QVariant(120) << QString();
    QTest::newRow("121 months") << "121" << QVariant()
                                << "A validade dos pontos deve estar entre 0 e 120 meses!";
    // An empty box stores NULL. The row marks this with a null Int QVariant, which is still valid,
    // so the test tells it apart from a refusal, whose QVariant is invalid.
    QTest::newRow("empty: never") << "" << QVariant(QMetaType(QMetaType::Int)) << QString();
}

void TstSettingsDialogs::validityTyped() {
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(QString, message);
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("UPDATE Config SET VALIDADE = 3"));
    ScriptedPresenter boxes;
    SystemSettingsDialog w(t.db());
    Hands hands(&w);
    QVERIFY(hands.ready());
    QCOMPARE(w.edValidade->text(), QStringLiteral("3"));
    // A screen reader hears the field's name, which says that 0 means the points never expire.
    QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(w.edValidade);
    QVERIFY(heard);
    QCOMPARE(heard->text(QAccessible::Name),
             QStringLiteral("Validade dos pontos (meses, 0 = não vencem)"));
    hands.retype(w.edValidade, typed);
    if (typed.isEmpty())
        hands.press(Qt::Key_Delete);
    hands.click(w.BitBtn1);
    const QVariant now = t.scalar("SELECT VALIDADE FROM Config");
    if (!stored.isValid()) {
        QCOMPARE(boxes.lastText(), message);
        QCOMPARE(hands.focusName(), QStringLiteral("edValidade"));
        QCOMPARE(now.toInt(), 3);
        return;
    }
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    // For the empty row, the value read must be NULL, and toInt gives 0 on both sides.
    QCOMPARE(now.isNull(), stored.isNull());
    QCOMPARE(now.toInt(), stored.toInt());
}

void TstSettingsDialogs::printMappings_data() {
    QTest::addColumn<QVariant>("filipeta");
    QTest::addColumn<QVariant>("tipo");
    QTest::addColumn<QString>("shownImp");
    QTest::addColumn<QString>("shownTipo");
    QTest::addColumn<QString>("savedImp");
    QTest::addColumn<QString>("savedTipo");
    // FILIPETA S or N shows as "Sim" or "Não", and TIPOIMPRESSORA J or M as ink/laser or
    // matricial. NULL shows as "Sim" and ink/laser.
    QTest::newRow("empty") << QVariant() << QVariant() << "Sim"
                           << "Jato de tinta/Laser"
                           << "S"
                           << "J";
    QTest::newRow("S/J") << QVariant("S") << QVariant("J") << "Sim"
                         << "Jato de tinta/Laser"
                         << "S"
                         << "J";
    QTest::newRow("N/M") << QVariant("N") << QVariant("M") << "Não"
                         << "Matricial"
                         << "N"
                         << "M";
    // Any other letter shows as "Não" and "Matricial". Saving writes back the letters of what is
    // shown, so X becomes N and M.
    QTest::newRow("other") << QVariant("X") << QVariant("X") << "Não"
                           << "Matricial"
                           << "N"
                           << "M";
}

void TstSettingsDialogs::printMappings() {
    QFETCH(QVariant, filipeta);
    QFETCH(QVariant, tipo);
    QFETCH(QString, shownImp);
    QFETCH(QString, shownTipo);
    QFETCH(QString, savedImp);
    QFETCH(QString, savedTipo);
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter boxes;
    // The values are bound in order. The null QVariants of the "empty" row put NULL in both
    // columns.
    QVERIFY(t.exec("UPDATE Config SET FILIPETA = ?, TIPOIMPRESSORA = ?", {filipeta, tipo}));
    PrintSettingsDialog w(t.db());
    QCOMPARE(w.ComboImp->currentText(), shownImp);
    QCOMPARE(w.ComboTipo->currentText(), shownTipo);
    w.dbMsgPub->setText("VOLTE SEMPRE");
    w.dbLinhasApos->setText("3");
    w.dxButton1Click();
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    // Joining the two columns checks both letters at once, e.g. "SJ".
    QCOMPARE(t.scalar("SELECT FILIPETA || TIPOIMPRESSORA FROM Config").toString(),
             savedImp + savedTipo);
    QCOMPARE(t.scalar("SELECT MSGPUB FROM Config").toString(), QStringLiteral("VOLTE SEMPRE"));
    QCOMPARE(t.scalar("SELECT LINHASAPOS FROM Config").toInt(), 3);
}

QTEST_MAIN(TstSettingsDialogs)
#include "tst_settingsdialogs.moc"
