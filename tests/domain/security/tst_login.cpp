#include "domain/security/login.h"
#include "domain/security/passwords.h"
#include "testdb.h"

#include <QTest>

// Wrong passwords in a row make the next try of that user wait, on every workstation.
class TstLogin : public QObject {
    Q_OBJECT
  private slots:
    void waitAfterWrongTries_data();
    void waitAfterWrongTries();
    void failuresLoggedWithoutPassword();
    void waitByDatabaseClock();
};

namespace {
const QString Name = QStringLiteral("ADMINISTRADOR");

// A clock the test moves by hand.
struct FakeClock {
    QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
    Login::Clock clock() {
        return [this] { return now; };
    }
};

QStringList captured;
void capture(QtMsgType, const QMessageLogContext &, const QString &message) {
    captured << message;
}
} // namespace

void TstLogin::waitAfterWrongTries_data() {
    QTest::addColumn<int>("wrongTries");
    QTest::addColumn<int>("wait");
    QTest::newRow("one") << 1 << 0;
    QTest::newRow("three") << 3 << 0;
    QTest::newRow("four") << 4 << 1;
    QTest::newRow("five") << 5 << 2;
    QTest::newRow("six") << 6 << 4;
    QTest::newRow("eight") << 8 << 16;
    QTest::newRow("nine: at most 30") << 9 << 30;
    QTest::newRow("twelve") << 12 << 30;
}

void TstLogin::waitAfterWrongTries() {
    QFETCH(int, wrongTries);
    QFETCH(int, wait);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    FakeClock c;
    Login login(t.db(), c.clock());
    QVERIFY(login.load());
    for (int i = 0; i < wrongTries; ++i) {
        c.now = c.now.addSecs(login.waitSeconds()); // each try waits as long as it must
        QCOMPARE(login.check(Name, QStringLiteral("9999"), nullptr), Login::WrongPassword);
    }
    QCOMPARE(login.waitSeconds(), wait);
    QCOMPARE(Login::waitAfter(wrongTries), wait);

    // The count is in the database: a program started again, or another workstation,
    // refuses even the right password until the wait is over, and says how long.
    Login other(t.db(), c.clock());
    QVERIFY(other.load());
    if (wait > 0) {
        c.now = c.now.addMSecs(wait * 1000 - 1500);
        QCOMPARE(other.check(Name, QStringLiteral("1234"), nullptr), Login::MustWait);
        // Rounded up, and never more than the step.
        QCOMPARE(other.waitSeconds(), wait == 1 ? 1 : 2);
        c.now = c.now.addMSecs(1500);
    }
    QString code;
    QCOMPARE(other.check(Name, QStringLiteral("1234"), &code), Login::Ok);
    QCOMPARE(code, QStringLiteral("ADM"));
    // The right password starts the count again.
    QCOMPARE(login.check(Name, QStringLiteral("9999"), nullptr), Login::WrongPassword);
    QCOMPARE(login.waitSeconds(), 0);
    // A workstation clock gone back an hour does not make the wait longer than its step.
    for (int i = 1; i < 4; ++i)
        QCOMPARE(login.check(Name, QStringLiteral("9999"), nullptr), Login::WrongPassword);
    c.now = c.now.addSecs(-3600);
    QCOMPARE(login.check(Name, QStringLiteral("1234"), nullptr), Login::MustWait);
    QCOMPARE(login.waitSeconds(), 1);
}

void TstLogin::failuresLoggedWithoutPassword() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    FakeClock c;
    Login login(t.db(), c.clock());
    QVERIFY(login.load());
    captured.clear();
    const QtMessageHandler before = qInstallMessageHandler(capture);
    for (int i = 0; i < 4; ++i)
        login.check(Name, QStringLiteral("98x7"), nullptr);
    login.check(Name, QStringLiteral("98x7"), nullptr);                   // during the wait
    login.check(QStringLiteral("1234"), QStringLiteral("98x7"), nullptr); // a password as name
    qInstallMessageHandler(before);
    const QString all = captured.join(u'\n');
    QCOMPARE(captured.size(), 6);
    QCOMPARE(all.count(QStringLiteral("senha errada do usuário ADMINISTRADOR")), 4);
    QVERIFY2(all.contains(QStringLiteral("ADMINISTRADOR em espera por mais 1 s")), qPrintable(all));
    QVERIFY2(!all.contains(QStringLiteral("98X7"), Qt::CaseInsensitive), qPrintable(all));
    QVERIFY2(!all.contains(QStringLiteral("1234")), qPrintable(all));
}

// Without a clock of the test's, the database's own measures the wait.
void TstLogin::waitByDatabaseClock() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    Login login(t.db());
    QVERIFY(login.load());
    for (int i = 0; i < 4; ++i)
        QCOMPARE(login.check(Name, QStringLiteral("9999"), nullptr), Login::WrongPassword);
    QCOMPARE(login.check(Name, QStringLiteral("1234"), nullptr), Login::MustWait);
    QCOMPARE(login.waitSeconds(), 1);
}

QTEST_MAIN(TstLogin)
#include "tst_login.moc"
