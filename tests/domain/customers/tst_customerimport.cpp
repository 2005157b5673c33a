/*
 * Tests the customer import from a semicolon-separated file whose header uses the export's
 * captions. Rows are checked against the database and against each other, refused rows become
 * line-numbered notes, accepted rows are written in batches, and nonzero available points get an
 * opening credit in DebCred. Each test builds its own TestDb. importing() fills the Options with a
 * user, a fixed time and the dry-run flag, and fixture() seeds the customers that refusals collide
 * with. Results are read back through notes(), credits() and customers(); roundTrip goes export,
 * import, export, and command runs lumivar-admin as its own process on a fresh installation.
 */
#include "adminrun.h"
#include "domain/customers/customerimport.h"
#include "domain/exports/exports.h"
#include "foundation/formats.h"
#include "testdb.h"

#include <QFile>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QtTest>

#include <algorithm>
#include <string>

class TstCustomerImport : public QObject {
    Q_OBJECT
  private slots:
    void roundTrip();
    void badRows_data();
    void badRows();
    void quotedFields_data();
    void quotedFields();
    void recordLists_data();
    void recordLists();
    void emptyPointsAreZero();
    void dryRunThenImport();
    void refusedCommand_data();
    void refusedCommand();
    void crOnlyLines();
    void cutLastCharacter_data();
    void cutLastCharacter();
    void failedBatchIsRolledBack();
    void command();
};

namespace {
using Options = CustomerImport::Options;

// A fixed moment, so the credit rows compare as exact text.
const QDateTime When(QDate(2026, 12, 15), QTime(7, 30, 15));

// A real import as ADM unless told otherwise; tests adjust other fields, such as batchSize, on the
// returned copy.
Options importing(bool dryRun = false, const QString &user = QStringLiteral("ADM")) {
    Options o;
    o.user = user;
    o.dryRun = dryRun;
    o.when = When;
    return o;
}

// Customers with every column filled, accents, empty values, the null date, negative
// and fractional points, and a blank CPF pattern.
void fixture(TestDb &t) {
    // JOÃO, card 7, fills every column; his CPF and additional card A1 are what the badRows
    // collisions hit.
    QVERIFY(t.exec(
        "INSERT INTO Clientes (CODCLIENTE, CLIENTE, SEXO, ENDERECO, NUMERO, COMPLEMENTO,"
        " REFERENCIA, BAIRRO, CIDADE, UF, TELRES, TELCOM, TELCELULAR, CPF, NASCIMENTO,"
        " DATACADASTRO, ULTIMACOMPRA, PONTOS, PONTOSACUMULADOS, CARTAOADICIONAL, EMAIL)"
        " VALUES (7, 'JOÃO DA SILVA', 'M', 'RUA DAS ACÁCIAS', '12A', 'APTO 3', 'PRÓXIMO À PRAÇA',"
        " 'CENTRO', 'SÃO PAULO', 'SP', '(11)3333-4444', '(11)2222-1111', '(11)9999-0000',"
        " '111.444.777-35', '05/03/1970', ?, ?, 150.5, 1200.75, 'A1', 'joao@x.com')",
        {QDate(2006, 7, 3), QDate(2024, 2, 29)}));
    // MARIA, card 3: the blank CPF pattern, the null date as registration date, and balances left
    // NULL.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, CPF, NASCIMENTO, DATACADASTRO)"
                   " VALUES (3, 'MARIA', '   .   .   -  ', '30/12/1899', ?)",
                   {Formats::nullDate()}));
    // Card 1000 with negative fractional points and a second valid CPF.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS, CIDADE,"
                   " CPF) VALUES (1000, 'ZÉ', -12.5, 0, 'CURITIBA', '529.982.247-25')"));
    // ÂNGELA, card 2, with zero available points; together with cards 3 and 7, this occupies
    // numbers that dryRunThenImport's drawing must skip.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS, SEXO,"
                   " ULTIMACOMPRA) VALUES (2, 'ÂNGELA', 0, 1234.5678, 'F', ?)",
                   {QDate(2025, 1, 1)}));
}

// Clientes.csv with the captions in the given order, as the export dialog writes it.
void exportTo(TestDb &t, const QStringList &chosen, const QString &path) {
    QVector<QSqlRecord> rows;
    QString error;
    QVERIFY2(Exports::allCustomersByName(t.db(), rows, &error), qPrintable(error));
    QVERIFY2(Exports::writeLines(
                 path, int(rows.size()) + 1,
                 [&](int i) {
                     return i == 0 ? Exports::header(chosen) : Exports::line(rows[i - 1], chosen);
                 },
                 {}, &error),
             qPrintable(error));
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    // A missing file reads as "<missing>", so it never compares equal to an empty export.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList notes(const QList<CustomerImport::Note> &list) {
    QStringList out;
    for (const auto &n : list)
        out << QStringLiteral("linha %1: %2").arg(n.line).arg(n.text);
    return out;
}

// The DebCred rows: card, type, points, user, date and time.
QStringList credits(TestDb &t) {
    // Points go through Formats::plain, so 150.5 reads "150,5" as in the expected rows.
    QSqlQuery q(t.db());
    q.exec("SELECT CODCLIENTE, TIPO, PONTOS, CODUSER, DATACD, HORACD FROM DebCred"
           " ORDER BY CODCLIENTE");
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(q.value(0).toString(), q.value(1).toString(),
                        Formats::plain(q.value(2).toDouble()), q.value(3).toString(),
                        Formats::date(q.value(4).toDate()), Formats::time(q.value(5).toTime()));
    return out;
}

int customers(TestDb &t) {
    return t.scalar("SELECT COUNT(*) FROM Clientes").toInt();
}
} // namespace

void TstCustomerImport::roundTrip() {
    QTemporaryDir dir;
    const QString first = dir.filePath("primeiro.csv"), second = dir.filePath("segundo.csv");
    // Every caption, not in the dialog's alphabetical order.
    QStringList chosen = Exports::captions();
    std::reverse(chosen.begin(), chosen.end());
    {
        // The source database exists only in this block; the target starts empty.
        TestDb source;
        QVERIFY2(source.ok(), qPrintable(source.error()));
        fixture(source);
        exportTo(source, chosen, first);
    }
    TestDb target;
    QVERIFY2(target.ok(), qPrintable(target.error()));
    const CustomerImport::Result r = CustomerImport(target.db()).importFile(first, importing());
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QCOMPARE(r.read, 4);
    QCOMPARE(r.imported, 4);
    // Every row keeps its card and nothing is cut, so there is no warning and no drawn number.
    QVERIFY(r.warnings.isEmpty() && r.assigned.isEmpty());
    exportTo(target, chosen, second);
    // The export wrote the accented text as Windows-1252 bytes, so the import had to read that
    // encoding.
    QVERIFY(readFile(first).contains(
        QByteArray(QStringEncoder("windows-1252").encode(QStringLiteral("PRÓXIMO À PRAÇA")))));
    // MARIA's empty balances come back as the zero the record gives a new customer.
    QByteArray expected = readFile(first);
    // With the captions reversed, the balances come before the name; MARIA's two empty balance
    // fields are the only bytes that differ.
    expected.replace("\r\n;;;;;;;;;MARIA;3;", "\r\n;;;;;;0;0;;MARIA;3;");
    QCOMPARE(readFile(second), expected);
    // The opening balances are explained by one credit each, zero and empty ones aside.
    QCOMPARE(credits(target), QStringList({"7 C 150,5 ADM 15/12/2026 07:30:15",
                                           "1000 C -12,5 ADM 15/12/2026 07:30:15"}));
}

void TstCustomerImport::badRows_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("refused");
    const auto row = [](const char *name, const char *rows, const QStringList &refused) {
        QTest::newRow(name) << QString::fromUtf8(rows) << refused;
    };
    row("sem nome", "5;;;;;;;", {"linha 2: Favor preencher o nome do cliente!"});
    row("CPF incompleto", "5;ANA;111.444.777;;;;;", {"linha 2: CPF incompleto!"});
    row("CPF inválido", "5;ANA;111.444.777-36;;;;;", {"linha 2: CPF inválido!"});
    // CPFs match whatever punctuation the file uses: bare digits and spaced digits hit JOÃO's
    // punctuated one too.
    row("CPF de outro cliente", "5;ANA;111.444.777-35;;;;;",
        {"linha 2: O CPF digitado já está cadastrado em nome de: JOÃO DA SILVA"});
    row("CPF sem pontuação de outro cliente", "5;ANA;11144477735;;;;;",
        {"linha 2: O CPF digitado já está cadastrado em nome de: JOÃO DA SILVA"});
    row("cartão adicional de outro cliente", "5;ANA;;A1;;;;",
        {"linha 2: O Cartão Adicional digitado já está cadastrado!"});
    row("nascimento", "5;ANA;;;31/02/1990;;;", {"linha 2: Data de Nascimento inválida!"});
    row("cartão de outro cliente", "7;ANA;;;;;;", {"linha 2: O Nº Cartão 7 já está cadastrado!"});
    // Each card text is refused with the 1 to 999999 range: letters, a sign, zero, and 1000000,
    // one past the top.
    for (const char *card : {"X1", "-5", "0", "+1002", "1000000"})
        row(card, (card + std::string(";ANA;;;;;;")).c_str(),
            {QStringLiteral("linha 2: \"Nº Cartão\" inválido: \"%1\" (deve ser um número inteiro "
                            "de 1 a 999999)")
                 .arg(QString::fromUtf8(card))});
    // Letters are not dropped like punctuation: without them the digits would be 52998224725, a
    // valid CPF.
    row("CPF com letras", "5;ANA;529A982B247C25;;;;;", {"linha 2: CPF inválido!"});
    row("CPF de outro cliente pontuado de outro jeito", "5;ANA;111 444 777 35;;;;;",
        {"linha 2: O CPF digitado já está cadastrado em nome de: JOÃO DA SILVA"});
    row("nascimento com letras", "5;ANA;;;15/08/ABCD;;;",
        {"linha 2: Data de Nascimento inválida!"});
    // 1900 is not a leap year, so its 29 February does not exist.
    row("29 de fevereiro de 1900", "5;ANA;;;29/02/1900;;;",
        {"linha 2: Data de Nascimento inválida!"});
    row("cadastro no ano 1", "5;ANA;;;;01/01/0001;;",
        {"linha 2: \"Data de Cadastro\" fora de 1900 a 2100: \"01/01/0001\""});
    // A 309-character value is echoed as its first 60 characters, an ellipsis and the full length.
    row("pontos enormes", ("5;ANA;;;;;1" + std::string(308, '0') + ";").c_str(),
        {"linha 2: \"Pontos disponíveis\" fora de -1.000.000.000 a 1.000.000.000: \"1" +
         QString(59, u'0') + "… (309 caracteres)\""});
    // Positions count from 1: A and N take 1 and 2, so the CR is at 3.
    row("CR no nome", "5;AN\rA;;;;;;",
        {"linha 2: \"Nome\" tem um caractere de controle (\\x0d) na posição 3"});
    row("escape no nome", "5;\x1b[2JANA;;;;;;",
        {"linha 2: \"Nome\" tem um caractere de controle (\\x1b) na posição 1"});
    row("data de cadastro", "5;ANA;;;;2020-01-31;;",
        {"linha 2: \"Data de Cadastro\" inválida: \"2020-01-31\" (use dd/mm/aaaa)"});
    row("pontos", "5;ANA;;;;;1.5;",
        {"linha 2: \"Pontos disponíveis\": " + Formats::invalidNumberMessage("1.5")});
    // The name "ANA; LTDA" unquoted splits in two, giving 8 fields against the header's 7.
    row("ponto e vírgula num valor", "5;ANA; LTDA;;;;;;",
        {"linha 2: a linha tem 8 campos e o cabeçalho 7 (um valor com \";\" deve vir entre "
         "aspas)"});
    row("aspas sem fechamento", "5;\"ANA;;;;;;",
        {"linha 2: aspas abertas no campo 2 não se fecham na linha"});
    row("texto depois das aspas", "5;\"ANA\" LIMA;;;;;;",
        {"linha 2: o campo 2 tem texto depois das aspas que o fecham"});
    // Too few fields are refused as well, without the quoting hint.
    row("campos faltando", "5;ANA;", {"linha 2: a linha tem 2 campos e o cabeçalho 7"});
    row("fora do Windows-1252", "5;ANA \xE2\x98\x83;;;;;;",
        {"linha 2: \"Nome\" tem caracteres que o banco de dados não guarda (fora do "
         "Windows-1252)"});
    row("cartão repetido", "5;ANA;;;;;;\r\n\r\n5;BIA;;;;;;",
        {"linha 4: Nº Cartão 5 repetido no arquivo (linha 2)"});
    row("CPF repetido", "5;ANA;123.456.789-09;;;;;\n6;BIA;123.456.789-09;;;;;",
        {"linha 3: CPF 123.456.789-09 repetido no arquivo (linha 2)"});
    row("cartão adicional repetido", "5;ANA;;B7;;;;\n6;BIA;;B7;;;;",
        {"linha 3: Cartão adicional B7 repetido no arquivo (linha 2)"});
    // Every reason for one row is joined with "; " into a single note.
    row("vários motivos", ";;111.444.777-36;;31/02/1990;;;",
        {"linha 2: Favor preencher o nome do cliente!; CPF inválido!; Data de Nascimento "
         "inválida!"});
}

void TstCustomerImport::badRows() {
    QFETCH(QString, rows);
    QFETCH(QStringList, refused);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    fixture(t);
    // A good row after the bad ones: it still goes in.
    const QString file = QString::fromUtf8("Nº Cartão;Nome;CPF;Cartão adicional;Data Nascimento;"
                                           "Data de Cadastro;Pontos disponíveis;\r\n") +
                         rows + QStringLiteral("\r\n9;OUTRO;;;;;;\r\n");
    // Run as a dry run; read, imported and the notes are filled all the same.
    const CustomerImport::Result r =
        CustomerImport(t.db()).importBytes(file.toUtf8(), importing(true));
    QCOMPARE(notes(r.refused), refused);
    const QStringList lines = rows.split(u'\n', Qt::SkipEmptyParts);
    // A lone "\r" is the blank left between two CR LF ends, and such lines are not read.
    // "5;ANA;;;;;;\r\n\r\n5;BIA;;;;;;" splits into 3 pieces with 1 blank, so 2 rows plus the good
    // one give read 3.
    const auto blank = std::count(lines.begin(), lines.end(), QStringLiteral("\r"));
    QCOMPARE(r.read, int(lines.size() - blank) + 1);
    // Each refusal note stands for one row not imported.
    QCOMPARE(r.imported, r.read - int(refused.size()));
    QCOMPARE(r.failure, CustomerImport::Failure::None);
    QVERIFY(r.report().contains(refused.first()));
}

void TstCustomerImport::quotedFields_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("stored"); // CLIENTE|CIDADE|UF|EMAIL, empty when refused
    QTest::addColumn<QString>("refused");
    const auto row = [](const char *name, const char *line, const char *stored,
                        const char *refused) {
        QTest::newRow(name) << QString::fromUtf8(line) << QString::fromUtf8(stored)
                            << QString::fromUtf8(refused);
    };
    // A quoted ";" stays inside the value.
    row("ponto e vírgula entre aspas", "1030;\"Silva; João\";São Paulo;SP;",
        "Silva; João|São Paulo|SP|", "");
    // Doubled quotes inside quotes become one.
    row("aspas dobradas", "1030;\"Zé \"\"Bigode\"\"\";Rio;RJ;a@b.c", "Zé \"Bigode\"|Rio|RJ|a@b.c",
        "");
    // Quotes that do not open the field are kept as plain characters.
    row("aspas no meio ficam", "1030;D'Ávila \"Jr\";Rio;RJ;", "D'Ávila \"Jr\"|Rio|RJ|", "");
    // Without a ";" at the end of the header, the empty last piece is a field.
    row("ponto e vírgula final a mais", "1030;Silva;São Paulo;SP;;", "",
        "linha 2: a linha tem 6 campos e o cabeçalho 5 (um valor com \";\" deve vir entre "
        "aspas)");
    // An unquoted "; João" splits the name, and the row is refused rather than shifted.
    row("ponto e vírgula sem aspas", "1030;Silva; João;São Paulo;SP;", "",
        "linha 2: a linha tem 6 campos e o cabeçalho 5 (um valor com \";\" deve vir entre "
        "aspas)");
}

// A value is never shifted into the next column: it is read whole or its line refused.
void TstCustomerImport::quotedFields() {
    QFETCH(QString, row);
    QFETCH(QString, stored);
    QFETCH(QString, refused);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // Five captions and no final ";", so a row must have exactly five fields.
    const QString file = QString::fromUtf8("Nº Cartão;Nome;Cidade;UF;E-mail\r\n") + row;
    const CustomerImport::Result r = CustomerImport(t.db()).importBytes(file.toUtf8(), importing());
    QCOMPARE(notes(r.refused).join(u'\n'), refused);
    // COALESCE keeps a NULL column from turning the whole joined text NULL, showing it as empty
    // between the bars.
    QCOMPARE(t.scalar("SELECT CLIENTE || '|' || COALESCE(CIDADE, '') || '|' || COALESCE(UF, '') "
                      "|| '|' || COALESCE(EMAIL, '') FROM Clientes WHERE CODCLIENTE = 1030")
                 .toString(),
             stored);
}

void TstCustomerImport::recordLists_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("stored"); // SEXO|UF, empty when refused
    QTest::addColumn<QString>("refused");
    QTest::newRow("do cadastro") << "ANA;F;SP"
                                 << "F|SP"
                                 << "";
    // Lowercase and blanks are normalised: "m" stores M and " rj" stores RJ.
    QTest::newRow("minúsculas") << "ANA;m; rj"
                                << "M|RJ"
                                << "";
    // Empty values are accepted and stored as nothing.
    QTest::newRow("vazios") << "ANA;;"
                            << "|"
                            << "";
    QTest::newRow("sexo fora da lista") << "ANA;X;SP"
                                        << ""
                                        << "linha 2: \"Sexo\" inválido: \"X\" (use F ou M)";
    QTest::newRow("UF que não existe")
        << "ANA;F;ZZ"
        << ""
        << "linha 2: \"UF\" inválido: \"ZZ\" (use a sigla de um estado, como SP)";
}

// Sexo and UF take what the record offers, as its lists do.
void TstCustomerImport::recordLists() {
    QFETCH(QString, row);
    QFETCH(QString, stored);
    QFETCH(QString, refused);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    const CustomerImport::Result r = CustomerImport(t.db()).importBytes(
        (QStringLiteral("Nome;Sexo;UF\r\n") + row).toUtf8(), importing());
    QCOMPARE(notes(r.refused).join(u'\n'), refused);
    QCOMPARE(
        t.scalar("SELECT COALESCE(SEXO, '') || '|' || COALESCE(UF, '') FROM Clientes").toString(),
        stored);
}

// As the record starts a new customer; a NULL balance would be left out of every sum.
void TstCustomerImport::emptyPointsAreZero() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    const CustomerImport::Result r = CustomerImport(t.db()).importBytes(
        "Nº Cartão;Nome;Pontos disponíveis;Pontos acumulados;\r\n5;ANA;;;\r\n", importing());
    QCOMPARE(r.imported, 1);
    // The CASE yields ZERO only when both are 0; a NULL in either makes the test unknown and the
    // result NULL.
    QCOMPARE(t.scalar("SELECT CASE WHEN PONTOS = 0 AND PONTOSACUMULADOS = 0 THEN 'ZERO' END FROM "
                      "Clientes WHERE CODCLIENTE = 5")
                 .toString()
                 .trimmed(),
             QStringLiteral("ZERO"));
}

void TstCustomerImport::dryRunThenImport() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    fixture(t);
    // UTF-8, no ";" at the ends, a row without card, a name too long, a repeated card.
    const QString longName = QStringLiteral("JOSÉ ") + QString(50, u'X');
    const QByteArray file = (QStringLiteral("Nome;Nº Cartão;Pontos disponíveis\n"
                                            "CAIO;;0\n"
                                            "%1;1;10,5\n"
                                            "DIRCEU;1;1\n")
                                 .arg(longName))
                                .toUtf8();
    const int before = customers(t);
    // GEN_ID with step 0 reads the generator without moving it, so comparing it afterwards shows
    // the dry run drew no number.
    const QVariant generator = t.scalar("SELECT GEN_ID(AI_CLIENTES, 0) FROM RDB$DATABASE");
    const CustomerImport::Result dry =
        CustomerImport(t.db()).importBytes(file, importing(true, QString()));
    // Three rows are read: CAIO and the long name go in, and DIRCEU is refused for reusing card 1.
    QCOMPARE(dry.read, 3);
    QCOMPARE(dry.imported, 2);
    QCOMPARE(notes(dry.refused),
             QStringList({"linha 4: Nº Cartão 1 repetido no arquivo (linha 3)"}));
    QCOMPARE(notes(dry.warnings), QStringList({"linha 3: \"Nome\" cortado em 50 caracteres "
                                               "(tinha 55)"}));
    // A dry run only announces the drawing, without a number.
    QCOMPARE(notes(dry.assigned), QStringList({"linha 2: receberá o próximo número livre"}));
    QVERIFY(dry.report().endsWith("Simulação (--dry-run): nada foi gravado.\n"));
    QCOMPARE(customers(t), before);
    QVERIFY(credits(t).isEmpty());
    QCOMPARE(t.scalar("SELECT GEN_ID(AI_CLIENTES, 0) FROM RDB$DATABASE"), generator);

    const CustomerImport::Result r = CustomerImport(t.db()).importBytes(file, importing());
    QCOMPARE(r.imported, 2);
    // Not ok because a row was refused, though two were written.
    QVERIFY(!r.ok());
    QCOMPARE(customers(t), before + 2);
    QCOMPARE(t.scalar("SELECT CLIENTE FROM Clientes WHERE CODCLIENTE = 1").toString(),
             longName.left(50));
    // The number drawn skips the cards in use, in the file (1) and in the database (2, 3).
    QCOMPARE(notes(r.assigned), QStringList({"linha 2: recebeu o Nº Cartão 4"}));
    QCOMPARE(t.scalar("SELECT CLIENTE FROM Clientes WHERE CODCLIENTE = 4").toString(),
             QString("CAIO"));
    // Without their columns: active, and the available points also accumulated.
    QCOMPARE(t.scalar("SELECT BLOQUEADO FROM Clientes WHERE CODCLIENTE = 1").toString(),
             QString("F"));
    QCOMPARE(t.scalar("SELECT PONTOSACUMULADOS FROM Clientes WHERE CODCLIENTE = 1").toDouble(),
             10.5);
    // Only card 1 has a credit; CAIO's 0 points give none.
    QCOMPARE(credits(t), QStringList({"1 C 10,5 ADM 15/12/2026 07:30:15"}));
}

void TstCustomerImport::refusedCommand_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("dryRun");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("error");
    const QByteArray good = "Nome;\r\nANA;\r\n";
    // Failures are carried as ints in the data table and compared as ints.
    const auto user = int(CustomerImport::Failure::User);
    const auto file = int(CustomerImport::Failure::File);
    // An empty user is refused for a real import; an unknown one is refused even in a dry run.
    QTest::newRow("sem usuário") << good << "" << false << user
                                 << "Informe o usuário que registra os saldos iniciais (--user).";
    QTest::newRow("usuário desconhecido")
        << good << "ZZZ" << true << user << "O usuário \"ZZZ\" não está cadastrado.";
    QTest::newRow("arquivo vazio")
        << QByteArray() << "ADM" << false << file << "O arquivo não tem cabeçalho (linha 1).";
    QTest::newRow("coluna desconhecida")
        << QByteArray("Nome;Apelido;\r\n") << "ADM" << false << file
        << "Coluna desconhecida no cabeçalho (linha 1): \"Apelido\". As colunas são as da "
           "exportação de dados de clientes.";
    QTest::newRow("coluna repetida") << QByteArray("Nome;CPF;nome;\r\n") << "ADM" << false << file
                                     << "Coluna repetida no cabeçalho (linha 1): \"nome\".";
    QTest::newRow("sem nome") << QByteArray("CPF;\r\n") << "ADM" << false << file
                              << "O cabeçalho (linha 1) não tem a coluna \"Nome\".";
    const QString utf16 = QStringLiteral("Nome;\r\nANA;\r\n");
    const QString inUtf16 = QStringLiteral("O arquivo está em UTF-16 (Unicode); salve-o como UTF-8 "
                                           "ou Windows-1252 (ANSI) e importe de novo.");
    // The QString's UTF-16 code units are copied raw, two bytes each, with and without a
    // byte-order mark; both forms are refused the same way.
    QTest::newRow("UTF-16 com BOM")
        << QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
        << "ADM" << false << file << inUtf16;
    QTest::newRow("UTF-16 sem BOM")
        << QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2) << "ADM"
        << false << file << inUtf16;
    // A header split by commas or tabs is refused, naming the separator found.
    QTest::newRow("vírgulas") << QByteArray("Nº Cartão,Nome,CPF\r\n5,ANA,\r\n") << "ADM" << false
                              << file
                              << "O cabeçalho (linha 1) está separado por vírgulas; os campos "
                                 "devem ser separados por \";\", como no Clientes.csv.";
    QTest::newRow("tabulações") << QByteArray("Nº Cartão\tNome\r\n5\tANA\r\n") << "ADM" << false
                                << file
                                << "O cabeçalho (linha 1) está separado por tabulações; os campos "
                                   "devem ser separados por \";\", como no Clientes.csv.";
    // The caption is 105 characters. The control byte is shown as \x1b, and the first 60
    // characters (the escape, "[31m" and 55 A) are kept before the ellipsis.
    QTest::newRow("legenda enorme com escape")
        << QByteArray("Nome;\x1b[31m" + QByteArray(100, 'A') + "\r\n") << "ADM" << false << file
        << "Coluna desconhecida no cabeçalho (linha 1): \"\\x1b[31m" + QString(55, u'A') +
               "… (105 caracteres)\". As colunas são as da exportação de dados de clientes.";
}

// Lines ended by CR alone (old Mac files) are lines all the same.
void TstCustomerImport::crOnlyLines() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    const CustomerImport::Result r =
        CustomerImport(t.db()).importBytes("Nome;Cidade;\rANA;RIO;\rBIA;SP;\r", importing());
    // A CR alone ends each line, header included; the file's final CR ends the last row.
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QCOMPARE(r.imported, 2);
    QCOMPARE(t.scalar("SELECT CIDADE FROM Clientes WHERE CLIENTE = 'BIA'").toString(),
             QStringLiteral("SP"));
}

void TstCustomerImport::cutLastCharacter_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("stored"); // card|name|city|accumulated points
    QTest::addColumn<int>("cutLine");        // the line named when refused, 0: accepted
    // ASCII up to a last byte that begins a UTF-8 sequence: Windows-1252's "Í".
    QTest::newRow("Í do Windows-1252 no fim")
        << QByteArray("Nome;Pontos acumulados;Cidade\r\nANA;10;SP\r\nBIA;5;JACARE\xCD")
        << QStringList({"1|ANA|SP|10", "2|BIA|JACAREÍ|5"}) << 0;
    // A UTF-8 header and a Windows-1252 "Ó" at the end: neither reading is right.
    QTest::newRow("Nº Cartão primeiro, Ó do Windows-1252 no fim")
        << QByteArray("N\xC2\xBA Cart\xC3\xA3o;Nome;Cidade\r\n10;ANA;SP\r\n11;BIA;BAURU\xD3")
        << QStringList() << 3;
    QTest::newRow("UTF-8 cortado num caractere de dois bytes")
        << QByteArray("Nome;Cidade\nJOS\xC3\x89;SP\nANA;S\xC3") << QStringList() << 3;
    // CR-ended lines, and a three-byte sequence cut after two bytes.
    QTest::newRow("UTF-8 cortado num caractere de três bytes")
        << QByteArray("Nome;Cidade\rJOS\xC3\x89;SP\rANA;\xE2\x82") << QStringList() << 3;
}

// A file whose last character is cut short: the dry run and the import give one verdict,
// and what is written is what the file says.
void TstCustomerImport::cutLastCharacter() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, stored);
    QFETCH(int, cutLine);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // The dry run goes first and writes nothing, so both runs judge the same empty database.
    const CustomerImport::Result dry = CustomerImport(t.db()).importBytes(file, importing(true));
    const CustomerImport::Result r = CustomerImport(t.db()).importBytes(file, importing());
    QCOMPARE(r.failure, dry.failure);
    QCOMPARE(r.error, dry.error);
    QCOMPARE(notes(r.refused), notes(dry.refused));
    QCOMPARE(r.imported, dry.imported);
    // cutLine 0 marks a file that must be accepted.
    if (cutLine)
        QCOMPARE(r.error, QStringLiteral("O arquivo termina no meio de um caractere (UTF-8 "
                                         "incompleto na linha %1): parece cortado. Salve-o de "
                                         "novo, inteiro, e importe outra vez.")
                              .arg(cutLine));
    else
        QVERIFY2(r.ok(), qPrintable(r.report()));
    QSqlQuery q(t.db());
    QVERIFY(q.exec("SELECT CODCLIENTE, CLIENTE, CIDADE, PONTOSACUMULADOS FROM Clientes ORDER BY "
                   "CLIENTE"));
    QStringList got;
    while (q.next())
        got << QStringLiteral("%1|%2|%3|%4")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        Formats::plain(q.value(3).toDouble()));
    // A refused file leaves no customer; the accepted one stores cards 1 and 2, with JACAREÍ read
    // from its last byte.
    QCOMPARE(got, stored);
}

void TstCustomerImport::refusedCommand() {
    QFETCH(QByteArray, file);
    QFETCH(QString, user);
    QFETCH(bool, dryRun);
    QFETCH(int, failure);
    QFETCH(QString, error);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    const CustomerImport::Result r =
        CustomerImport(t.db()).importBytes(file, importing(dryRun, user));
    QCOMPARE(int(r.failure), failure);
    QCOMPARE(r.error, error);
    // Each of these fails before any row, so nothing is imported and the table stays empty.
    QCOMPARE(r.imported, 0);
    QCOMPARE(customers(t), 0);
}

void TstCustomerImport::failedBatchIsRolledBack() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // The database itself refuses one row of the second batch.
    QVERIFY(t.exec("ALTER TABLE Clientes ADD CONSTRAINT CK_TESTE CHECK (CLIENTE <> 'FALHA')"));
    Options o = importing();
    o.batchSize = 2;
    const QByteArray file = "Nome;Pontos disponíveis;\r\nANA;1;\r\nBIA;2;\r\nCAIO;3;\r\n"
                            "FALHA;4;\r\nEVA;5;\r\n";
    const CustomerImport::Result r = CustomerImport(t.db()).importBytes(file, o);
    QCOMPARE(r.failure, CustomerImport::Failure::Write);
    QCOMPARE(r.imported, 2);
    QVERIFY2(r.error.startsWith("Gravação interrompida no lote das linhas 4 a 5, que não foi "
                                "gravado (linha 5: "),
             qPrintable(r.error));
    QVERIFY(r.report().contains(r.error));
    QCOMPARE(customers(t), 2);
    // Credits belong to the written batch only: two, for ANA and BIA.
    QCOMPARE(credits(t).size(), 2);
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Clientes WHERE CLIENTE IN ('CAIO', 'EVA')").toInt(), 0);
}

// lumivar-admin as a shop runs it: its own process on a fresh installation.
void TstCustomerImport::command() {
    QTemporaryDir dir;
    const QString home = dir.filePath("Lumivar");
    QProcessEnvironment env;
    // init takes its initial password from the environment.
    env.insert("LUMIVAR_INITIAL_PASSWORD", "AB12");
    AdminRun r = runAdmin(home, {"init"}, env);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QString file = dir.filePath("clientes.csv"), good = dir.filePath("bons.csv");
    const auto write = [](const QString &path, const char *text) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written as Windows-1252, so the accented names reach the command as single bytes.
        f.write(QStringEncoder("windows-1252").encode(QString::fromUtf8(text)));
    };
    write(file, "Nº Cartão;Nome;Data Nascimento;Pontos disponíveis;\r\n"
                "101;JOSÉ DA CONCEIÇÃO;12/05/1980;150,5;\r\n"
                "102;MARIA;31/02/1990;10;\r\n"
                ";ANA LÚCIA;;0;\r\n");
    write(good, "Nome;\r\nBIA;\r\n");
    // Exit code 2 for a malformed command, 1 when the file is missing or a row is refused, and 0
    // when every row goes in.
    const struct {
        QStringList args;
        int code;
        const char *text; // in the output, standard or error
    } runs[] = {
        {{}, 2, "Falta ARQUIVO."},
        {{file}, 2, "Informe com --user"},
        {{file, "--user", "ZZZ"}, 2, "O usuário \"ZZZ\" não está cadastrado."},
        {{file, "--bogus"}, 2, "Opção desconhecida: --bogus."},
        {{dir.filePath("nao-existe.csv"), "--dry-run"}, 1, "Nada foi importado."},
        {{file, "--dry-run"}, 1, "linha 3: Data de Nascimento inválida!"},
        {{file, "--user", "ADM"}, 1, "Importadas: 2\nRecusadas: 1"},
        {{good, "--user", "ADM"}, 0, "Importadas: 1\nRecusadas: 0"},
    };
    for (const auto &run : runs) {
        // All runs share one home, so the customers of the earlier real import stay when the good
        // file is imported.
        r = runAdmin(home, QStringList{"import-customers"} + run.args);
        QCOMPARE(r.code, run.code);
        // A message may go to standard output or to error, so both are searched.
        QVERIFY2((r.out + r.err).contains(QString::fromUtf8(run.text)), qPrintable(r.out + r.err));
    }
}

QTEST_MAIN(TstCustomerImport)
#include "tst_customerimport.moc"
