/*
 * Tests the CPF steps of saving a customer: Cpf::digits takes the digits from the field text,
 * CustomerRules::checkCpf judges them and gives a message that is empty when accepted, and
 * Cpf::stored rebuilds the punctuated form. The check-digit test, CPF_CGC::ValidaCPF, is tested on
 * its own.
 */
#include "domain/customers/cpf.h"
#include "domain/customers/customerrules.h"

#include <QTest>

// The CPF steps of "Gravar", from the field's text to the verdict.
class TstCpf : public QObject {
    Q_OBJECT
  private slots:
    void cpfCheckDigits_data();
    void cpfCheckDigits();
    void passos_data();
    void passos();
    void storedForm_data();
    void storedForm();
};

void TstCpf::cpfCheckDigits_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("valid");
    QTest::newRow("valid") << "11144477735" << true;
    QTest::newRow("wrong second digit") << "11144477736" << false;
    QTest::newRow("wrong first digit") << "11144477725" << false;
    QTest::newRow("first digit from remainder 0/1") << "52998224725" << true;
    // Repeated digits pass the check-digit test; ValidaCPF refuses none of them, all zeros
    // included.
    QTest::newRow("eleven equal digits") << "11111111111" << true;
    QTest::newRow("all zeros") << "00000000000" << true;
    QTest::newRow("ten digits") << "1114447773" << false;
    QTest::newRow("letter") << "1114447773A" << false;
}

void TstCpf::cpfCheckDigits() {
    QFETCH(QString, digits);
    QFETCH(bool, valid);
    QCOMPARE(CPF_CGC::ValidaCPF(digits), valid);
}

void TstCpf::passos_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("message");
    QTest::newRow("valid") << "111.444.777-35"
                           << "";
    QTest::newRow("invalid") << "111.444.777-36"
                             << "CPF inválido!";
    QTest::newRow("ten digits") << "111.444.777-3 "
                                << "CPF incompleto!";
    // Ten digits with a blank inside count as incomplete; the digits are not closed up.
    QTest::newRow("gap in the middle") << "111. 44.777-35"
                                       << "CPF incompleto!";
    // No digits at all is accepted: an empty field is not an error.
    QTest::newRow("empty pattern") << "   .   .   -  "
                                   << "";
    QTest::newRow("equal digits") << "111.111.111-11"
                                  << "";
}

void TstCpf::passos() {
    QFETCH(QString, texto);
    QFETCH(QString, message);
    // Same order as the save: digits first, then the verdict.
    QCOMPARE(CustomerRules::checkCpf(Cpf::digits(texto)).message, message);
}

void TstCpf::storedForm_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("stored");
    QTest::newRow("punctuated") << "111.444.777-35"
                                << "11144477735"
                                << "111.444.777-35";
    QTest::newRow("bare") << "11144477735"
                          << "11144477735"
                          << "111.444.777-35";
    // Underscores are empty places: only the typed digits survive, and the stored form puts a
    // blank in each missing place, keeping the dots and the dash where they stand.
    QTest::newRow("box with blanks") << "111.44_.___-__"
                                     << "11144"
                                     << "111.44 .   -  ";
    QTest::newRow("empty box") << "___.___.___-__"
                               << ""
                               << "   .   .   -  ";
}

void TstCpf::storedForm() {
    QFETCH(QString, text);
    QFETCH(QString, digits);
    QFETCH(QString, stored);
    QCOMPARE(Cpf::digits(text), digits);
    QCOMPARE(Cpf::stored(digits), stored);
}

QTEST_MAIN(TstCpf)
#include "tst_cpf.moc"
