#include "db/background.h"
#include "db/database.h"
#include "db/keptreads.h"
#include "delayproxy.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/points/quickentrydialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

// Quick entry opens without waiting for every customer's name: the names come over a
// connection of their own, through a delaying proxy here as over a wide-area link.
class TstQuickEntryNamesServer : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void namesArriveWhileInNome_data();
    void namesArriveWhileInNome();
    void closedWhileLoading();

  private:
    std::unique_ptr<DelayProxy> m_proxy;
};

namespace {
const QString Far = QStringLiteral("far");
// Names besides the three below, enough for the list to come in many fetches.
constexpr int Others = 3000;
constexpr int Names = Others + 3;

QSqlDatabase far() {
    return QSqlDatabase::database(Far, false);
}

void press(Hands &hands, const QStringList &steps) {
    const QHash<QString, int> keys{
        {"Down", Qt::Key_Down}, {"Enter", Qt::Key_Return}, {"Escape", Qt::Key_Escape}};
    for (const QString &step : steps)
        if (keys.contains(step))
            hands.press(keys.value(step));
        else
            hands.type(step);
}
} // namespace

void TstQuickEntryNamesServer::initTestCase() {
    QString error;
    const Db::Settings direct = newServerDatabase("qenames", &error);
    QVERIFY2(!direct.host.isEmpty(), qPrintable(error));
    m_proxy = std::make_unique<DelayProxy>(direct.host.section(u'/', 1).toInt(), 20);
    QVERIFY(m_proxy->ok());
    Db::Settings s = direct;
    s.host = m_proxy->host();
    QVERIFY2(Db::open(Far, s, &error), qPrintable(error));
    for (const QString &sql :
         {QStringLiteral("UPDATE Config SET PONTOS = 1, FILIPETA = 'N'"),
          QStringLiteral("INSERT INTO Funcionarios (CODFUNC, FUNCIONARIO) VALUES ('07', 'LÚCIA')"),
          QStringLiteral("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (5, 'ANA')"),
          QStringLiteral("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (12, 'MARIA')"),
          QStringLiteral("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (30, 'JOSÉ')"),
          QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                         "INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (1000 + :I, "
                         "'CLIENTE ' || LPAD(:I, 6, '0')); I = I + 1; END END")
              .arg(Others)})
        QVERIFY2(Db::exec(far(), sql, {}, error), qPrintable(error));
}

void TstQuickEntryNamesServer::cleanupTestCase() {
    Db::close(Far);
}

void TstQuickEntryNamesServer::namesArriveWhileInNome_data() {
    // Keys pressed from the window's start (cursor in Nº Cartão) before the names arrive,
    // the box the user is in then, the keys after they arrived, the name in Nome and the
    // customer shown then.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("found");
    QTest::newRow("in Nome, its list open on the blank entry")
        << QStringList{"Down", "Down", "Down", "Down"} << "ComboCli" << QStringList{"Down", "Enter"}
        << "ANA" << 0;
    QTest::newRow("a card found, its name shown in Nome")
        << QStringList{"12", "Enter"} << "ComboAtend" << QStringList{} << "MARIA" << 12;
}

void TstQuickEntryNamesServer::namesArriveWhileInNome() {
    QFETCH(QStringList, before);
    QFETCH(QString, box);
    QFETCH(QStringList, after);
    QFETCH(QString, name);
    QFETCH(int, found);
    ScriptedPresenter boxes;
    // A slow link: the names' connection takes seconds to open and read, the keys none;
    // each case attaches it anew (kept, a second read would come before the keys).
    Db::stopBackgroundReader(Far);
    m_proxy->setRoundTrip(300);
    QuickEntryDialog w(far(), WorkstationSettings::read());
    Hands hands(&w);
    QVERIFY(hands.ready());
    // The box the keys go to, its list open or not.
    const auto focusBox = [&] {
        for (QComboBox *c : {w.ComboCli, w.ComboAtend})
            if (c->view()->hasFocus())
                return c->objectName();
        return hands.focusName();
    };
    press(hands, before);
    QTRY_COMPARE(focusBox(), box);
    QCOMPARE(w.ComboCli->count(), 1);
    const bool open = w.ComboCli->view()->isVisible();
    const int index = w.ComboCli->currentIndex();
    const QString text = w.ComboCli->currentText();
    QTRY_COMPARE_WITH_TIMEOUT(w.ComboCli->count(), Names + 1, 30000);
    m_proxy->setRoundTrip(20);
    // Nothing moved under the user: the same box, entry, text and list.
    QCOMPARE(focusBox(), box);
    QCOMPARE(w.ComboCli->currentIndex(), index);
    QCOMPARE(w.ComboCli->currentText(), text);
    QCOMPARE(w.ComboCli->view()->isVisible(), open);
    QCOMPARE(w.ComboCli->itemText(0), QString(30, ' '));
    QCOMPARE(w.ComboCli->itemText(1), QStringLiteral("ANA"));
    press(hands, after);
    QCOMPARE(w.ComboCli->currentText(), name);
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    QCOMPARE(w.cliente() ? w.cliente()->value("CODCLIENTE").toInt() : 0, found);
    // "Nova procura" empties the boxes and keeps the list.
    hands.click(w.btNovaProcura);
    QCOMPARE(w.ComboCli->count(), Names + 1);
    QCOMPARE(w.ComboCli->currentIndex(), 0);
}

void TstQuickEntryNamesServer::closedWhileLoading() {
    ScriptedPresenter boxes;
    // The requests of every name read through: a window left open until they arrive.
    int whole = 0;
    {
        QuickEntryDialog w(far(), WorkstationSettings::read());
        m_proxy->resetRequests();
        Hands hands(&w);
        QVERIFY(hands.ready());
        QTRY_COMPARE_WITH_TIMEOUT(w.ComboCli->count(), Names + 1, 30000);
        whole = m_proxy->requests();
    }
    // Closed as soon as it shows: the read stops at its next rows and nothing is said.
    int closing = 0;
    {
        auto w = std::make_unique<QuickEntryDialog>(far(), WorkstationSettings::read());
        m_proxy->resetRequests();
        Hands hands(w.get());
        QVERIFY(hands.ready());
        hands.press(Qt::Key_Escape);
        w.reset();
        // What the proxy still carries of it.
        QTest::qWait(200);
        closing = m_proxy->requests();
    }
    qInfo("names read whole: %d requests; closed while loading: %d", whole, closing);
    QVERIFY2(closing < whole, qPrintable(QStringLiteral("%1 of %2").arg(closing).arg(whole)));
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    // The window's own connection goes on working.
    QuickEntryDialog again(far(), WorkstationSettings::read());
    QCOMPARE(again.ComboAtend->count(), 1);
}

QTEST_MAIN(TstQuickEntryNamesServer)
#include "tst_quickentrynames_server.moc"
