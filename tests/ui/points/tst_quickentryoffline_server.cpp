#include "db/database.h"
#include "db/lockwatch.h"
#include "delayproxy.h"
#include "domain/points/pendingpurchases.h"
#include "domain/points/serveraway.h"
#include "foundation/installation.h"
#include "foundation/workstationsettings.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/points/creditdebitwindow.h"
#include "ui/points/quickentrydialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Quick entry with the link to the server cut mid-shift: purchases by card kept at the
// workstation with a truthful voucher, and stored on the server once the link returns.
class TstQuickEntryOfflineServer : public QObject {
    Q_OBJECT
  private slots:
    // Links are watched as at the start of a workstation with the switch on.
    void initTestCase() { Db::setWatchLinks(true); }
    void purchasesKeptWhileCutStoredWhenBack_data();
    void purchasesKeptWhileCutStoredWhenBack();
};

namespace {
QVariant scalar(QSqlDatabase db, const QString &sql) {
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

// Card, attendant and value typed, F12 and "Sim".
void purchase(Hands &hands, QuickEntryDialog &w, ScriptedPresenter &p, const QString &value) {
    hands.click(w.edCartao);
    hands.type(QStringLiteral("12"));
    hands.enter();
    hands.click(w.ComboAtend);
    // A list's search by typing goes on from the last key pressed within the keyboard's
    // interval: a clerk's next purchase comes later than that.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    hands.type(QStringLiteral("L"));
    hands.enter();
    hands.click(w.dbValor);
    hands.press(Qt::Key_A, Qt::ControlModifier);
    hands.type(value);
    p.yes();
    hands.press(Qt::Key_F12);
}
} // namespace

void TstQuickEntryOfflineServer::purchasesKeptWhileCutStoredWhenBack_data() {
    QTest::addColumn<bool>("silent");
    QTest::newRow("refusing") << false;
    QTest::newRow("silent") << true;
}

void TstQuickEntryOfflineServer::purchasesKeptWhileCutStoredWhenBack() {
    QFETCH(bool, silent);
    QString error;
    Db::Settings s = newServerDatabase(QStringLiteral("qeoff"), &error);
    QVERIFY2(!s.host.isEmpty(), qPrintable(error));
    DelayProxy proxy(s.host.section(u'/', 1).toInt(), 20);
    QVERIFY(proxy.ok());
    s.host = proxy.host();
    QTemporaryDir home;
    qputenv("LUMIVAR_HOME", home.path().toUtf8());
    const QString port = home.filePath(QStringLiteral("lpt1.txt"));
    QFile ini(Installation::configIni());
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[IMPRESS\xc3O]\r\nPorta=" + port.toUtf8() + "\r\n[Conting\xeancia]\r\nAtiva=S\r\n");
    ini.close();
    QVERIFY2(Db::open(QStringLiteral("counter"), s, &error), qPrintable(error));
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("counter"), false);
    {
        QSqlQuery q(db);
        for (const char *sql :
             {"INSERT INTO Funcionarios (CODFUNC, FUNCIONARIO) VALUES ('07', 'LÚCIA')",
              "INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS) VALUES (12, "
              "'MARIA', 10, 10)",
              "UPDATE Config SET PONTOS = 1, FILIPETA = 'S', TIPOIMPRESSORA = NULL, LINHASAPOS = "
              "0"})
            QVERIFY2(q.exec(QString::fromUtf8(sql)), sql);
    }
    ScriptedPresenter p;
    QuickEntryDialog w(db, WorkstationSettings::read());
    w.setUser(QStringLiteral("ADM"));
    Hands hands(&w);
    QVERIFY(hands.ready());
    purchase(hands, w, p, QStringLiteral("10,00"));
    QCOMPARE(scalar(db, "SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 12").toDouble(), 20.0);
    QVERIFY(!w.lblConexao->isVisible());

    const auto cut = [&](bool on) { silent ? proxy.setSilent(on) : proxy.setCut(on); };
    cut(true);
    const QStringList values{"1,50", "2,25", "3,00", "4,50", "5,75"};
    for (const QString &v : values) {
        p.clear();
        purchase(hands, w, p, v);
        QCOMPARE(p.texts(), QStringList{QStringLiteral("Confirma a inclusão dos pontos?")});
    }
    QVERIFY(w.lblConexao->isVisible());
    QCOMPARE(w.lblConexao->text(),
             QStringLiteral("Sem conexão com o servidor — compras guardadas nesta estação: 5"));
    QFile voucher(port);
    QVERIFY(voucher.open(QIODevice::ReadOnly));
    const QByteArray bytes = voucher.readAll();
    voucher.close();
    QVERIFY(bytes.contains("Pontos conquistados: 5,75\r\nPontos ser\xe3o somados ao saldo quando "
                           "a\r\nconex\xe3o voltar\r\n"));
    QVERIFY(!bytes.contains("Saldo de pontos"));
    QVERIFY(bytes.contains("Cliente: \r\n"));
    {
        QList<PendingPurchases::Purchase> kept;
        QVERIFY2(PendingPurchases().all(&kept, &error), qPrintable(error));
        QCOMPARE(kept.size(), 5);
        for (const PendingPurchases::Purchase &k : std::as_const(kept))
            QCOMPARE(k.user, QStringLiteral("ADM"));
    }
    // Other searches cannot check the customer alone.
    p.clear();
    hands.click(w.edTel);
    hands.type(QStringLiteral("5555"));
    hands.enter();
    QCOMPARE(p.lastText(), QStringLiteral("Sem conexão com o servidor: procure pelo Nº do cartão. "
                                          "O cliente será conferido quando a conexão voltar."));
    QCOMPARE(hands.focusName(), QStringLiteral("edCartao"));
    {
        // Every other window says that it needs the server.
        CreditDebitWindow credit(db, QStringLiteral("ADM"));
        Hands other(&credit);
        QVERIFY(other.ready());
        p.clear();
        other.type(QStringLiteral("12"));
        other.enter();
        QCOMPARE(p.texts(), QStringList{Offline::NeedsServerMessage});
    }
    {
        // Opened again while the server is away: the attendants and the points rule as
        // last read, the purchases kept so far counted.
        p.clear();
        QuickEntryDialog again(db, WorkstationSettings::read());
        Hands other(&again);
        QVERIFY(other.ready());
        QVERIFY2(p.shown.isEmpty(), qPrintable(p.texts().join(" / ")));
        QVERIFY(again.lblConexao->isVisible());
        QCOMPARE(again.lblConexao->text(), w.lblConexao->text());
        QCOMPARE(again.ComboAtend->count(), 1);
    }
    QVERIFY(hands.ready());

    // The window asks the server again every 15 s and sends what it kept.
    cut(false);
    QTRY_VERIFY_WITH_TIMEOUT(!w.lblConexao->isVisible(), 30000);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Vendas").toInt(), 6);
    QCOMPARE(scalar(db, "SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 12").toDouble(),
             20 + 1.5 + 2.25 + 3 + 4.5 + 5.75);
    QCOMPARE(PendingPurchases().count(&error), 0);
}

QTEST_MAIN(TstQuickEntryOfflineServer)
#include "tst_quickentryoffline_server.moc"
