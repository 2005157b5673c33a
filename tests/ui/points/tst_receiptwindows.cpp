/*
 * Drives the receipt import dialog and the system settings dialog with simulated keys and clicks,
 * while a scripted presenter answers the message boxes, and checks what each window writes to a
 * fresh test database. The import test runs a preview with F5 before the real import with F12.
 * That shows the preview writes nothing and that only a confirmed import stores sales. The CNPJ
 * tests type a value into a settings field and press the save button. They then compare the stored
 * column, the message shown and the control left with the focus.
 */
#include "../../domain/receipts/receiptfixtures.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/points/receiptimportdialog.h"
#include "ui/points/systemsettingsdialog.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// "Importar notas fiscais" and the CNPJs of "Configurações do Sistema", used by hand.
class TstReceiptWindows : public QObject {
    Q_OBJECT
  private slots:
    void previewThenImport();
    void cnpjChecked_data();
    void cnpjChecked();
    void branchCnpjSaved();
};

void TstReceiptWindows::previewThenImport() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // Each fixture row must go in, because the refusal of a receipt whose CNPJ is not the store's
    // is judged against these rows.
    for (const QString &sql : ReceiptFixtures::shopRows())
        QVERIFY(t.exec(sql));
    ScriptedPresenter boxes;
    ReceiptImportDialog w(t.db(), QStringLiteral("ADM"));
    Hands hands(&w);
    QVERIFY(hands.ready());
    QCOMPARE(hands.focusName(), QStringLiteral("edPasta"));
    hands.type(ReceiptFixtures::folder(QStringLiteral("table")));
    // F5 only simulates: the report is filled but the Vendas count below must stay at zero.
    hands.press(Qt::Key_F5);
    // The preview lists every refusal and writes nothing.
    const QString preview = w.memoRelatorio->toPlainText();
    QVERIFY(preview.startsWith(QStringLiteral("Simulação: nada foi gravado.")));
    QVERIFY(preview.contains(QStringLiteral("sem-dest.xml: sem CPF")));
    QVERIFY(preview.contains(QStringLiteral("cnpj-de-outra-loja.xml: CNPJ que não é da loja")));
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas").toInt(), 0);
    // A screen reader reads the result with its name.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w.memoRelatorio);
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Resultado da leitura das notas"));
    QVERIFY(a->text(QAccessible::Value).contains(QStringLiteral("sem CPF")));

    // Answering "no" first shows that the confirmation guards the write: after the refused F12 the
    // Vendas count is still zero.
    boxes.no();
    hands.press(Qt::Key_F12);
    QCOMPARE(boxes.lastText(), QStringLiteral("Confirma a importação das notas fiscais?"));
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas").toInt(), 0);
    boxes.yes();
    hands.press(Qt::Key_F12);
    // The folder's fixtures give four accepted and eight refused receipts, and the four match the
    // Vendas count checked next.
    QCOMPARE(boxes.lastText(),
             QStringLiteral("Importação concluída: 4 compras registradas, 8 recusadas."));
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas").toInt(), 4);
    // The import records the user passed to the dialog's constructor in Privacidade.
    QCOMPARE(t.scalar("SELECT CODUSER FROM Privacidade").toString(), QStringLiteral("ADM"));
}

void TstReceiptWindows::cnpjChecked_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("saved");
    // A punctuated and a bare form of the same number both save exactly as typed. Empty is also
    // accepted, since the check compares COALESCE(CNPJ, '') with the typed text.
    QTest::newRow("with punctuation") << "11.222.333/0001-81" << true;
    QTest::newRow("digits") << "11222333000181" << true;
    QTest::newRow("empty") << "" << true;
    // A wrong check digit and a value with only twelve digits are both refused with the same
    // message.
    QTest::newRow("wrong check digit") << "11.222.333/0001-82" << false;
    QTest::newRow("too short") << "11.222.333/0001" << false;
}

void TstReceiptWindows::cnpjChecked() {
    QFETCH(QString, typed);
    QFETCH(bool, saved);
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter boxes;
    SystemSettingsDialog w(t.db());
    Hands hands(&w);
    QVERIFY(hands.ready());
    hands.retype(w.inputFor(QStringLiteral("CNPJ")), typed);
    hands.click(w.BitBtn1);
    if (saved) {
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
        QCOMPARE(t.scalar("SELECT COALESCE(CNPJ, '') FROM Config").toString(), typed);
    } else {
        QCOMPARE(boxes.lastText(), QStringLiteral("CNPJ inválido! Confira os 14 dígitos."));
        QCOMPARE(hands.focusName(), QStringLiteral("dbCNPJ"));
        QVERIFY(t.scalar("SELECT CNPJ FROM Config").isNull());
    }
}

// Each Lojas row gets its own field, named edCNPJLoja followed by the row's code, with an
// accessible name built from the code and name. The value typed there is saved to that Lojas row.
void TstReceiptWindows::branchCnpjSaved() {
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO Lojas (CODLOJA, NOME) VALUES ('2', 'CENTRO')"));
    ScriptedPresenter boxes;
    SystemSettingsDialog w(t.db());
    Hands hands(&w);
    QVERIFY(hands.ready());
    auto *branch = w.findChild<QLineEdit *>(QStringLiteral("edCNPJLoja2"));
    QVERIFY(branch);
    QCOMPARE(branch->accessibleName(), QStringLiteral("CNPJ da loja 2 - CENTRO"));
    hands.retype(branch, QStringLiteral("11.222.333/0002-62"));
    hands.click(w.BitBtn1);
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    QCOMPARE(t.scalar("SELECT NOME || ' ' || CNPJ FROM Lojas WHERE CODLOJA = '2'").toString(),
             QStringLiteral("CENTRO 11.222.333/0002-62"));
}

QTEST_MAIN(TstReceiptWindows)
#include "tst_receiptwindows.moc"
