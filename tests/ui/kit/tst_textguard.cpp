/*
 * Checks Charset::firstUnstorable on accented Latin text, an emoji and a Polish letter, and checks
 * that upper-casing keeps text storable. It then types and pastes into the customer name box of a
 * record window, with a scripted presenter catching the messages. The unstorable character must be
 * refused with its message, and only the storable name may reach the database.
 */
#include "domain/customers/customerlist.h"
#include "foundation/charset.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/customers/customerrecordwindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Characters the database (Windows-1252) cannot hold never get into a text box.
class TstTextGuard : public QObject {
    Q_OBJECT
  private slots:
    void firstUnstorable_data();
    void firstUnstorable();
    void typedAndPastedIntoRecord();
};

void TstTextGuard::firstUnstorable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bad");
    QTest::newRow("accents") << "JOSÉ CONCEIÇÃO ß µ €"
                             << "";
    QTest::newRow("emoji") << "ANA 😀 LIMA"
                           << "😀";
    QTest::newRow("polish") << "Łódź"
                            << "Ł";
}

void TstTextGuard::firstUnstorable() {
    QFETCH(QString, text);
    QFETCH(QString, bad);
    QCOMPARE(Charset::firstUnstorable(text), bad);
    // Upper case never turns a storable letter into one that is not.
    QVERIFY(Charset::firstUnstorable(Charset::changeCase(QStringLiteral("µ é ÿ"), true)).isEmpty());
}

void TstTextGuard::typedAndPastedIntoRecord() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    ScriptedPresenter p;
    CustomerList customers(t.db());
    QVERIFY(customers.open());
    CustomerRecordWindow w(&customers, false);
    Hands hands(&w);
    QVERIFY(hands.ready());
    hands.click(w.btIncluir);
    hands.click(w.dbCliente);
    hands.type("José µ");
    // The box upper-cases what is typed, so "José µ" arrives as "JOSÉ µ", and no message is shown.
    QCOMPARE(w.dbCliente->text(), QStringLiteral("JOSÉ µ"));
    QVERIFY(p.shown.isEmpty());
    hands.type("😀");
    // The emoji is refused as it is typed. The message names it, and the text stays as it was.
    QCOMPARE(p.lastText(), Charset::unstorableMessage("😀"));
    QGuiApplication::clipboard()->setText(QStringLiteral(" Łódź"));
    hands.click(w.dbCliente);
    hands.press(Qt::Key_End);
    // The clipboard holds " Łódź". The message names Ł, the first unstorable character, and the
    // check below shows that none of the pasted text got in, not even the leading space.
    hands.press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(p.lastText(), Charset::unstorableMessage("Ł"));
    QCOMPARE(w.dbCliente->text(), QStringLiteral("JOSÉ µ"));
    hands.click(w.btSalvar);
    // Saving stores the name exactly as shown, so exactly one row matches the upper-cased text.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Clientes WHERE CLIENTE = 'JOSÉ µ'").toInt(), 1);
}

QTEST_MAIN(TstTextGuard)
#include "tst_textguard.moc"
