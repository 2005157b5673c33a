/*
 * Runs the first start of an installation on the embedded engine, in a fresh LUMIVAR_HOME folder
 * for each case. The FirstRunDialog is driven by keys through runFirstStart, and the message boxes
 * are scripted and recorded by ScriptedPresenter. initTestCase makes one backup with a single
 * customer, which restoreBackup restores. newProgramme creates an empty or sample programme, and
 * damagedConfigIni writes a bad Config.ini before starting. After each run the helpers open the
 * new installation on their own connection to count customers and try a sign-in, so results are
 * checked in the database and not only on screen.
 */
#include "db/backup.h"
#include "db/connection.h"
#include "domain/security/login.h"
#include "firststart.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/kit/messageboxes.h"
#include "ui/shell/firstrundialog.h"
#include "ui/shell/startup.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The first start on a workstation without an installation, on the embedded engine: each
// way through "Primeira execução" ends at the login window of a working installation,
// and a failure says why and leaves no folder behind.
class TstFirstRun : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void newProgramme_data();
    void newProgramme();
    void restoreBackup_data();
    void restoreBackup();
    void damagedConfigIni_data();
    void damagedConfigIni();

  private:
    // A fresh folder for the installation, named by LUMIVAR_HOME.
    QString freshHome();
    // The installation's database, read afresh: the number of customers, and whether
    // user signs in with password (-1 when it cannot be opened).
    static qint64 customers();
    static bool signsIn(const QString &user, const QString &password);
    // Holds the backup and every installation folder; QTemporaryDir removes it all when the test
    // object goes.
    QTemporaryDir m_dir;
    // Path of the backup made in initTestCase, shared by both restore rows.
    QString m_backup;
    // Counts the folders given out, so each case gets its own Lumivar1, Lumivar2 and so on.
    int m_homes = 0;
};

void TstFirstRun::initTestCase() {
    // A shop's backup: the installer's database with one customer.
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (1, 'ANA')"));
    t.connection().close();
    m_backup = m_dir.filePath("Loja.fbk");
    Backup::Report report;
    QString error;
    // A failure here fails initTestCase, and QTest then skips every test of the class.
    QVERIFY2(Backup::make(t.settings(), m_backup, &report, &error), qPrintable(error));
}

QString TstFirstRun::freshHome() {
    const QString home = m_dir.filePath(QStringLiteral("Lumivar%1").arg(++m_homes));
    // Only the path is set, nothing is created, so the program finds no installation there.
    qputenv("LUMIVAR_HOME", home.toUtf8());
    return home;
}

qint64 TstFirstRun::customers() {
    Connection c;
    QString error;
    if (!c.open(&error))
        return -1;
    QSqlQuery q(c.database());
    // A failed query also gives -1, so 0 means an open database with an empty Clientes table.
    return q.exec("SELECT COUNT(*) FROM Clientes") && q.next() ? q.value(0).toLongLong() : -1;
}

bool TstFirstRun::signsIn(const QString &user, const QString &password) {
    Connection c;
    QString error, code;
    if (!c.open(&error))
        return false;
    Login login(c.database());
    // Both the users' load and the check must succeed; any result other than Login::Ok counts as a
    // refusal.
    return login.load() && login.check(user, password, &code) == Login::Ok;
}

void TstFirstRun::newProgramme_data() {
    QTest::addColumn<bool>("sample");
    QTest::newRow("empty") << false;
    QTest::newRow("with the sample") << true;
}

void TstFirstRun::newProgramme() {
    QFETCH(bool, sample);
    const QString home = freshHome();
    ScriptedPresenter boxes;
    const FirstStart run = runFirstStart([&](FirstRunDialog &first, Hands &hands) {
        QCOMPARE(first.windowTitle(), QString("Primeira execução"));
        // The first choice is the one taken; the sample is left out unless ticked.
        QCOMPARE(hands.focusName(), QString("rbNovo"));
        QVERIFY(first.rbNovo->isChecked());
        QVERIFY(!first.cbExemplo->isChecked());
        // Each tab is followed by a focus check, so a change in the dialog's tab order fails here.
        hands.tab();
        QCOMPARE(hands.focusName(), QString("cbExemplo"));
        // Space ticks the sample box only in the sample row.
        if (sample)
            hands.press(Qt::Key_Space);
        // The daily backup is offered, and left off here.
        hands.tab();
        QCOMPARE(hands.focusName(), QString("cbBackupDiario"));
        QVERIFY(!first.cbBackupDiario->isChecked());
        hands.tab();
        QCOMPARE(hands.focusName(), QString("btContinuar"));
        hands.press(Qt::Key_Space);
    });
    QVERIFY(run.firstRunShown);
    QVERIFY2(run.loginOpened, qPrintable(boxes.texts().join('\n')));
    QCOMPARE(run.code, 0);
    // Exactly one box: the one that shows the initial password once.
    QCOMPARE(boxes.shown.size(), 1);
    const QString told = boxes.lastText();
    QVERIFY2(told.contains("Primeiro usuário: ADMINISTRADOR (código ADM)"), qPrintable(told));
    QVERIFY2(told.contains("Anote a senha inicial: ela não será mostrada de novo."),
             qPrintable(told));
    // Captures the password after the label, up to the first whitespace; it must have 10
    // characters and must sign ADMINISTRADOR in.
    const auto m = QRegularExpression("Senha inicial: (\\S+)").match(told);
    QVERIFY2(m.hasMatch(), qPrintable(told));
    QCOMPARE(m.captured(1).size(), 10);
    QVERIFY(QFile::exists(home + "/Config.ini"));
    QVERIFY(signsIn("ADMINISTRADOR", m.captured(1)));
    // The sample brings 200 customers; the empty programme has none.
    QCOMPARE(customers(), sample ? 200 : 0);
}

void TstFirstRun::restoreBackup_data() {
    QTest::addColumn<bool>("aBackup");
    QTest::newRow("a backup") << true;
    QTest::newRow("not a backup") << false;
}

void TstFirstRun::restoreBackup() {
    QFETCH(bool, aBackup);
    const QString home = freshHome();
    QString file = m_backup;
    if (!aBackup) {
        // A text file with the backup's extension, so only its content can make it fail.
        file = m_dir.filePath("Notas.fbk");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("isto não é uma cópia de segurança\n");
    }
    ScriptedPresenter boxes;
    const FirstStart run = runFirstStart([&](FirstRunDialog &first, Hands &hands) {
        // Two Down presses move focus and check from rbNovo past the server choice to rbRestaurar.
        hands.press(Qt::Key_Down);
        hands.press(Qt::Key_Down);
        QCOMPARE(hands.focusName(), QString("rbRestaurar"));
        QVERIFY(first.rbRestaurar->isChecked());
        hands.tab();
        QCOMPARE(hands.focusName(), QString("edArquivo"));
        hands.type(file);
        hands.click(first.btContinuar);
    });
    QVERIFY(run.firstRunShown);
    QCOMPARE(run.code, 0);
    QCOMPARE(boxes.shown.size(), 1);
    if (!aBackup) {
        QCOMPARE(boxes.shown.last().icon, MessageBoxRequest::Error);
        QVERIFY2(boxes.lastText().contains("A cópia não pôde ser restaurada"),
                 qPrintable(boxes.lastText()));
        QVERIFY(!run.loginOpened);
        // A failed restore must leave neither a login window nor the home folder.
        QVERIFY2(!QFileInfo::exists(home), "a failed restore leaves no installation folder");
        return;
    }
    QVERIFY2(run.loginOpened, qPrintable(boxes.lastText()));
    QVERIFY2(boxes.lastText().contains("1 clientes"), qPrintable(boxes.lastText()));
    // The restored users keep the password of the backed-up database, and its single customer is
    // there.
    QVERIFY(signsIn("ADMINISTRADOR", "1234"));
    QCOMPARE(customers(), 1);
}

// A Config.ini that names no database is a damaged file: the program says so and offers
// the first start's choices; it never opens a database on the defaults (a server on
// 127.0.0.1 that nobody configured).
void TstFirstRun::damagedConfigIni_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The rows cover a stray byte before the database section, no database section at all, and an
    // empty file.
    QTest::addColumn<QString>("choice"); // leave, new programme, leave the first start
    QTest::newRow("a byte before the section, left")
        << QByteArray("[IMPRESS\xc3O]\r\nFilipeta=N\r\n\x01[BancoDedados]\r\nHost=\r\n"
                      "Database=/srv/loja.fdb\r\n")
        << "leave";
    QTest::newRow("no database section, a new programme")
        << QByteArray("[IMPRESS\xc3O]\r\nFilipeta=N\r\n") << "new";
    QTest::newRow("empty, the first start left") << QByteArray() << "first start left";
}

void TstFirstRun::damagedConfigIni() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, choice);
    const QString home = freshHome();
    // The folder is made here, since freshHome only names it, so the damaged Config.ini is in
    // place before the program starts.
    QVERIFY(QDir().mkpath(home));
    const QString ini = home + "/Config.ini";
    {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // True when the file at path still holds exactly the bytes written, for the damaged file and
    // for its copy set aside.
    const auto unchanged = [&](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.readAll() == bytes;
    };
    ScriptedPresenter boxes;
    FirstStart run;
    if (choice == "leave") {
        // No to the damaged-file question: the program runs straight, and no first-start dialog is
        // expected.
        boxes.no();
        run.code = runLumivar(*qApp);
    } else {
        boxes.yes();
        // Yes leads to the first start; in the new row Continuar takes the default new programme,
        // otherwise the callback does nothing in the dialog.
        run = runFirstStart([&](FirstRunDialog &first, Hands &hands) {
            if (choice == "new")
                hands.click(first.btContinuar);
        });
        QVERIFY(run.firstRunShown);
    }
    QCOMPARE(run.code, 0);
    QVERIFY2(!boxes.shown.isEmpty(), "nothing was said");
    const MessageBoxRequest said = boxes.shown.first();
    QCOMPARE(said.buttons, MessageBoxRequest::YesNo);
    QVERIFY2(said.text.startsWith("O arquivo de configuração " + ini + " está danificado"),
             qPrintable(said.text));
    QVERIFY2(said.text.contains("como na primeira execução"), qPrintable(said.text));
    // No box may carry the no-connection message, which shows no database was tried on the
    // defaults.
    for (const QString &t : boxes.texts())
        QVERIFY2(!t.contains(RotinasGerais::MsgSemConexao), qPrintable(t));
    const QStringList aside = QDir(home).entryList({"Config.danificado-*.ini"});
    // Leaving, at the question or at the first start, changes nothing: one box, the file as it
    // was, no copy, no login.
    if (choice != "new") {
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY(unchanged(ini));
        QVERIFY(aside.isEmpty());
        QVERIFY(!run.loginOpened);
        return;
    }
    // The new installation works, and the damaged file is kept beside it.
    QVERIFY2(run.loginOpened, qPrintable(boxes.texts().join('\n')));
    // A new programme moves the damaged file aside under a name the first box already gave, its
    // bytes intact.
    QCOMPARE(aside.size(), 1);
    QVERIFY2(said.text.contains(home + "/" + aside.first()), qPrintable(said.text));
    QVERIFY(unchanged(home + "/" + aside.first()));
    QCOMPARE(customers(), 0);
}

QTEST_MAIN(TstFirstRun)
#include "tst_firstrun.moc"
