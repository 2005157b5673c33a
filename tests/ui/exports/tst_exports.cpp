/*
 * Tests the e-mail and customer CSV exports through their dialogs and the Exports helpers. Each
 * test opens a fresh TestDb, loads customers with fixture or its own insert, and clicks the
 * dialog's buttons. It then compares the written file's bytes, read back by readFile, while
 * ScriptedPresenter catches the message boxes. The e-mail file drops accents, title-cases names
 * and cuts points to whole numbers. The customer file is windows-1252 with the chosen columns in
 * chosen order and a decimal comma. Both prefix formula-like values with an apostrophe and quote
 * fields holding ";" or quotes.
 */
#include "domain/customers/customerimport.h"
#include "domain/exports/exports.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/exports/customerexportdialog.h"
#include "ui/exports/emailexportdialog.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

class TstExports : public QObject {
    Q_OBJECT
  private slots:
    void emailCsvBytes();
    void clientesCsvBytes();
    void emptyChoiceAndEmptyBase();
    void formulasWrittenInert_data();
    void formulasWrittenInert();
    void formulaCustomerBytes();
    void quotedAndRoundedReadBack();
    void listMoves();
    void unwritableFolder();
};

namespace {
// Four customers: an accented active one, a blocked one with e-mail, one without
// e-mail and a plain active one; the two active ones with e-mail accept it. Inserted in
// this order, read back in it.
void fixture(TestDb &t) {
    // Customer 1's registration date is 30/12/1899; the e-mail file prints it, while Clientes.csv
    // leaves it empty.
    QVERIFY(t.exec(
        "INSERT INTO Clientes (CODCLIENTE, CLIENTE, EMAIL, PONTOS, PONTOSACUMULADOS,"
        " BLOQUEADO, DATACADASTRO, NASCIMENTO, CARTAOADICIONAL, BAIRRO, CIDADE, RECEBEREMAIL)"
        " VALUES (1, 'JOÃO DA SILVA', 'joao@x.com', 150.5, 1200.75, 'N', ?,"
        " '05/03/1970', 'A1', 'CENTRO', 'SÃO PAULO', 'T')",
        {QDate(1899, 12, 30)}));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, EMAIL, BLOQUEADO, PONTOS)"
                   " VALUES (2, 'MARIA', 'maria@x.com', 'S', 10)"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, BLOQUEADO)"
                   " VALUES (3, 'ZÉ', -12.5, 'F')"));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, EMAIL, PONTOS, DATACADASTRO,"
                   " ULTIMACOMPRA, SEXO, CIDADE, RECEBEREMAIL) VALUES (4, 'ANA', 'ana@x.com', 100,"
                   " ?, ?, 'F', 'CURITIBA', 'T')",
                   {QDate(2006, 7, 3), QDate(2006, 7, 4)}));
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    // "<missing>" makes a failed open differ from any expected content, even an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray cp1252(const char *utf8) {
    // Builds expected Clientes.csv bytes in windows-1252 from UTF-8 literals, so accented text
    // compares byte for byte.
    QStringEncoder enc("windows-1252");
    return enc.encode(QString::fromUtf8(utf8));
}
} // namespace

void TstExports::emailCsvBytes() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    fixture(t);
    ScriptedPresenter p;
    EmailExportDialog w(t.db());
    QCOMPARE(w.edTotCli->text(), QString("4"));
    // Maria has an e-mail but is blocked ('S'), so only João and Ana are counted, and only they
    // are written.
    QCOMPARE(w.edTotComEmail->text(), QString("2"));
    QCOMPARE(w.edTotReceber->text(), QString("2"));
    w.btExportar->click();
    QCOMPARE(p.shown.size(), 1);
    QCOMPARE(p.lastText(), QString("Exportação efetuada com sucesso !\nFoi criado o arquivo "
                                   "EMAIL.CSV na pasta %1 ")
                               .arg(QDir::toNativeSeparators(t.home())));
    // Each row ends in CR LF; 150.5 becomes "150" and 1200.75 becomes "1200", the customer code
    // fills the cartao column, and missing dates stay blank.
    const QByteArray expected =
        "Nome;End. de email;Pontos;cartao;cartao adicional;nascimento;data cadastro;"
        "ultima compra;pontos acumulados\r\n"
        "Joao Da Silva;joao@x.com;150;1;A1;05/03/1970;30/12/1899;;1200\r\n"
        "Ana;ana@x.com;100;4;;;03/07/2006;04/07/2006;\r\n";
    QCOMPARE(readFile(t.home() + "/Email.csv"), expected);
    // cutAtComma drops the fraction toward zero: -12.5 gives "-12" and 123.75 gives "123".
    QCOMPARE(Exports::cutAtComma(-12.5), QString("-12"));
    QCOMPARE(Exports::cutAtComma(123.75), QString("123"));
}

void TstExports::clientesCsvBytes() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    fixture(t);
    ScriptedPresenter p;
    CustomerExportDialog w(t.db());
    const auto select = [](QListWidget *l, const QStringList &items) {
        l->clearSelection();
        for (const QString &s : items)
            l->findItems(s, Qt::MatchExactly).first()->setSelected(true);
    };
    // Moved together, Cidade arrives before Bairro.
    select(w.SrcList, {"Bairro", "Cidade"});
    w.IncludeBtn->click();
    // Each move appends after the columns already chosen, so the file's order is Cidade, Bairro,
    // then these four in click order.
    for (const char *c : {"Pontos disponíveis", "Data de Cadastro", "Nome", "Sexo"}) {
        select(w.SrcList, {QString::fromUtf8(c)});
        w.IncludeBtn->click();
    }
    w.OKBtn->click();
    QCOMPARE(p.lastText(), QString("Exportação efetuada com sucesso !\nFoi criado o arquivo "
                                   "Clientes.CSV na pasta %1 ")
                               .arg(QDir::toNativeSeparators(t.home())));
    // The bar ends at 4, one step per customer written.
    QCOMPARE(w.Barra->value(), 4);
    // Rows come in name order, not insertion order; blocked Maria is included, points keep a comma
    // (150,5, -12,5), and every line ends in ";" before CR LF.
    const QByteArray expected = cp1252("Cidade;Bairro;Pontos disponíveis;Data de Cadastro;Nome;"
                                       "Sexo;\r\n"
                                       "CURITIBA;;100;03/07/2006;ANA;F;\r\n"
                                       "SÃO PAULO;CENTRO;150,5;;JOÃO DA SILVA;;\r\n"
                                       ";;10;;MARIA;;\r\n"
                                       ";;-12,5;;ZÉ;;\r\n");
    QCOMPARE(readFile(t.home() + "/Clientes.csv"), expected);
}

void TstExports::formulasWrittenInert_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");
    // A leading "=", "@", tab or CR, or a "+" or "-" before something that is not a number, gets
    // an apostrophe; negative points, a phone number, a lone "-", empty text and a "=" later in
    // the value stay as they are.
    QTest::newRow("igual") << "=1+1"
                           << "'=1+1";
    QTest::newRow("hyperlink") << "=HYPERLINK(\"x\")"
                               << "'=HYPERLINK(\"x\")";
    QTest::newRow("arroba") << "@SUM(A1)"
                            << "'@SUM(A1)";
    QTest::newRow("tab") << "\t=1"
                         << "'\t=1";
    QTest::newRow("cr") << "\r=1"
                        << "'\r=1";
    QTest::newRow("mais letra") << "+CMD"
                                << "'+CMD";
    QTest::newRow("menos igual") << "-=1"
                                 << "'-=1";
    QTest::newRow("pontos negativos") << "-12,5"
                                      << "-12,5";
    QTest::newRow("telefone") << "+55 11 5555-0000"
                              << "+55 11 5555-0000";
    QTest::newRow("traço sozinho") << "-"
                                   << "-";
    QTest::newRow("vazio") << ""
                           << "";
    QTest::newRow("igual no meio") << "A=B"
                                   << "A=B";
}

void TstExports::formulasWrittenInert() {
    QFETCH(QString, value);
    QFETCH(QString, written);
    QCOMPARE(Exports::inert(value), written);
}

// A customer whose fields a spreadsheet would run: the e-mail line and Clientes.csv.
void TstExports::formulaCustomerBytes() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, EMAIL, PONTOS, BLOQUEADO, BAIRRO,"
                   " CIDADE, TELRES) VALUES (7, '=1+1', '@x.com', -3, 'N', '+CMD', '-=2',"
                   " '+55 11 5555')"));
    QSqlQuery q(t.db());
    QVERIFY(q.exec("SELECT * FROM Clientes") && q.next());
    // Name and e-mail get the apostrophe, -3 stays, and the code 7 fills the cartao column.
    QCOMPARE(Exports::emailLine(q.record()), QString("'=1+1;'@x.com;-3;7;;;;;"));
    ScriptedPresenter p;
    CustomerExportDialog w(t.db());
    w.IncAllBtn->click();
    w.OKBtn->click();
    // The customer's line split on ";"; field looks each caption up by its index in captions(),
    // which relies on IncAllBtn choosing the columns in that order.
    const QList<QByteArray> fields =
        readFile(t.home() + "/Clientes.csv").split('\n').at(1).split(';');
    const QStringList &captions = Exports::captions();
    const auto field = [&](const char *caption) {
        return fields.value(captions.indexOf(QString::fromUtf8(caption)));
    };
    QCOMPARE(field("Nome"), QByteArray("'=1+1"));
    QCOMPARE(field("E-mail"), QByteArray("'@x.com"));
    QCOMPARE(field("Bairro"), QByteArray("'+CMD"));
    QCOMPARE(field("Cidade"), QByteArray("'-=2"));
    QCOMPARE(field("Telefone Residencial"), QByteArray("+55 11 5555"));
    QCOMPARE(field("Pontos disponíveis"), QByteArray("-3"));
}

// A value with ";" or quotes, and points a sum left as 2.78e-17 or 0.00001: in both files
// as a spreadsheet keeps them on their row, and Clientes.csv imported back as it was.
void TstExports::quotedAndRoundedReadBack() {
    QByteArray exported;
    {
        TestDb t;
        QVERIFY2(t.ok(), qPrintable(t.error()));
        // PONTOS is bound to a tiny nonzero sum and PONTOSACUMULADOS to 0.00001; both files are
        // expected to write them as 0.
        QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, ENDERECO, COMPLEMENTO,"
                       " CARTAOADICIONAL, EMAIL, PONTOS, PONTOSACUMULADOS, BLOQUEADO, RECEBEREMAIL)"
                       " VALUES (8, 'ANA \"ANINHA\" LIMA', 'RUA DAS ACÁCIAS; FUNDOS', '\"CASA 2\"',"
                       " 'A\"1', 'ana@x.com', ?, ?, 'F', 'T')",
                       {0.1 + 0.2 - 0.3, 0.00001}));
        QSqlQuery q(t.db());
        QVERIFY(q.exec("SELECT * FROM Clientes") && q.next());
        // The name field is dropped; the cartao adicional A"1 is quoted with its quote doubled.
        QCOMPARE(Exports::emailLine(q.record()).section(u';', 1),
                 QString("ana@x.com;0;8;\"A\"\"1\";;;;0"));
        ScriptedPresenter p;
        CustomerExportDialog w(t.db());
        w.IncAllBtn->click();
        w.OKBtn->click();
        exported = readFile(t.home() + "/Clientes.csv");
    }
    const QList<QByteArray> lines = exported.split('\n');
    QCOMPARE(lines.size(), 3); // the header, the customer, nothing after the last CR LF
    QCOMPARE(lines.at(1),
             cp1252(";\"A\"\"1\";;\"\"\"CASA 2\"\"\";;;;;ana@x.com;\"RUA DAS ACÁCIAS; FUNDOS\";8;"
                    "\"ANA \"\"ANINHA\"\" LIMA\";;0;0;;;;;;;\r"));
    // A second fresh database imports the exported bytes; quotes, the ";" inside the address and
    // zero points come back unchanged.
    TestDb back;
    QVERIFY2(back.ok(), qPrintable(back.error()));
    const QString path = back.home() + "/Clientes.csv";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(exported) == exported.size());
    f.close();
    CustomerImport::Options o;
    o.user = QStringLiteral("ADM");
    const CustomerImport::Result r = CustomerImport(back.db()).importFile(path, o);
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QCOMPARE(back.scalar("SELECT CLIENTE || '|' || ENDERECO || '|' || COMPLEMENTO || '|' || "
                         "CARTAOADICIONAL || '|' || CAST(PONTOS AS INTEGER) FROM Clientes WHERE "
                         "CODCLIENTE = 8")
                 .toString(),
             QStringLiteral("ANA \"ANINHA\" LIMA|RUA DAS ACÁCIAS; FUNDOS|\"CASA 2\"|A\"1|0"));
}

void TstExports::emptyChoiceAndEmptyBase() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    ScriptedPresenter p;
    {
        // Scoped so the e-mail export runs on an empty table, writing only the header and CR LF,
        // before fixture adds customers.
        EmailExportDialog w(t.db());
        w.btExportar->click();
    }
    QCOMPARE(readFile(t.home() + "/Email.csv"), Exports::CabecalhoEmail.toLatin1() + "\r\n");
    fixture(t);
    CustomerExportDialog w(t.db());
    // With nothing chosen, Exclude is disabled, yet OK still writes one empty line for the header
    // and one for each of the four customers.
    QVERIFY(!w.ExcludeBtn->isEnabled());
    w.OKBtn->click();
    QCOMPARE(readFile(t.home() + "/Clientes.csv"), QByteArray("\r\n\r\n\r\n\r\n\r\n"));
}

void TstExports::listMoves() {
    Exports::ColumnLists l;
    // Indexes 0 and 2 are Bairro and Cidade and arrive reversed; the result is the row to select
    // afterwards among those left.
    QCOMPARE(l.include({0, 2}), 0);
    QCOMPARE(l.chosen(), QStringList({"Cidade", "Bairro"}));
    QCOMPARE(l.available().first(), QString("Cartão adicional"));
    // The last item selected afterwards when the moved position is past the end.
    QCOMPARE(l.include({18}), 17);
    QCOMPARE(l.chosen().last(), QString("UF"));
    // Back to their alphabetical places.
    QCOMPARE(l.exclude({0, 1}), 0);
    QCOMPARE(l.chosen(), QStringList({"UF"}));
    QCOMPARE(l.available().mid(0, 3), QStringList({"Bairro", "Cartão adicional", "Cidade"}));
    QCOMPARE(l.include({}), 0);
    l.includeAll();
    // All 21 captions: UF stays first and the rest follow in available order, Bairro first.
    QCOMPARE(l.chosen().size(), 21);
    QCOMPARE(l.chosen().at(1), QString("Bairro"));
    l.excludeAll();
    // Excluding everything restores exactly the captions() order.
    QCOMPARE(l.available(), Exports::captions());
}

void TstExports::unwritableFolder() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    fixture(t);
    ScriptedPresenter p;
    EmailExportDialog w(t.db());
    // Set after the dialog is built, so the folder is read at export time; the missing subfolder
    // yields a single box carrying the system error instead of the success text.
    qputenv("LUMIVAR_HOME", QByteArray(t.home().toUtf8() + "/nao-existe"));
    w.btExportar->click();
    QCOMPARE(p.shown.size(), 1);
    QVERIFY2(!p.lastText().contains("sucesso"), qPrintable(p.lastText()));
    QVERIFY2(p.lastText().contains("No such file"), qPrintable(p.lastText()));
    // Restored so later tests in the same process write to the usual folder.
    qputenv("LUMIVAR_HOME", t.home().toUtf8());
}

QTEST_MAIN(TstExports)
#include "tst_exports.moc"
