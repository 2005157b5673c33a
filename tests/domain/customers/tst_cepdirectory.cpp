/*
 * Tests loading the postal-code directory: init gives each test function a fresh TestDb and
 * imports the sample, so every case starts from the sample's six streets. import writes the given
 * bytes to cep.txt in the test home and passes that path to CepDirectory::importDirectory. streets
 * reads the directory back through its own named connection, one text line per street. The refusal
 * table checks each bad file's exact message and that the streets text is unchanged; the other
 * tests cover line ends and Windows-1252 bytes.
 */
#include "domain/customers/cepdirectory.h"
#include "testdb.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

// Loading the postal-code directory from its file: every line that the directory cannot
// hold as written is refused with its line and reason, and a refused file (an empty one
// included) leaves the directory as it was.
class TstCepDirectory : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void refusedFileKeepsDirectory_data();
    void refusedFileKeepsDirectory();
    void lineEnds_data();
    void lineEnds();
    void windows1252Line();

  private:
    bool import(const QByteArray &content, QString *error);
    QString streets();
    // Owned for one test function: init builds a fresh TestDb and cleanup destroys it, so no
    // directory outlives its test.
    std::unique_ptr<TestDb> m_db;
};

namespace {
const QString Sample = QStringLiteral(LUMIVAR_FIXTURES "/cep_amostra.txt");
// Only the [Bairros] header and district 1. A street line appended after a "[Logradouros]" header
// is therefore the file's fourth line and can name district 1; on its own this has no street and
// is refused.
const QByteArray Districts = "[Bairros]\n1;CENTRO;VILA SERENA;SP\n";

QByteArray sample() {
    QFile f(Sample);
    // An unreadable fixture gives empty bytes; init then imports an empty file, which the
    // directory refuses, so the test fails in init instead of running on an empty directory.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

void TstCepDirectory::init() {
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QString error;
    QVERIFY2(import(sample(), &error), qPrintable(error));
}

void TstCepDirectory::cleanup() {
    m_db.reset();
}

bool TstCepDirectory::import(const QByteArray &content, QString *error) {
    // Every call overwrites the same cep.txt in the test home, which is why each expected message
    // begins with that name.
    const QString path = m_db->home() + QStringLiteral("/cep.txt");
    QFile f(path);
    // Truncate drops any longer earlier content; an open failure or a short write returns false
    // with *error left as the caller had it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        return false;
    // Closed first so the written bytes are on disk before importDirectory reads the path.
    f.close();
    CepDirectory::ImportResult r;
    return CepDirectory::importDirectory(CepDirectory::settings(), path, &r, error);
}

// The directory's streets: code, district, CEP and name, one a line in code order.
QString TstCepDirectory::streets() {
    const QString name = QStringLiteral("cep-test");
    QString error;
    QStringList out;
    {
        if (!Db::open(name, CepDirectory::settings(), &error))
            return error;
        QSqlQuery q(QSqlDatabase::database(name, false));
        // LEFT JOIN keeps a street whose district is absent, showing an empty district; ORDER BY
        // CODIGO makes two readings comparable as text.
        q.exec(QStringLiteral("SELECT l.CODIGO, b.BAIRRO, l.CEP, l.LOGRADOUROCOMPLETO FROM "
                              "Logradouros l LEFT JOIN Bairros b ON b.CODBAIRRO = l.CODBAIRRO "
                              "ORDER BY l.CODIGO"));
        while (q.next())
            out << QStringLiteral("%1;%2;%3;%4")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString());
    }
    // The braces have already destroyed the query; removing a connection while a query on it lives
    // makes Qt warn that it is still in use.
    QSqlDatabase::removeDatabase(name);
    return out.join(u'\n');
}

void TstCepDirectory::refusedFileKeepsDirectory_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");
    const auto row = [](const char *name, const QByteArray &content, const char *error) {
        QTest::newRow(name) << content << QString::fromUtf8(error);
    };
    row("arquivo vazio", "", "cep.txt não tem nenhum logradouro");
    row("só comentários", "# nada aqui\r\n\r\n", "cep.txt não tem nenhum logradouro");
    row("só bairros", Districts, "cep.txt não tem nenhum logradouro");
    row("bairro longo demais", "[Bairros]\n1;" + QByteArray(73, 'B') + ";VILA;SP\n",
        "cep.txt, linha 2: \"Bairro\" tem 73 caracteres (o máximo é 72)");
    row("cidade longa demais", "[Bairros]\n1;CENTRO;" + QByteArray(80, 'C') + ";SP\n",
        "cep.txt, linha 2: \"Cidade\" tem 80 caracteres (o máximo é 72)");
    row("UF longa demais", "[Bairros]\n1;CENTRO;VILA;SPX\n",
        "cep.txt, linha 2: \"UF\" tem 3 caracteres (o máximo é 2)");
    row("logradouro longo demais",
        Districts + "[Logradouros]\n10;1;01001000;;" + QByteArray(73, 'R') + "\n",
        "cep.txt, linha 4: \"Logradouro\" tem 73 caracteres (o máximo é 72)");
    row("complemento longo demais",
        Districts + "[Logradouros]\n10;1;01001000;" + QByteArray(90, 'X') + ";RUA\n",
        "cep.txt, linha 4: \"Complemento\" tem 90 caracteres (o máximo é 72)");
    row("código de bairro negativo", "[Bairros]\n-1;CENTRO;VILA;SP\n",
        "cep.txt, linha 2: código inválido (deve ser um número inteiro de 1 a 2147483647)");
    row("código de logradouro negativo", Districts + "[Logradouros]\n-10;1;01001000;;RUA\n",
        "cep.txt, linha 4: código inválido (deve ser um número inteiro de 1 a 2147483647)");
    row("bairro do logradouro negativo", Districts + "[Logradouros]\n10;-1;01001000;;RUA\n",
        "cep.txt, linha 4: código inválido (deve ser um número inteiro de 1 a 2147483647)");
    row("código grande demais", "[Bairros]\n2147483648;CENTRO;VILA;SP\n",
        "cep.txt, linha 2: código inválido (deve ser um número inteiro de 1 a 2147483647)");
    row("logradouro de um bairro fora do arquivo",
        Districts + "[Logradouros]\n10;1;01001000;;RUA A\n11;9;01001001;;RUA B\n",
        "cep.txt, linha 5: o bairro 9 não está no arquivo");
    row("bairro repetido", Districts + "1;OUTRO;VILA;SP\n",
        "cep.txt, linha 3: bairro 1 repetido no arquivo");
    // Positions count from 1 within the value: "RUA" fills 1 to 3, so the control character is at
    // 4; the tab case below has "CEN" before it likewise.
    row("escape no logradouro", Districts + "[Logradouros]\n10;1;01001000;;RUA\x1b[2J\n",
        "cep.txt, linha 4: \"Logradouro\" tem um caractere de controle (\\x1b) na posição 4");
    row("tabulação no bairro", "[Bairros]\n1;CEN\tTRO;VILA;SP\n",
        "cep.txt, linha 2: \"Bairro\" tem um caractere de controle (\\x09) na posição 4");
    row("dígitos arábicos no CEP",
        Districts + "[Logradouros]\n10;1;" +
            QStringLiteral("\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667").toUtf8() + ";;RUA\n",
        "cep.txt, linha 4: CEP deve ter oito dígitos");
    row("fora do Windows-1252", Districts + "[Logradouros]\n10;1;01001000;;RUA \xE2\x98\x83\n",
        "cep.txt, linha 4: \"Logradouro\" tem caracteres que o banco de dados não guarda (fora "
        "do Windows-1252)");
    row("linha longa demais", Districts + "[Logradouros]\n" + QByteArray(5000, 'X') + "\n",
        "cep.txt, linha 4: linha longa demais (mais de 4096 bytes)");
}

void TstCepDirectory::refusedFileKeepsDirectory() {
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    const QString before = streets();
    QCOMPARE(before.count(u'\n'), 5); // the sample's six streets
    QString got;
    QVERIFY(!import(content, &got));
    QCOMPARE(got, error);
    QCOMPARE(streets(), before);
}

void TstCepDirectory::lineEnds_data() {
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("CR") << QByteArray("\r");
}

// The sample saved with each line end is the same directory; a line's number counts one
// end of any kind once.
void TstCepDirectory::lineEnds() {
    QFETCH(QByteArray, end);
    QByteArray content = sample();
    // The sample must have LF ends only, or replacing "\n" by CR LF would leave stray CR bytes.
    QVERIFY(!content.contains('\r'));
    const QString expected = streets();
    QString error;
    // Districts alone stay refused with every line end, so the kind of end does not change what
    // counts as a street.
    QVERIFY2(import(QByteArray(Districts).replace("\n", end), &error) == false, "no streets");
    content.replace("\n", end);
    QVERIFY2(import(content, &error), qPrintable(error));
    QCOMPARE(streets(), expected);
    QVERIFY(!import(content + "[Bairros]" + end + "1;X" + end, &error));
    QCOMPARE(error, QStringLiteral("cep.txt, linha %1: linha não reconhecida")
                        .arg(content.count(end.back()) + 2));
}

void TstCepDirectory::windows1252Line() {
    QString error;
    // The lone byte is not valid UTF-8, so the line is read as Windows-1252 and the street comes
    // back with its accented letter.
    QVERIFY2(import(Districts + "[Logradouros]\n10;1;01001000;;RUA JOS\xC9\n", &error),
             qPrintable(error));
    // The accepted file replaces the whole directory: the sample's six streets are gone and only
    // street 10 remains.
    QCOMPARE(streets(), QStringLiteral("10;CENTRO;01001000;RUA JOSÉ"));
}

QTEST_MAIN(TstCepDirectory)
#include "tst_cepdirectory.moc"
