/*
 * Drives CpfField with real key presses and compares four things: the text it shows, its masked
 * text with spaces in the empty slots, its bare digits and its blank state. It also checks that an
 * accessible name set on the field reaches screen readers. A second test builds the customer
 * search window, the customer record window and the quick entry dialog. It requires exactly one
 * CpfField in each, all with the same input mask.
 */
#include "domain/customers/customerlist.h"
#include "foundation/workstationsettings.h"
#include "hands.h"
#include "testdb.h"
#include "ui/customers/customerrecordwindow.h"
#include "ui/customers/customersearchwindow.h"
#include "ui/kit/cpffield.h"
#include "ui/points/quickentrydialog.h"

#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>

// The one CPF box: typed digits fill the mask; the rules read its digits, lookups and the
// customers' column its masked text.
class TstCpfField : public QObject {
    Q_OBJECT
  private slots:
    void typing_data();
    void typing();
    void everyWindowUsesIt();
};

void TstCpfField::typing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("masked");
    QTest::addColumn<QString>("digits");
    // With nothing typed, the display shows underscore placeholders while maskedText holds spaces.
    // digits is empty, so isBlank must be true.
    QTest::newRow("nothing") << ""
                             << "___.___.___-__"
                             << "   .   .   -  "
                             << "";
    // Five digits fill the first group and two slots of the second. The remaining slots stay as
    // placeholders on screen and as spaces in maskedText.
    QTest::newRow("part") << "11144"
                          << "111.44_.___-__"
                          << "111.44 .   -  "
                          << "11144";
    QTest::newRow("whole") << "11144477735"
                           << "111.444.777-35"
                           << "111.444.777-35"
                           << "11144477735";
    // The mask takes only digits, so the letters in "1a1b1" are dropped and the three 1s fill the
    // first group, giving "111".
    QTest::newRow("letters refused") << "1a1b1"
                                     << "111.___.___-__"
                                     << "111.   .   -  "
                                     << "111";
}

void TstCpfField::typing() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, masked);
    QFETCH(QString, digits);
    QWidget w;
    auto *lay = new QVBoxLayout(&w);
    auto *cpf = new CpfField(&w);
    cpf->setAccessibleName(QStringLiteral("CPF:"));
    lay->addWidget(cpf);
    Hands hands(&w);
    QVERIFY(hands.ready());
    hands.click(cpf);
    // Home puts the cursor at the first slot, so typing fills the mask from its start wherever the
    // click left it.
    hands.press(Qt::Key_Home);
    hands.type(typed);
    QCOMPARE(cpf->displayText(), shown);
    QCOMPARE(cpf->maskedText(), masked);
    QCOMPARE(cpf->digits(), digits);
    QCOMPARE(cpf->isBlank(), digits.isEmpty());
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(cpf);
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("CPF:"));
}

void TstCpfField::everyWindowUsesIt() {
    TestDb t;
    QVERIFY(t.ok());
    CustomerList list(t.db());
    CustomerSearchWindow search(&list);
    CustomerRecordWindow record(&list, false);
    QuickEntryDialog quick(t.db(), WorkstationSettings::read());
    for (QWidget *w : {static_cast<QWidget *>(&search), static_cast<QWidget *>(&record),
                       static_cast<QWidget *>(&quick)}) {
        const QList<CpfField *> boxes = w->findChildren<CpfField *>();
        QCOMPARE(boxes.size(), 1);
        // Eleven digit positions with fixed dots and dash, and _ as the blank shown on screen.
        QCOMPARE(boxes.first()->inputMask(), QStringLiteral("999.999.999-99;_"));
    }
}

QTEST_MAIN(TstCpfField)
#include "tst_cpffield.moc"
