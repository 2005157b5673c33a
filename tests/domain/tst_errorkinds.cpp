#include "db/database.h"
#include "db/keptreads.h"
#include "domain/heldrows.h"
#include "domain/points/purchaseentry.h"
#include "domain/redemption/redemptionbypoints.h"
#include "otherprogram.h"
#include "testdb.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTest>
#include <chrono>
#include <thread>

// A database failure carries its kind from the engine's codes, whichever way the statement
// ran (Qt's driver, a kept read, a stored procedure), and the user reads a held row in the
// words of what was being written.
class TstErrorKinds : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void kinds_data();
    void kinds();
    void databaseInUse();
    void cleanup();

  private:
    std::unique_ptr<TestDb> m_t;
};

namespace {
using Kind = Db::Error::Kind;

enum class Case {
    KeyViolation,
    KeyViolationInUnit,
    UpdateConflict,
    Overflow,
    OverflowInKeptRead,
    HeldCustomer,
    HeldGift,
    Cancelled,
};

const QString Peer = QStringLiteral("peer");
} // namespace

void TstErrorKinds::initTestCase() {
    Db::setLockWaitLimit(500);
}

void TstErrorKinds::cleanup() {
    Db::close(Peer);
    m_t.reset();
}

void TstErrorKinds::kinds_data() {
    QTest::addColumn<Case>("which");
    QTest::addColumn<Kind>("kind");
    // What the user reads; empty: the database's own message.
    QTest::addColumn<QString>("words");
    QTest::newRow("key violation") << Case::KeyViolation << Kind::KeyViolation << QString();
    QTest::newRow("key violation, unit given up")
        << Case::KeyViolationInUnit << Kind::KeyViolation << QString();
    QTest::newRow("update conflict") << Case::UpdateConflict << Kind::UpdateConflict << QString();
    QTest::newRow("numeric overflow") << Case::Overflow << Kind::Overflow << QString();
    QTest::newRow("numeric overflow, kept read")
        << Case::OverflowInKeptRead << Kind::Overflow << QString();
    QTest::newRow("lock timeout on a customer")
        << Case::HeldCustomer << Kind::LockTimeout << HeldRows::Customer;
    QTest::newRow("lock timeout on a gift")
        << Case::HeldGift << Kind::LockTimeout << HeldRows::CustomerOrGift;
    // A cancel that no lock watch asked for is neither a lock nor the customer's.
    QTest::newRow("cancelled") << Case::Cancelled << Kind::Cancelled << QString();
}

void TstErrorKinds::kinds() {
    QFETCH(Case, which);
    QFETCH(Kind, kind);
    QFETCH(QString, words);
    m_t = std::make_unique<TestDb>();
    QVERIFY2(m_t->ok(), qPrintable(m_t->error()));
    QSqlDatabase db = m_t->db();
    QVERIFY(m_t->exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS) "
                      "VALUES (1, 'ANA', 100, 100)"));
    QVERIFY(m_t->exec("INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, PONTOS, ESTOQUE) "
                      "VALUES (7, 'CANECA', 'P', 10, 5)"));
    QString error;
    QVERIFY2(Db::open(Peer, m_t->settings(), &error), qPrintable(error));
    QSqlDatabase peer = QSqlDatabase::database(Peer, false);
    Db::Session &session = Db::Session::of(db);

    Db::Error got;
    QString told;
    switch (which) {
    case Case::KeyViolation:
        QVERIFY(!Db::exec(db, "INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (1, 'BIA')", {},
                          told));
        got = session.lastFailure();
        break;
    case Case::KeyViolationInUnit:
        // Run again a few times (another workstation may have added the row meanwhile),
        // then given up with its kind, which the log names.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^transação desfeita: key violation: "));
        QVERIFY(!Db::transaction(
            db,
            [&](QString &err) {
                return Db::exec(db, "INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (1, 'BIA')",
                                {}, err);
            },
            &got));
        told = got.text;
        break;
    case Case::UpdateConflict: {
        // This snapshot began before the peer's change was committed.
        QVERIFY(db.transaction());
        QVERIFY(Db::exec(db, "SELECT COUNT(*) FROM Clientes", {}, told));
        QVERIFY(Db::exec(peer, "UPDATE Clientes SET PONTOS = 1 WHERE CODCLIENTE = 1", {}, told));
        QVERIFY(!Db::exec(db, "UPDATE Clientes SET PONTOS = 2 WHERE CODCLIENTE = 1", {}, told));
        got = session.lastFailure();
        db.rollback();
        break;
    }
    case Case::Overflow:
        // QTDE is a 16-bit column.
        QVERIFY(!Db::transaction(
            db,
            [&](QString &err) {
                return Db::exec(db,
                                "INSERT INTO Acumulado (CODCLIENTE, CODPRODUTO, QTDE) "
                                "VALUES (1, 1, 40000)",
                                {}, err);
            },
            &got));
        told = got.text;
        break;
    case Case::OverflowInKeptRead: {
        QSqlRecord row;
        bool found = false;
        QVERIFY(!Db::KeptReads::row(db, "SELECT CAST(? AS SMALLINT) FROM RDB$DATABASE", {40000},
                                    &row, &found, &told));
        got = session.lastFailure();
        break;
    }
    case Case::HeldCustomer: {
        QVERIFY(peer.transaction());
        QVERIFY(
            Db::exec(peer, "UPDATE Clientes SET PONTOS = PONTOS WHERE CODCLIENTE = 1", {}, told));
        PurchaseEntry::Purchase p;
        p.codCliente = 1;
        p.codFunc = "01";
        p.valor = 10;
        p.pontos = 1;
        p.when = QDateTime::currentDateTime();
        QVERIFY(!PurchaseEntry(db).confirm(p, nullptr, &told));
        // The same hold met by a unit of work of its own.
        QVERIFY(!Db::transaction(
            db,
            [&](QString &err) {
                return Db::exec(db, "UPDATE Clientes SET PONTOS = 0 WHERE CODCLIENTE = 1", {}, err);
            },
            &got));
        peer.rollback();
        break;
    }
    case Case::HeldGift: {
        // Only the gift is held: its stock is what the redemption cannot lower.
        QVERIFY(peer.transaction());
        QVERIFY(
            Db::exec(peer, "UPDATE Brindes SET ESTOQUE = ESTOQUE WHERE IDBRINDE = 7", {}, told));
        RedemptionByPoints::Redemption r;
        r.idBrinde = 7;
        r.pontosBrinde = 10;
        r.qtde = 1;
        r.when = QDateTime::currentDateTime();
        QCOMPARE(RedemptionByPoints(db, 1).redeem(r, nullptr, &told),
                 RedemptionByPoints::Outcome::Failed);
        QVERIFY(!Db::transaction(
            db,
            [&](QString &err) {
                return Db::exec(db, "UPDATE Brindes SET ESTOQUE = 0 WHERE IDBRINDE = 7", {}, err);
            },
            &got));
        peer.rollback();
        break;
    }
    case Case::Cancelled: {
        const isc_db_handle handle = db.driver()->handle().value<isc_db_handle>();
        std::thread canceller([handle] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ISC_STATUS_ARRAY status;
            isc_db_handle h = handle;
            fb_cancel_operation(status, &h, fb_cancel_raise);
        });
        QSqlRecord row;
        bool found = false;
        const bool read =
            Db::KeptReads::row(db, "SELECT COUNT(*) FROM RDB$FIELDS a, RDB$FIELDS b, RDB$FIELDS c",
                               {}, &row, &found, &told);
        canceller.join();
        QVERIFY(!read);
        got = session.lastFailure();
        break;
    }
    }
    QVERIFY2(got.kind == kind, Db::kindName(got.kind));
    QCOMPARE(told, words.isEmpty() ? got.text : words);
    // Nothing names a held row the customer's unless the caller says so.
    if (got.held())
        QCOMPARE(got.text, Db::HeldMessage);
    QVERIFY(!session.lost());
}

void TstErrorKinds::databaseInUse() {
    m_t = std::make_unique<TestDb>();
    QVERIFY2(m_t->ok(), qPrintable(m_t->error()));
    const Db::Settings s = m_t->settings();
    m_t->connection().close();
    Db::Error got;
    {
        // Another program on this machine opens the file with its own embedded engine.
        OtherProgram other(s.database);
        QVERIFY(other.holds());
        QVERIFY(!Db::open(Peer, s, got));
        QVERIFY2(got.kind == Kind::InUse, Db::kindName(got.kind));
    }

    // Once the other program is gone the file opens.
    QVERIFY2(Db::open(Peer, s, got), qPrintable(got.text));
}

QTEST_MAIN(TstErrorKinds)
#include "tst_errorkinds.moc"
