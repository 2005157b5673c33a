/*
 * Tests the fidelity voucher. MontaFilipeta turns a VoucherData into a list of byte lines, which
 * are checked byte for byte against expectedBase() with each data row's edits applied.
 * voucherBytes joins those lines with CR LF. ImprimeFilipeta writes the bytes to the port named in
 * Config.ini under LUMIVAR_HOME, or shows one message through ScriptedPresenter when it cannot.
 * outputForType maps a type letter to the kind of output. Each print case points LUMIVAR_HOME at
 * its own temporary folder, so the settings come from a file written just before.
 */
#include "foundation/workstationsettings.h"
#include "scriptedpresenter.h"
#include "ui/points/voucherprinter.h"
#include "vouchersample.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Lines = QList<QByteArray>;
// Registering VoucherData as a metatype is what lets it serve as a QTest data column in
// linhas_data.
Q_DECLARE_METATYPE(VoucherData)

namespace {
// Text padded with an explicit number of spaces on each side.
QByteArray pad(int left, const QByteArray &text, int right) {
    // For example, pad(7, "ABC", 6) gives 16 bytes: seven spaces, ABC, then six spaces.
    return QByteArray(left, ' ') + text + QByteArray(right, ' ');
}

VoucherData base() {
    // Every data row starts from this one sample and changes only the fields it tests.
    return voucherSample();
}

// The voucher of base(), byte for byte ("Participação" in Windows-1252).
Lines expectedBase() {
    // The upper lines are 40 bytes wide after any two-byte prefix, and the shop lines are 60 wide.
    // When centring leaves an odd space, it goes on the left: a 27-character title leaves 13
    // spaces, split 7 and 6. Rows below replace these lines by index: 6 for the customer, 11 and
    // 12 for the figures, 15 for the message and 19 for the address.
    return {" ",
            " ",
            "\x1b\x12" + pad(7, "Comprovante de Participa\xe7\xe3o", 6),
            pad(8, "no Programa de Fidelidade", 7),
            " ",
            " ",
            "Cliente: MARIA DA SILVA",
            " ",
            "N.Cartao: 123",
            "Data/Hora: 23/07/2006  18:26:30",
            " ",
            "Pontos conquistados: 1.234,50",
            "Saldo de pontos    : 10,00",
            " ",
            " ",
            pad(7, "OBRIGADO PELA PREFERENCIA!", 7),
            " ",
            QByteArray(38, '='),
            "\x1b\x0f" + pad(25, "MINHA LOJA", 25),
            pad(23, "RUA A, 1-CENTRO", 22),
            pad(14, "SAO PAULO-SP-Tel.: (11) 5555-0000", 13),
            QByteArray(60, ' '),
            "\x1b\x12     "};
}
} // namespace

class TstVoucher : public QObject {
    Q_OBJECT
  private slots:
    void linhas_data();
    void linhas();
    void bytesComCrLf();
    void printsAtPort();
    void portUnreachable();
    void saida();
};

void TstVoucher::linhas_data() {
    QTest::addColumn<VoucherData>("dados");
    QTest::addColumn<Lines>("esperado");

    QTest::newRow("comum") << base() << expectedBase();
    {
        VoucherData d = base();
        d.customerName = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA NETO");
        Lines e = expectedBase();
        e[6] = "Cliente: MARIA APARECIDA DOS SANTOS OLIV";
        // "Cliente: " takes 9 bytes, so cutting the name at 31 characters keeps the line at 40.
        QTest::newRow("nome longo cortado em 31") << d << e;
    }
    {
        VoucherData d = base();
        d.msgPub.clear();
        Lines e = expectedBase();
        // An empty message still gives a full line of 40 spaces rather than a shorter one.
        e[15] = QByteArray(40, ' ');
        QTest::newRow("MSGPUB vazia") << d << e;
    }
    {
        VoucherData d = base();
        d.msgPub = QStringLiteral("0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ");
        Lines e = expectedBase();
        e[15] = "0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ";
        // Only the first 40 of the 60 characters are kept.
        QTest::newRow("MSGPUB de 60") << d << e;
    }
    {
        VoucherData d = base();
        d.linhasApos = 3;
        Lines e = expectedBase();
        e << " "
          << " "
          << " ";
        // Three extra " " lines are added after the last line, making 26 lines in all.
        QTest::newRow("LINHASAPOS 3") << d << e;
    }
    {
        VoucherData d = base();
        d.empresa = QStringLiteral("  MINHA LOJA ");
        // Spaces at both ends of the company name are trimmed before centring, so the output
        // matches the base voucher.
        QTest::newRow("EMPRESA com espaços nas pontas") << d << expectedBase();
    }
    {
        VoucherData d = base();
        d.customerName = QStringLiteral("JOSÉ CONCEIÇÃO");
        Lines e = expectedBase();
        e[6] = "Cliente: JOS\xc9 CONCEI\xc7\xc3O";
        // Each accented letter becomes a single byte in the same encoding as the title.
        QTest::newRow("nome acentuado") << d << e;
    }
    {
        VoucherData d = base();
        d.endereco = QStringLiteral("AVENIDA DOS TRABALHADORES DA INDUSTRIA METALURGICA, 12345");
        d.bairro = QStringLiteral("JARDIM");
        Lines e = expectedBase();
        // 57 + "-" + "JARDIM" is 64 characters: the first 60 fill the line.
        e[19] = "AVENIDA DOS TRABALHADORES DA INDUSTRIA METALURGICA, 12345-JA";
        QTest::newRow("endereço acima de 60") << d << e;
    }
    {
        VoucherData d = base();
        d.pointsEarned = 0.5;
        d.balance = 1234567.891;
        Lines e = expectedBase();
        e[11] = "Pontos conquistados: 0,50";
        e[12] = "Saldo de pontos    : 1.234.567,89";
        // Numbers use a dot between thousands and a comma before two decimals: 1234567.891 is
        // printed as 1.234.567,89.
        QTest::newRow("números") << d << e;
    }
}

void TstVoucher::linhas() {
    QFETCH(VoucherData, dados);
    QFETCH(Lines, esperado);
    const Lines got = MontaFilipeta(dados);
    // The lines are compared one by one first, so a failure names the first wrong line (counted
    // from 1) with both texts. The count is checked after, so an extra or missing line at the end
    // still fails.
    for (qsizetype i = 0; i < std::min(got.size(), esperado.size()); ++i)
        QVERIFY2(got.at(i) == esperado.at(i),
                 qPrintable(QStringLiteral("linha %1: [%2] esperado [%3]")
                                .arg(i + 1)
                                .arg(QString::fromLatin1(got.at(i)),
                                     QString::fromLatin1(esperado.at(i)))));
    QCOMPARE(got.size(), esperado.size());
}

void TstVoucher::bytesComCrLf() {
    const QByteArray b = voucherBytes(base());
    // There are 23 lines, each ending in CR LF. Counting '\n' as well shows that no line ends with
    // a bare LF.
    QVERIFY(b.startsWith(" \r\n \r\n\x1b\x12"));
    QVERIFY(b.endsWith("\r\n\x1b\x12     \r\n"));
    QCOMPARE(b.count("\r\n"), 23);
    QCOMPARE(b.count('\n'), 23);
}

void TstVoucher::printsAtPort() {
    // The port is a plain file in the temporary folder, so the written bytes can be read back. An
    // empty presenter proves that no message was shown.
    QTemporaryDir home;
    qputenv("LUMIVAR_HOME", home.path().toLocal8Bit());
    const QString porta = home.filePath(QStringLiteral("lp0"));
    QFile ini(home.filePath(QStringLiteral("Config.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(("[IMPRESSÃO]\r\nPorta=" + porta + "\r\n").toUtf8());
    ini.close();

    ScriptedPresenter boxes;
    VoucherData d = base();
    d.linhasApos = 2;
    QVERIFY(ImprimeFilipeta(d, VoucherOutput::RawText, WorkstationSettings::read()));
    QFile out(porta);
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), voucherBytes(d));
    QVERIFY(boxes.shown.isEmpty());
}

void TstVoucher::portUnreachable() {
    QTemporaryDir home;
    qputenv("LUMIVAR_HOME", home.path().toLocal8Bit());
    QFile ini(home.filePath(QStringLiteral("Config.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[IMPRESS\xc3\x83O]\r\nPorta=" + home.filePath("nao-existe/lp0").toUtf8() + "\r\n");
    ini.close();

    ScriptedPresenter boxes;
    // The port lies in a folder that does not exist, so opening it fails. The call returns false
    // and shows exactly one message, carrying the system's error text.
    QVERIFY(!ImprimeFilipeta(base(), VoucherOutput::RawText, WorkstationSettings::read()));
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.lastText(), QStringLiteral("No such file or directory"));
}

void TstVoucher::saida() {
    // Only "J" selects the report; "M" and an empty type both give raw text.
    QCOMPARE(outputForType(QStringLiteral("J")), VoucherOutput::Report);
    QCOMPARE(outputForType(QStringLiteral("M")), VoucherOutput::RawText);
    QCOMPARE(outputForType(QString()), VoucherOutput::RawText);
}

QTEST_MAIN(TstVoucher)
#include "tst_voucher.moc"
