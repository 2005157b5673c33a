#include "domain/customers/cardnumber.h"

#include <QTest>

// One card parser, two forms: the counter takes a card only as its number is written;
// the record, credit and debit and the import take typed digits.
class TstCardNumber : public QObject {
    Q_OBJECT
  private slots:
    void parse_data();
    void parse();
};

void TstCardNumber::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("written"); // -1: no card
    QTest::addColumn<int>("typed");
    QTest::newRow("plain") << "12" << 12 << 12;
    QTest::newRow("leading zeros") << "0012" << -1 << 12;
    QTest::newRow("blanks around") << " 12 " << -1 << 12;
    QTest::newRow("zero") << "0" << 0 << 0;
    QTest::newRow("sign") << "+12" << -1 << -1;
    QTest::newRow("negative") << "-12" << -1 << -1;
    QTest::newRow("letter") << "12A" << -1 << -1;
    QTest::newRow("thousands dot") << "1.234" << -1 << -1;
    QTest::newRow("empty") << "" << -1 << -1;
    QTest::newRow("blank") << "   " << -1 << -1;
    QTest::newRow("a million") << "1000000" << 1000000 << 1000000;
    QTest::newRow("past the column") << "9999999999" << -1 << -1;
}

void TstCardNumber::parse() {
    QFETCH(QString, text);
    QFETCH(int, written);
    QFETCH(int, typed);
    const auto w = CardNumber::parse(text, CardNumber::Form::Written);
    const auto t = CardNumber::parse(text, CardNumber::Form::Typed);
    QCOMPARE(w.value_or(-1), written);
    QCOMPARE(t.value_or(-1), typed);
}

QTEST_MAIN(TstCardNumber)
#include "tst_cardnumber.moc"
