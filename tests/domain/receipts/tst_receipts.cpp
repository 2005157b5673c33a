/*
 * Tests the import of XML fiscal receipts into purchases and points. initTestCase builds one
 * shared database, m_table, with the shop rows, and imports the fixture folder once into m_first.
 * fixtureTable, pointsCustomersAndBranches, secondImportChangesNothing,
 * cancellationBeforeItsReceipt and deletingACancelledPurchaseTakesNoPoints then read or extend
 * that state. QtTest runs them in declaration order, so moving them changes what each one sees.
 * The remaining cases build their own TestDb and folders. Also covered: check digits, the reader's
 * fields, the timer name, dry runs and the admin command's log.
 */
#include "adminrun.h"
#include "domain/points/expiry.h"
#include "domain/points/purchasesledger.h"
#include "domain/receipts/fiscalcodes.h"
#include "domain/receipts/receiptimport.h"
#include "domain/receipts/receiptreader.h"
#include "domain/receipts/receiptschedule.h"
#include "receiptfixtures.h"
#include "testdb.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

using ReceiptImport::Outcome;
using ReceiptImport::Reason;

class TstReceipts : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void checkDigits_data();
    void checkDigits();
    void readsTheLayout();
    void timerName();
    void fixtureTable_data();
    void fixtureTable();
    void pointsCustomersAndBranches();
    void secondImportChangesNothing();
    void cancellationBeforeItsReceipt();
    // The last on the table's database: later cases make databases of their own.
    void deletingACancelledPurchaseTakesNoPoints();
    void cancellationLeavesNoNegativeBalance();
    void datedPointsFollowTheReceipt();
    void dryRunWritesNothing();
    void commandKeepsCpfsOutOfTheLog();

  private:
    // The database is held by pointer so that it is created in initTestCase and lives across every
    // case that uses it.
    std::unique_ptr<TestDb> m_table;
    // This folder holds the copied fixtures plus grande.xml. Later imports reuse it.
    QTemporaryDir m_folder;
    // The first import's result, which fixtureTable and dryRunWritesNothing compare against.
    ReceiptImport::Result m_first;
};

namespace {
bool prepare(TestDb &t) {
    // The shop rows run in order, and the loop stops at the first statement that fails.
    for (const QString &sql : ReceiptFixtures::shopRows())
        if (!t.exec(sql))
            return false;
    return true;
}

// The table folder with a 6 MB receipt beside it, made here rather than committed.
bool tableFolder(const QString &to) {
    // The copy keeps subfolders, so entries are reported under relative names such as
    // "copias/copia-1.xml", the names fixtureTable looks up.
    QDirIterator it(ReceiptFixtures::folder(QStringLiteral("table")), QDir::Files,
                    QDirIterator::Subdirectories);
    const QDir from(ReceiptFixtures::folder(QStringLiteral("table")));
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + u'/' + from.relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(path, target))
            return false;
    }
    QFile big(to + QStringLiteral("/grande.xml"));
    if (!big.open(QIODevice::WriteOnly))
        return false;
    big.write("<?xml version=\"1.0\"?><nfeProc>");
    const QByteArray filler(1024, ' ');
    // 6 × 1024 blocks of 1024 spaces make 6 MiB plus the tags, which the import refuses with
    // TooBig.
    for (int i = 0; i < 6 * 1024; ++i)
        big.write(filler);
    big.write("</nfeProc>");
    return true;
}

const ReceiptImport::Entry *entryOf(const ReceiptImport::Result &r, const QString &file) {
    // This is a linear search by file name. It returns nullptr when a file is missing, which
    // callers check with QVERIFY.
    for (const ReceiptImport::Entry &e : r.entries)
        if (e.file == file)
            return &e;
    return nullptr;
}
} // namespace

void TstReceipts::initTestCase() {
    m_table = std::make_unique<TestDb>();
    QVERIFY2(m_table->ok(), qPrintable(m_table->error()));
    QVERIFY(prepare(*m_table));
    QVERIFY(tableFolder(m_folder.path()));
    // The first option is false here and true in dryRunWritesNothing. "ADM" is the user that
    // Privacidade records.
    m_first = ReceiptImport::run(m_table->db(), m_folder.path(), {false, QStringLiteral("ADM")});
    QVERIFY2(m_first.ok, qPrintable(m_first.error));
}

void TstReceipts::checkDigits_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");
    // A CNPJ has 14 digits: changing the last digit or dropping one makes it invalid.
    QTest::newRow("CNPJ") << "cnpj"
                          << "11222333000181" << true;
    QTest::newRow("CNPJ, last digit off") << "cnpj"
                                          << "11222333000182" << false;
    QTest::newRow("CNPJ, 13 digits") << "cnpj"
                                     << "1122233300018" << false;
    // An access key has 44 digits. A wrong final digit, 43 digits or a letter makes it invalid.
    QTest::newRow("key") << "key"
                         << "35261111222333000181650010000000011000000076" << true;
    QTest::newRow("key, check digit off")
        << "key"
        << "35261111222333000181650010000000011000000077" << false;
    QTest::newRow("key, 43 digits") << "key"
                                    << "3526111122233300018165001000000001100000007" << false;
    QTest::newRow("key with a letter") << "key"
                                       << "35261111222333000181650010000000011000000X76" << false;
}

void TstReceipts::checkDigits() {
    QFETCH(QString, kind);
    QFETCH(QString, number);
    QFETCH(bool, valid);
    QCOMPARE(kind == u"cnpj" ? FiscalCodes::validCnpj(number) : FiscalCodes::validAccessKey(number),
             valid);
}

void TstReceipts::readsTheLayout() {
    QFile f(ReceiptFixtures::folder(QStringLiteral("table/nfe-modelo-55-filial.xml")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const ReceiptReader::Document d = ReceiptReader::read(bytes);
    QCOMPARE(d.kind, ReceiptReader::Kind::Receipt);
    QCOMPARE(d.model, 55);
    QCOMPARE(d.status, 100);
    QCOMPARE(d.issuerCnpj, QStringLiteral("11222333000262"));
    QCOMPARE(d.customerCpf, QStringLiteral("11144477735"));
    QCOMPARE(d.value, 200.0);
    QCOMPARE(d.idKey, d.accessKey);
    // The issue time is compared in UTC. pointsCustomersAndBranches converts it to local time for
    // the stored sale.
    QCOMPARE(d.issued, QDateTime(QDate(2026, 11, 3), QTime(14, 0), Qt::UTC));
    // A document cut short is malformed, whatever it held before.
    const ReceiptReader::Document cut = ReceiptReader::read(bytes.left(bytes.size() - 20));
    QCOMPARE(cut.kind, ReceiptReader::Kind::Unreadable);
    QCOMPARE(cut.problem, ReceiptReader::Problem::Malformed);
}

void TstReceipts::timerName() {
    // Slashes become dashes and the leading and trailing ones are dropped. A space is written as
    // \x20, and a literal dash as \x2d so it is not mistaken for a separator.
    QCOMPARE(ReceiptSchedule::timerFor(QStringLiteral("/srv/caixa 1/")),
             QStringLiteral("lumivar-receipts@srv-caixa\\x201.timer"));
    QCOMPARE(ReceiptSchedule::timerFor(QStringLiteral("/home/loja/NFC-e")),
             QStringLiteral("lumivar-receipts@home-loja-NFC\\x2de.timer"));
}

void TstReceipts::fixtureTable_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<Reason>("reason");
    // The reason defaults to None, the value every outcome other than Refused expects.
    const auto row = [](const char *file, Outcome o, Reason r = Reason::None) {
        QTest::newRow(file) << QString::fromLatin1(file) << o << r;
    };
    row("autorizada-com-cpf.xml", Outcome::Stored);
    row("sem-dest.xml", Outcome::Refused, Reason::NoCpf);
    row("cpf-de-ninguem.xml", Outcome::Refused, Reason::NoCustomer);
    row("cnpj-de-outra-loja.xml", Outcome::Refused, Reason::OtherShop);
    row("chave-com-dv-errado.xml", Outcome::Refused, Reason::KeyDigit);
    row("nao-autorizada-110.xml", Outcome::Refused, Reason::NotAuthorised);
    row("nfe-modelo-55-filial.xml", Outcome::Stored);
    row("copias/copia-1.xml", Outcome::Stored);
    row("copias/copia-2.xml", Outcome::AlreadyStored);
    row("cancelada-depois/nota.xml", Outcome::Stored);
    row("cancelada-depois/cancelamento.xml", Outcome::Cancelled);
    row("cancelamento-antes-da-nota.xml", Outcome::CancellationKept);
    row("entidade-externa.xml", Outcome::Refused, Reason::Malformed);
    row("aninhada.xml", Outcome::Refused, Reason::TooDeep);
    row("malformada.xml", Outcome::Refused, Reason::Malformed);
    row("grande.xml", Outcome::Refused, Reason::TooBig);
}

void TstReceipts::fixtureTable() {
    QFETCH(QString, file);
    QFETCH(Outcome, outcome);
    QFETCH(Reason, reason);
    const ReceiptImport::Entry *e = entryOf(m_first, file);
    QVERIFY2(e, qPrintable(file));
    QCOMPARE(e->outcome, outcome);
    QCOMPARE(e->reason, reason);
    // Every refusal is in the report with its reason.
    if (outcome == Outcome::Refused)
        QVERIFY(m_first.report().contains(
            QStringLiteral("  %1: %2").arg(file, ReceiptImport::reasonText(reason))));
}

void TstReceipts::pointsCustomersAndBranches() {
    TestDb &t = *m_table;
    // All 16 files are counted, one for each row of fixtureTable_data.
    QCOMPARE(m_first.files, 16);
    // 123,45 and 30,00 at 10 reais a point: 12,35 (half away from zero) and 3.
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 1").toDouble(), 15.35);
    QCOMPARE(t.scalar("SELECT PONTOSACUMULADOS FROM Clientes WHERE CODCLIENTE = 1").toDouble(),
             15.35);
    // Card 4 shares ANA's CPF but is inactive, so it gets no points.
    QCOMPARE(t.scalar("SELECT COALESCE(PONTOS, 0) FROM Clientes WHERE CODCLIENTE = 4").toDouble(),
             0.0);
    // BIA had no status: the purchase marks her active, on the issue date.
    QCOMPARE(
        t.scalar("SELECT BLOQUEADO || ULTIMACOMPRA FROM Clientes WHERE CODCLIENTE = 2").toString(),
        QStringLiteral("N2026-11-03"));
    // The date and time of the sale are compared in local time, so the expected string follows the
    // machine's time zone. The amounts print with the column's full scale.
    const QDateTime issued = QDateTime(QDate(2026, 11, 3), QTime(14, 0), Qt::UTC).toLocalTime();
    QCOMPARE(t.scalar("SELECT CODLOJA || '|' || CODFUNC || '|' || VALOR || '|' || PONTOS || '|' "
                      "|| DATAVENDA || ' ' || HORAVENDA FROM Vendas WHERE CODCLI = 2")
                 .toString(),
             QStringLiteral("2|NFC-e|200.0000000000000|20.00000000000000|%1.0000")
                 .arg(issued.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    // The shop's own CNPJ: the workstation's branch (none).
    QVERIFY(t.scalar("SELECT CODLOJA FROM Vendas WHERE CODCLI = 1 ROWS 1").isNull());
    // The import creates the NFC-e employee that the sales refer to.
    QCOMPARE(t.scalar("SELECT FUNCIONARIO FROM Funcionarios WHERE CODFUNC = 'NFC-e'").toString(),
             QStringLiteral("NFC-e"));
    // The cancelled purchase stays, marked, and its points are gone.
    QCOMPARE(t.scalar("SELECT CANCELADA FROM Vendas WHERE CODCLI = 3").toString(),
             QStringLiteral("T"));
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 3").toDouble(), 0.0);
    // Four purchases remain: the stored receipts, including the cancelled one, while duplicates
    // and refusals add none.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas").toInt(), 4);
    // The CPF of nobody is listed for the counter, with the receipt's value and date.
    QVERIFY(m_first.report().contains(QStringLiteral("12345678909  R$ 80,00  03/11/2026")));
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Privacidade WHERE ACAO = 'Importação de notas "
                      "fiscais' AND CODUSER = 'ADM'")
                 .toInt(),
             1);
    // The log holds the import but never the unknown CPF.
    QVERIFY(!t.scalar("SELECT LIST(DETALHE) FROM Privacidade")
                 .toString()
                 .contains(QStringLiteral("12345678909")));
}

void TstReceipts::secondImportChangesNothing() {
    TestDb &t = *m_table;
    const QString state("SELECT LIST(CODCLIENTE || ':' || PONTOS || ':' || PONTOSACUMULADOS) FROM "
                        "Clientes");
    const QString before = t.scalar(state).toString();
    const ReceiptImport::Result again =
        ReceiptImport::run(t.db(), m_folder.path(), {false, QStringLiteral("ADM")});
    QVERIFY2(again.ok, qPrintable(again.error));
    // Nothing is stored or cancelled again. Refusals repeat in the same number, and the balances
    // and the four purchases stay as they were.
    QCOMPARE(again.count(Outcome::Stored), 0);
    QCOMPARE(again.count(Outcome::Cancelled), 0);
    QCOMPARE(again.count(Outcome::AlreadyStored), 5);
    QCOMPARE(again.count(Outcome::Refused), m_first.count(Outcome::Refused));
    QCOMPARE(t.scalar(state).toString(), before);
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas").toInt(), 4);
}

void TstReceipts::cancellationBeforeItsReceipt() {
    // The table imported the cancellation alone; its receipt arrives now.
    TestDb &t = *m_table;
    const ReceiptImport::Result later =
        ReceiptImport::run(t.db(), ReceiptFixtures::folder(QStringLiteral("later")), {false, {}});
    QVERIFY2(later.ok, qPrintable(later.error));
    QCOMPARE(later.entries.size(), 1);
    QCOMPARE(later.entries.first().outcome, Outcome::Refused);
    QCOMPARE(later.entries.first().reason, Reason::CancelledBefore);
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas").toInt(), 4);
}

void TstReceipts::cancellationLeavesNoNegativeBalance() {
    TestDb t;
    QVERIFY(prepare(t));
    QTemporaryDir receipt, cancellation;
    // Separate folders let each run import a single document, in the order chosen.
    QVERIFY(
        ReceiptFixtures::copy({QStringLiteral("table/cancelada-depois/nota.xml")}, receipt.path()));
    QVERIFY(ReceiptFixtures::copy({QStringLiteral("table/cancelada-depois/cancelamento.xml")},
                                  cancellation.path()));
    // A receipt read after a later purchase leaves the last purchase where it is.
    QVERIFY(t.exec("UPDATE Clientes SET ULTIMACOMPRA = '2026-12-01' WHERE CODCLIENTE = 3"));
    QVERIFY(ReceiptImport::run(t.db(), receipt.path(), {}).ok);
    // This receipt gives card 3 nine points, while the later ULTIMACOMPRA set above is not moved
    // back to the receipt's date.
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 3").toDouble(), 9.0);
    QCOMPARE(t.scalar("SELECT ULTIMACOMPRA FROM Clientes WHERE CODCLIENTE = 3").toDate(),
             QDate(2026, 12, 1));
    // Most of the points were spent meanwhile.
    QVERIFY(t.exec("UPDATE Clientes SET PONTOS = 4 WHERE CODCLIENTE = 3"));
    const ReceiptImport::Result r = ReceiptImport::run(t.db(), cancellation.path(), {});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.entries.first().outcome, Outcome::Cancelled);
    QCOMPARE(r.entries.first().shortfall, 5.0);
    QVERIFY(r.report().contains(QStringLiteral("não tinha 5,00 pontos")));
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 3").toDouble(), 0.0);
}

// With a validity set, a receipt's points expire as the quick entry's do, and its
// cancellation takes them from the dated points as well as from the balance.
void TstReceipts::datedPointsFollowTheReceipt() {
    TestDb t;
    QVERIFY(prepare(t));
    // A validity of 6 makes the import give the sale an expiry date and record dated points.
    QVERIFY(t.exec("UPDATE Config SET VALIDADE = 6"));
    QTemporaryDir receipt, cancellation;
    QVERIFY(
        ReceiptFixtures::copy({QStringLiteral("table/cancelada-depois/nota.xml")}, receipt.path()));
    QVERIFY(ReceiptFixtures::copy({QStringLiteral("table/cancelada-depois/cancelamento.xml")},
                                  cancellation.path()));
    QVERIFY(ReceiptImport::run(t.db(), receipt.path(), {}).ok);
    const QDate sold = t.scalar("SELECT DATAVENDA FROM Vendas WHERE CODCLI = 3").toDate();
    // The expiry follows Expiry::dateFor from the sale date, and the 9 points are all still
    // remaining.
    QCOMPARE(t.scalar("SELECT VALIDADE FROM Vendas WHERE CODCLI = 3").toDate(),
             Expiry::dateFor(sold, 6));
    QCOMPARE(t.scalar("SELECT SUM(RESTANTE) FROM PontosValidade WHERE CODCLIENTE = 3").toDouble(),
             9.0);
    // The cancellation clears the balance and removes every dated row of card 3.
    QVERIFY(ReceiptImport::run(t.db(), cancellation.path(), {}).ok);
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 3").toDouble(), 0.0);
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM PontosValidade WHERE CODCLIENTE = 3").toInt(), 0);
}

void TstReceipts::deletingACancelledPurchaseTakesNoPoints() {
    TestDb &t = *m_table;
    // Card 3's purchase in m_table was cancelled in the first import, which already took its
    // points. The balance of 7 shows whether the deletion takes any more.
    QVERIFY(t.exec("UPDATE Clientes SET PONTOS = 7 WHERE CODCLIENTE = 3"));
    const int num = t.scalar("SELECT NUMVENDA FROM Vendas WHERE CODCLI = 3").toInt();
    PurchasesLedger ledger(t.db(), 3);
    QString error;
    // A row changed meanwhile is still refused.
    QVERIFY(!ledger.removeValue(num, 1.0, &error));
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas WHERE CODCLI = 3").toInt(), 1);
    QVERIFY2(ledger.removeValue(num, 9.0, &error), qPrintable(error));
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas WHERE CODCLI = 3").toInt(), 0);
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 3").toDouble(), 7.0);
    // Another purchase's deletion takes its points as before.
    const int bia = t.scalar("SELECT NUMVENDA FROM Vendas WHERE CODCLI = 2").toInt();
    // BIA's purchase was not cancelled, so deleting it takes its 20 points and leaves 0.
    QVERIFY2(PurchasesLedger(t.db(), 2).removeValue(bia, 20.0, &error), qPrintable(error));
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 2").toDouble(), 0.0);
}

void TstReceipts::dryRunWritesNothing() {
    TestDb t;
    QVERIFY(prepare(t));
    // A fresh database imports the same folder with the first option set to true.
    const ReceiptImport::Result r = ReceiptImport::run(t.db(), m_folder.path(), {true, {}});
    QVERIFY2(r.ok, qPrintable(r.error));
    // The same decisions as the real import, nothing stored.
    for (const ReceiptImport::Entry &e : m_first.entries) {
        const ReceiptImport::Entry *d = entryOf(r, e.file);
        QVERIFY(d);
        QCOMPARE(d->outcome, e.outcome);
        QCOMPARE(d->reason, e.reason);
    }
    QVERIFY(r.report().startsWith(QStringLiteral("Simulação: nada foi gravado.")));
    // Without a record of processing, no CPF is shown either.
    QVERIFY(r.report().contains(QStringLiteral("CPFs sem cliente: 1 (a lista sai na "
                                               "importação)")));
    // The unknown CPF appears neither in the report nor in the counts' note.
    QVERIFY(!r.report().contains(QStringLiteral("12345678909")));
    for (const char *table : {"Vendas", "NFeCanceladas", "Privacidade", "Funcionarios"})
        QCOMPARE(
            t.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(),
            0);
    // COALESCE counts unset balances, such as card 4's, as zero, so any points written would show
    // in the sum.
    QCOMPARE(t.scalar("SELECT SUM(COALESCE(PONTOS, 0)) FROM Clientes").toDouble(), 0.0);
}

void TstReceipts::commandKeepsCpfsOutOfTheLog() {
    TestDb t;
    QVERIFY(prepare(t));
    const QString home = t.home(), db = t.settings().database;
    // The test's own connection is closed before the command runs. The result is then read through
    // scalarIn on the database path.
    t.connection().close();
    // The command's output lists the unknown CPF for the counter, and the four purchases are
    // stored.
    const AdminRun r = runAdmin(home, {QStringLiteral("receipts-import"), m_folder.path()});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains(QStringLiteral("CPFs sem cliente")));
    QVERIFY(r.out.contains(QStringLiteral("12345678909")));
    QCOMPARE(scalarIn(db, QStringLiteral("SELECT COUNT(*) FROM Vendas")).toInt(), 4);
    QString log;
    QDirIterator it(home + QStringLiteral("/Logs"), QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        log += QString::fromUtf8(f.readAll());
    }
    QVERIFY(log.contains(QStringLiteral("cpf-de-ninguem.xml")));
    // The log names the refused file, but none of the three CPFs in digit-only form.
    for (const char *cpf : {"12345678909", "52998224725", "11144477735"})
        QVERIFY2(!log.contains(QLatin1String(cpf)), cpf);
    // An unknown user is refused before anything is read.
    QCOMPARE(runAdmin(home, {QStringLiteral("receipts-import"), QStringLiteral("--user"),
                             QStringLiteral("ZZ"), m_folder.path()})
                 .code,
             2);
}

QTEST_MAIN(TstReceipts)
#include "tst_receipts.moc"
