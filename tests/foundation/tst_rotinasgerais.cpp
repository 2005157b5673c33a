/*
 * Table-driven checks of the general-purpose routines: parsing and formatting numbers in the
 * Brazilian style (comma decimals, dot groups, "R$"), date validation and month arithmetic,
 * fixed-width text alignment, accent and case handling, the version string, the message boxes and
 * URL failure texts, and Enter moving focus between fields. Message boxes go to a
 * ScriptedPresenter, which records each request's caption, text, icon and default button and can
 * be told which answer to give. It has to be created before the routine that shows the box is
 * called.
 */
#include "foundation/formats.h"
#include "scriptedpresenter.h"
#include "ui/kit/messageboxes.h"

#include "ui/kit/keys.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace RotinasGerais;

class TstRotinasGerais : public QObject {
    Q_OBJECT
  private slots:
    void dataValida_data();
    void dataValida();
    void alinhaTexto_data();
    void alinhaTexto();
    void textRoutines();
    void versao();
    void boxes();
    void urlFailureMessages();
    void formatFloat_data();
    void formatFloat();
    void moveMonths();
    void parseNumber_data();
    void parseNumber();
    void enterMovesFocus();
};

void TstRotinasGerais::parseNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value"); // invalid: refused
    QTest::newRow("decimal comma") << "2,5" << QVariant(2.5);
    QTest::newRow("grouped") << "1.234,50" << QVariant(1234.5);
    QTest::newRow("grouped twice") << "1.234.567" << QVariant(1234567.0);
    QTest::newRow("currency") << "R$ 2" << QVariant(2.0);
    QTest::newRow("negative") << "-R$ 1.000,01" << QVariant(-1000.01);
    QTest::newRow("comma first") << ",5" << QVariant(0.5);
    // None of these dotted forms is accepted: a dot only separates groups of three digits, and
    // "0.500" is refused as well, so a value typed with a decimal point is never taken as a
    // different number.
    QTest::newRow("0.50") << "0.50" << QVariant();
    QTest::newRow("1.5") << "1.5" << QVariant();
    QTest::newRow("1500.50") << "1500.50" << QVariant();
    QTest::newRow("0.500") << "0.500" << QVariant();
    QTest::newRow("misplaced group") << "12.34,5" << QVariant();
    QTest::newRow("two commas") << "1,2,3" << QVariant();
    QTest::newRow("letters") << "12a" << QVariant();
    QTest::newRow("empty") << "" << QVariant();
    QTest::newRow("sign twice") << "- R$ -2" << QVariant();
    // Long runs of blanks: read in one pass, whatever follows them.
    QTest::newRow("blanks then a letter") << QString(80, u' ') + u'x' << QVariant();
    // Sign, currency sign and digits may each be separated by any run of spaces or tabs; this row
    // reads as -1234.5.
    QTest::newRow("blanks around a number") << QString(80, u' ') + "-" + QString(80, u'\t') + "R$" +
                                                   QString(80, u' ') + "1.234,5" + QString(80, u' ')
                                            << QVariant(-1234.5);
    // Blanks between the digits themselves are refused.
    QTest::newRow("blanks inside a number") << "1 234" << QVariant();
    QTest::newRow("sign after R$") << "R$ -3,25" << QVariant(-3.25);
    QTest::newRow("comma alone") << " , " << QVariant();
    QTest::newRow("trailing comma") << "5," << QVariant(5.0);
    QTest::newRow("group of four") << "1.2345" << QVariant();
    QTest::newRow("leading zero grouped") << "01.234" << QVariant();
    QTest::newRow("R$ alone") << "R$" << QVariant();
    QTest::newRow("lower-case r$") << "r$ 2" << QVariant();
    // Only ASCII digits count; other Unicode digits are refused.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0662") << QVariant();
}

void TstRotinasGerais::parseNumber() {
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    double d = 0;
    // The return value must match whether a value is expected; d is compared only on success, so
    // what it holds after a refusal is not checked.
    QCOMPARE(Formats::parseNumber(text, d), value.isValid());
    if (value.isValid())
        QCOMPARE(d, value.toDouble());
}

void TstRotinasGerais::dataValida_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Only day and month are validated: 29/02 passes in 2001 while 30/02 fails in 2000, and the
    // "year ignored" row accepts letters in the year.
    QTest::newRow("29/02 any year") << "29/02/2001" << true;
    QTest::newRow("31/04") << "31/04/2020" << false;
    QTest::newRow("day 0") << "00/05/2020" << false;
    QTest::newRow("month 13") << "15/13/2020" << false;
    QTest::newRow("letters") << "ab/05/2020" << false;
    // The blank mask of a date field is invalid.
    QTest::newRow("empty pattern") << "  /  /    " << false;
    QTest::newRow("day with month blank") << "10/  /2020" << false;
    QTest::newRow("31/12") << "31/12/1999" << true;
    QTest::newRow("30/02") << "30/02/2000" << false;
    QTest::newRow("year ignored") << "01/01/abcd" << true;
    QTest::newRow("short") << "1" << false;
}

void TstRotinasGerais::dataValida() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(DataValida(text), valid);
}

void TstRotinasGerais::alinhaTexto_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("alignment");
    QTest::addColumn<QString>("expected");
    // Both rows fit a left padding of width/2 - length/2 in integer division: 6/2 - 3/2 = 2 for
    // "abc", 7/2 - 4/2 = 1 for "abcd", with the rest of the padding on the right.
    QTest::newRow("center odd") << "abc" << 6 << "taCenter"
                                << "  abc ";
    QTest::newRow("center even") << "abcd" << 7 << "taCenter"
                                 << " abcd  ";
    // Text longer than the width is cut on the right.
    QTest::newRow("left cut") << "abcdefgh" << 5 << "taLeftJustify"
                              << "abcde";
    QTest::newRow("right") << "ab" << 4 << "taRightJustify"
                           << "  ab";
    // The control characters are removed before fitting, while the inner space is kept.
    QTest::newRow("control chars trimmed") << QString("\x1b"
                                                      "ab \x0f")
                                           << 3 << "taLeftJustify"
                                           << "ab ";
    // An alignment name that is not recognised only trims the text and does not pad it to the
    // width.
    QTest::newRow("other name") << "  ab  " << 6 << "taNone"
                                << "ab";
}

void TstRotinasGerais::alinhaTexto() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, alignment);
    QFETCH(QString, expected);
    QCOMPARE(AlinhaTexto(text, width, alignment), expected);
}

void TstRotinasGerais::textRoutines() {
    // Title case also strips accents from the listed letters, so É and Á come out as plain E and
    // A; runs of spaces are kept, and an empty input gives an empty result.
    QCOMPARE(PrimeirasMaiusculas("JOSÉ DA SILVA"), QString("Jose Da Silva"));
    QCOMPARE(PrimeirasMaiusculas("ÁGUA VIVA"), QString("Agua Viva"));
    QCOMPARE(PrimeirasMaiusculas("A  B"), QString("A  B"));
    QCOMPARE(PrimeirasMaiusculas(""), QString());
    // Only the listed accents are removed; è stays and is not upper-cased.
    QCOMPARE(RemoveAcentos("àèÇü"), QString("aèCu"));
    // A letter outside the list keeps its accent and, as the first letter of a word, its case.
    QCOMPARE(PrimeirasMaiusculas("ÈLA"), QString("Èla"));
    QCOMPARE(RemoveCaractere("123.456.789-09", '.'), QString("123456789-09"));
}

void TstRotinasGerais::versao() {
    // With no arguments the program's own version is returned. The last part is shown with two
    // digits, so 5 becomes 05 and 112 is cut to 12, and a major of 10 is cut to its last digit, 0.
    QCOMPARE(VersaoPrograma(), QString("2.0.0.16"));
    QCOMPARE(VersaoPrograma(1, 2, 3, 5), QString("1.2.3.05"));
    QCOMPARE(VersaoPrograma(10, 0, 0, 112), QString("0.0.0.12"));
    QCOMPARE(VersaoPrograma(2, 0, 0, 7), QString("2.0.0.07"));
}

void TstRotinasGerais::boxes() {
    ScriptedPresenter p;
    QVERIFY(!ConfirmaExclusao()); // closing the box / Enter on the default button is No
    QCOMPARE(p.shown.last().caption, QString("Exclusão"));
    QCOMPARE(p.shown.last().text, QString("Deseja excluir esse registro ?"));
    QCOMPARE(p.shown.last().defaultButton, MessageBoxRequest::AnswerNo);
    // After yes() the presenter answers Yes, so Confirma returns true.
    p.yes();
    QVERIFY(Confirma("Deseja sair do sistema?"));
    QCOMPARE(p.shown.last().caption, QString("Confirmação"));
    MensagemErro("x");
    QCOMPARE(p.shown.last().caption, QString("Mensagem"));
    QCOMPARE(p.shown.last().icon, MessageBoxRequest::Error);
    MensagemInfo("y");
    QCOMPARE(p.shown.last().icon, MessageBoxRequest::Information);
    // The message is wrapped as ERRO  : "..." ; with two spaces before the colon, and the caption
    // comes from CaptionGravar.
    ErroRegistro(CaptionGravar, "violation of PRIMARY");
    QCOMPARE(p.lastCaption(), QString("Impossível Gravar o Registro"));
    QCOMPARE(p.lastText(), QString("ERRO  : \"violation of PRIMARY\" ;"));
}

void TstRotinasGerais::urlFailureMessages() {
    // Codes 0, 2, 3 and 11 have their own texts; any other code, such as 5, gives a generic text
    // that carries the number.
    QCOMPARE(MensagemFalhaURL(0), QString("Memória Insuficiente para acessar URL"));
    QCOMPARE(MensagemFalhaURL(2), QString("Endereço URL não encontrado"));
    QCOMPARE(MensagemFalhaURL(3), QString("Diretório não encontrado"));
    QCOMPARE(MensagemFalhaURL(11), QString("Formato inválido de Arquivo"));
    QCOMPARE(MensagemFalhaURL(5), QString("Erro No.:5 em AcessarURL"));
    ScriptedPresenter p;
    // A path inside a folder that does not exist ends in an error box with the same text as code
    // 3.
    AcessarURL(nullptr, "/nonexistent-folder-xyz/file.pdf");
    QCOMPARE(p.lastCaption(), QString("Erro AcessarURL"));
    QCOMPARE(p.lastText(), QString("Diretório não encontrado"));
}

void TstRotinasGerais::formatFloat_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // Patterns use ',' for grouping and '.' for the decimal point, while the output uses dots for
    // groups and a comma for decimals.
    QTest::newRow("thousands") << 1234.5 << "###,##0.00"
                               << "1.234,50";
    QTest::newRow("millions") << 1234567.891 << "###,###,##0.00"
                              << "1.234.567,89";
    QTest::newRow("zero") << 0.0 << "###,##0.00"
                          << "0,00";
    QTest::newRow("negative") << -1234.5 << "###,##0.00"
                              << "-1.234,50";
    QTest::newRow("integer") << 12345.0 << "#,##0"
                             << "12.345";
    // A second section after ';' gives the form used for negative values.
    QTest::newRow("neg section") << -5.5 << ",0.00;-,0.00"
                                 << "-5,50";
    // Without a ',' in the pattern no grouping is done.
    QTest::newRow("no thousands") << 1234.5 << "0.00;-0.00"
                                  << "1234,50";
    QTest::newRow("neg no thousands") << -1234.5 << "0.00;-0.00"
                                      << "-1234,50";
    QTest::newRow("rounds") << 2.675 << "0.00"
                            << "2,67"; // binary value is below .675
    // Halves round away from zero, so 0.5 with no decimals gives 1.
    QTest::newRow("half away from zero") << 0.5 << "#,##0"
                                         << "1";
}

void TstRotinasGerais::formatFloat() {
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Formats::formatFloat(value, pattern), expected);
}

void TstRotinasGerais::moveMonths() {
    // The day is clamped to the end of the target month: 31 May minus 3 months is 28 Feb 2006, and
    // 31 Aug 2024 minus 6 months is 29 Feb in that leap year.
    QCOMPARE(Formats::moveMonths(QDate(2006, 5, 31), -3), QDate(2006, 2, 28));
    QCOMPARE(Formats::moveMonths(QDate(2024, 8, 31), -6), QDate(2024, 2, 29));
    QCOMPARE(Formats::moveMonths(QDate(2024, 3, 15), 0), QDate(2024, 3, 15));
    // currency prefixes "R$ " to grouped two-decimal output. plain keeps only the decimals that
    // are needed, so 12.5 gives "12,5" and 10 gives "10".
    QCOMPARE(Formats::currency(1234.56), QString("R$ 1.234,56"));
    QCOMPARE(Formats::plain(12.5), QString("12,5"));
    QCOMPARE(Formats::plain(10), QString("10"));
    QCOMPARE(Formats::plain(3.33), QString("3,33"));
    // Dates are dd/MM/yyyy with zero padding.
    QCOMPARE(Formats::date(QDate(2024, 3, 5)), QString("05/03/2024"));
}

void TstRotinasGerais::enterMovesFocus() {
    // Enter leaves an editable combo box (its inner edit has the focus) like Tab does.
    QWidget w;
    auto *lay = new QVBoxLayout(&w);
    auto *combo = new QComboBox(&w);
    combo->setEditable(true);
    auto *edit = new QLineEdit(&w);
    auto *memo = new QPlainTextEdit(&w);
    lay->addWidget(combo);
    lay->addWidget(edit);
    lay->addWidget(memo);
    // Applied to the parent widget; the combo, the line edit and the memo below it are all
    // covered.
    Keys::enterMovesFocus(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    // Focus changes and key clicks sent to the focus widget take effect only once the window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    combo->setFocus();
    // Sent to the focus widget rather than to combo, since setFocus on an editable combo box gives
    // focus to its inner line edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(edit->hasFocus());
    // Keypad Enter moves focus just as Return does.
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(memo->hasFocus());
    // A multi-line box keeps Enter for new lines.
    QTest::keyClick(memo, Qt::Key_Return);
    QVERIFY(memo->hasFocus());
    // Return inserted a new line instead of moving focus.
    QCOMPARE(memo->toPlainText(), QString("\n"));
}

QTEST_MAIN(TstRotinasGerais)
#include "tst_rotinasgerais.moc"
