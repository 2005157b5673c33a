// The counter's actions over a wide-area link: a private Firebird server behind the
// delaying proxy (bench/support/delayproxy), and for each round trip the requests each
// action sends and its time, beside isql-fb doing the same work through the same proxy.
// Usage: bench_roundtrips [REPEATS [RTT-MS ...]]   (default 3; 0 20 50 150)
// Runs on the offscreen platform; prints a markdown table.
//
// What is driven:
// - start and login: the program's own start-up (runLumivar) on an installation whose
//   Config.ini names the proxy, until the login window shows, then the user's name,
//   password and Space on "OK" until the main window shows;
// - quick entry, credit/debit and the customer search: the real windows opened from the
//   main window's menu, keys typed into the focused control (tests/support/hands);
// - a redemption by points: the domain call its dialog makes on "Confirmar"
//   (RedemptionByPoints::redeem); the window's refresh of its grids afterwards is not
//   part of the figure.
#include "benchsupport.h"
#include "db/database.h"
#include "db/installer.h"
#include "delayproxy.h"
#include "domain/redemption/redemptionbypoints.h"
#include "domain/security/passwords.h"
#include "foundation/installation.h"
#include "generator.h"
#include "hands.h"
#include "ownserver.h"
#include "ui/kit/datasetmodel.h"
#include "ui/kit/messagepresenter.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/startup.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {
using Bench::median;
using Bench::ms;

constexpr int Customers = 1000, Purchases = 5000;
const QString Password = QStringLiteral("1234");
const QString Attendant = QStringLiteral("ATENDENTE 2");

// The actions in the order of the table, with the most requests each may take.
struct Action {
    const char *key;
    const char *label;
    int goal;
};
const Action Actions[] = {
    {"start", "Start until the login window", 8},
    {"login", "Login until the main window", 6},
    {"openQuick", "Open quick entry", 3},
    {"lookup", "Look up a card in quick entry", 2},
    {"purchase", "Confirm a purchase (F12, Sim) until stored", 3},
    {"creditDebit", "Credit/debit (Confirmar) until stored", 3},
    {"redemption", "Redemption by points (the write)", 3},
    {"openSearch", "Open the customer search (with its count)", 4},
    {"keystroke", "One keystroke in the name search", 2},
};

struct Sample {
    QVector<double> ms;
    QVector<double> requests;
};
// Figures by action, at one round trip.
using Samples = QMap<QString, Sample>;

// Every box is answered "Sim"/"OK" at once; an error is a fault of the run and is told.
class Presenter : public MessagePresenter {
  public:
    int faults = 0;
    MessageBoxRequest::Answer show(const MessageBoxRequest &r) override {
        if (r.icon == MessageBoxRequest::Error || r.icon == MessageBoxRequest::Warning) {
            ++faults;
            std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        }
        return r.buttons == MessageBoxRequest::Ok ? MessageBoxRequest::AnswerOk
                                                  : MessageBoxRequest::AnswerYes;
    }
};

// Calls act with the next widget of that class shown (once), as it is shown.
class ShowWatch : public QObject {
  public:
    void once(const char *className, std::function<void(QWidget *)> act) {
        m_waiting.insert(QByteArray(className), std::move(act));
    }
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            const QByteArray name = o->metaObject()->className();
            if (m_waiting.contains(name))
                m_waiting.take(name)(static_cast<QWidget *>(o));
        }
        return false;
    }

  private:
    QMap<QByteArray, std::function<void(QWidget *)>> m_waiting;
};

// Runs the event loop until done() holds (at most 30 s); false when it never did.
bool waitFor(const std::function<bool()> &done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // Windows closed meanwhile go now, not when the outer event loop gets them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

template <class W> W *child(QWidget *in, const char *name) {
    W *w = in->findChild<W *>(QString::fromLatin1(name));
    if (!w)
        std::fprintf(stderr, "control %s not found\n", name);
    return w;
}

// Times one action from now until done() holds, counting the requests it sends.
class Meter {
  public:
    Meter(DelayProxy &proxy, Samples &samples, int roundTripMs)
        : m_proxy(proxy), m_samples(samples), m_quietMs(roundTripMs + 100) {}
    void start() {
        m_proxy.resetRequests();
        m_timer.start();
    }
    void stop(const char *key) {
        m_samples[QLatin1String(key)].ms << ms(m_timer);
        m_samples[QLatin1String(key)].requests << m_proxy.requests();
    }
    void until(const char *key, const std::function<bool()> &done) {
        if (!waitFor(done))
            std::fprintf(stderr, "%s: never finished\n", key);
        stop(key);
        quiet(key);
    }
    // What the action left running once its result showed (a read on a thread of its
    // own, a lookup still under way) is part of it too: its requests are counted until
    // the link has been quiet for a round trip and a margin.
    void quiet(const char *key) {
        int last = m_proxy.requests();
        QElapsedTimer calm;
        calm.start();
        while (calm.elapsed() < m_quietMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (m_proxy.requests() != last) {
                last = m_proxy.requests();
                calm.restart();
            }
        }
        m_samples[QLatin1String(key)].requests.last() = last;
    }

  private:
    DelayProxy &m_proxy;
    Samples &m_samples;
    int m_quietMs;
    QElapsedTimer m_timer;
};

// Waits until the child window is gone, so that the next repetition finds a new one.
void closed(MainWindow *main, const char *name) {
    if (!waitFor([&] { return !main->findChild<QWidget *>(QString::fromLatin1(name)); }))
        std::fprintf(stderr, "%s did not close\n", name);
}

// The customers each repetition works on: different rows, each with points to spend.
int cardOf(int repetition) {
    return 17 + 31 * repetition;
}

// "Lançamento de Pontos": opened from the toolbar's entry, a card looked up, a purchase
// confirmed, then closed.
void quickEntry(MainWindow *main, ShowWatch &watch, Meter &meter, int repetition) {
    watch.once("QuickEntryDialog", [&meter, repetition](QWidget *dialog) {
        meter.stop("openQuick");
        QTimer::singleShot(0, dialog, [&meter, dialog, repetition] {
            meter.quiet("openQuick");
            Hands h(dialog);
            auto *customer = child<QLabel>(dialog, "lblCliente");
            h.type(QString::number(cardOf(repetition)));
            meter.start();
            h.enter();
            meter.until("lookup", [customer] { return customer && !customer->text().isEmpty(); });
            // The attendant's list opens by itself: closed, the name typed.
            h.press(Qt::Key_Escape);
            h.type(Attendant);
            h.enter();
            h.type(QStringLiteral("150"));
            meter.start();
            h.press(Qt::Key_F12);
            meter.until("purchase", [customer] { return customer && customer->text().isEmpty(); });
            h.press(Qt::Key_Escape);
        });
    });
    meter.start();
    main->trigger(MenuEntry::QuickEntry);
}

// "Creditar / Debitar Pontos": a card looked up, points credited, the window closed.
void creditDebit(MainWindow *main, Meter &meter, int repetition) {
    main->trigger(MenuEntry::CreditDebitPoints);
    QWidget *w = main->findChild<QWidget *>(QStringLiteral("FormCredDeb"));
    if (!w) {
        std::fprintf(stderr, "credit/debit window not found\n");
        return;
    }
    Hands h(main);
    auto *name = child<QLineEdit>(w, "CLIENTE");
    h.type(QString::number(cardOf(repetition) + 1));
    h.enter();
    waitFor([name] { return name && !name->text().isEmpty(); });
    h.click(child<QWidget>(w, "edPontos"));
    h.type(QStringLiteral("5"));
    h.enter();
    meter.start();
    h.press(Qt::Key_Space);
    meter.until("creditDebit", [name] { return name && name->text().isEmpty(); });
    h.press(Qt::Key_Escape);
    closed(main, "FormCredDeb");
}

// What the redemption dialog's "Confirmar" runs.
void redemption(Meter &meter, int repetition) {
    RedemptionByPoints rules(QSqlDatabase::database(Db::ConexaoName, false),
                             cardOf(repetition) + 2);
    RedemptionByPoints::Redemption r;
    r.idBrinde = 1;
    r.pontosBrinde = 10;
    r.qtde = 1;
    r.when = QDateTime::currentDateTime();
    double balance = 0;
    QString error;
    meter.start();
    const auto outcome = rules.redeem(r, &balance, &error);
    meter.stop("redemption");
    meter.quiet("redemption");
    if (outcome != RedemptionByPoints::Outcome::Done)
        std::fprintf(stderr, "redemption: %s\n", qPrintable(error));
}

// The columns the search grid shows, for isql-fb's reading of the same rows.
QStringList gridColumns;

// "Procurar clientes": opened until its rows and count show, then a name typed a letter
// at a time, each letter until the list stands on a customer whose name starts so.
void customerSearch(MainWindow *main, Meter &meter, int repetition) {
    meter.start();
    main->trigger(MenuEntry::Customers);
    QWidget *w = main->findChild<QWidget *>(QStringLiteral("FormProcurar"));
    auto *count = w ? child<QLineEdit>(w, "edCliCad") : nullptr;
    meter.until("openSearch", [count] { return count && !count->text().isEmpty(); });
    if (!w)
        return;
    auto *grid = child<QTableView>(w, "dbGridCli");
    auto *model = grid ? qobject_cast<DataSetModel *>(grid->model()) : nullptr;
    if (model)
        gridColumns = model->fields();
    const int nameColumn = model ? int(model->fields().indexOf(QStringLiteral("CLIENTE"))) : -1;
    auto currentName = [grid, nameColumn] {
        const QModelIndex i = grid->currentIndex();
        return grid->model()->index(i.row(), nameColumn).data().toString();
    };
    Hands h(main);
    h.click(child<QWidget>(w, "edProcNome"));
    const QString name = BenchGenerator::customer(Customers / 2 + 97 * repetition).name;
    for (int k = 1; k <= 3 && k <= name.size(); ++k) {
        const QString typed = name.left(k);
        meter.start();
        h.type(typed.right(1));
        // Until the answer for this letter shows: the previous letter's row may already
        // start so, while the lookup still runs in the background.
        meter.until("keystroke", [&] {
            return nameColumn < 0 || (!model->dataSet()->seeking() &&
                                      currentName().startsWith(typed, Qt::CaseInsensitive));
        });
    }
    h.press(Qt::Key_Escape);
    closed(main, "FormProcurar");
}

// One start of the program, from its start-up to the main window; with actions, the
// counter's actions are run once the main window shows.
void session(DelayProxy &proxy, Samples &samples, ShowWatch &watch, int roundTripMs, int repeats,
             bool actions) {
    Meter meter(proxy, samples, roundTripMs);
    watch.once("LoginDialog", [&](QWidget *login) {
        meter.stop("start");
        QTimer::singleShot(0, login, [&meter, login] {
            meter.quiet("start");
            Hands h(login);
            h.type(QStringLiteral("ADMINISTRADOR"));
            h.enter();
            h.type(Password);
            h.enter();
            meter.start();
            h.press(Qt::Key_Space);
        });
    });
    watch.once("MainWindow", [&](QWidget *w) {
        meter.stop("login");
        auto *main = static_cast<MainWindow *>(w);
        QTimer::singleShot(0, main, [&, main] {
            meter.quiet("login");
            if (actions)
                for (int k = 0; k < repeats; ++k) {
                    quickEntry(main, watch, meter, k);
                    creditDebit(main, meter, k);
                    redemption(meter, k);
                    customerSearch(main, meter, k);
                }
            main->area()->closeAllSubWindows();
            QCoreApplication::exit(0);
        });
    });
    meter.start();
    runLumivar(*qApp);
}

// isql-fb through the same proxy: a script of the action's statements, its wall time and
// the requests the proxy saw.
struct IsqlCall {
    QString database; // "host/port:path", empty: no connection at all
    QString user, password;
};

bool isqlRun(const IsqlCall &c, const QString &script, DelayProxy &proxy, double *elapsed,
             int *requests) {
    return Bench::isqlRun(c.database, c.user, c.password, script, proxy, elapsed, requests);
}

QString list(const QStringList &columns) {
    return columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", "));
}

// The statements of each action, written out for isql-fb (values of the same kind as the
// program's: another customer per repetition).
QString isqlScript(const QString &key, int repetition) {
    const QString card = QString::number(cardOf(repetition) + 500);
    const QString cols = list(gridColumns);
    if (key == QLatin1String("start"))
        return QStringLiteral("SELECT VALOR FROM Lumivar WHERE CHAVE = 'VERSAO';\n"
                              "SELECT * FROM Config;\nSELECT * FROM Opcoes;\n"
                              "SELECT * FROM Acessos;\nSELECT * FROM Users;\n");
    if (key == QLatin1String("login"))
        return QStringLiteral("SELECT VALOR FROM Lumivar WHERE CHAVE = 'FALHASLOGIN.ADM';\n"
                              "SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE;\n");
    if (key == QLatin1String("openQuick"))
        return QStringLiteral("SELECT * FROM Config;\n"
                              "SELECT CODFUNC, FUNCIONARIO FROM Funcionarios ORDER BY "
                              "FUNCIONARIO;\nSELECT CLIENTE FROM Clientes ORDER BY CLIENTE;\n");
    if (key == QLatin1String("lookup"))
        return QStringLiteral("SELECT * FROM Clientes WHERE CODCLIENTE = %1;\n").arg(card);
    if (key == QLatin1String("purchase"))
        return QStringLiteral("EXECUTE PROCEDURE CONFIRMA_COMPRA(%1, CURRENT_DATE, "
                              "CURRENT_TIME, '002', 150, 15, NULL);\nCOMMIT;\n")
            .arg(card);
    if (key == QLatin1String("creditDebit"))
        return QStringLiteral(
                   "UPDATE Clientes SET PONTOS = COALESCE(PONTOS, 0) + 5, PONTOSACUMULADOS = "
                   "COALESCE(PONTOSACUMULADOS, 0) + 5 WHERE CODCLIENTE = %1;\n"
                   "INSERT INTO DebCred (CODCLIENTE, DATACD, HORACD, TIPO, PONTOS, CODUSER, "
                   "CODLOJA) VALUES (%1, CURRENT_DATE, CURRENT_TIME, 'C', 5, 'ADM', NULL);\n"
                   "COMMIT;\n")
            .arg(card);
    if (key == QLatin1String("redemption"))
        return QStringLiteral(
                   "UPDATE Clientes SET PONTOS = PONTOS - 10 WHERE CODCLIENTE = %1 AND PONTOS "
                   ">= 10;\nINSERT INTO ResgatePontos (CODCLIENTE, DATARESGATE, HORARESGATE, "
                   "CODPRODUTO, QTDE, PONTOS, TOTALPONTOS, CODLOJA) VALUES (%1, CURRENT_DATE, "
                   "CURRENT_TIME, 1, 1, 10, 10, NULL);\nUPDATE Brindes SET ESTOQUE = "
                   "COALESCE(ESTOQUE, 0) - 1 WHERE IDBRINDE = 1;\nCOMMIT;\n")
            .arg(card);
    if (key == QLatin1String("openSearch"))
        return QStringLiteral("SELECT FIRST 200 %1 FROM Clientes ORDER BY CODCLIENTE;\n"
                              "SELECT COUNT(*) FROM Clientes;\n")
            .arg(cols);
    // A keystroke: the first match, then the rows before and after it.
    const QString typed =
        BenchGenerator::customer(Customers / 3 + 89 * repetition).name.left(2).toUpper();
    return QStringLiteral("SELECT FIRST 1 %1 FROM Clientes WHERE CLIENTE STARTING WITH '%2' "
                          "ORDER BY CLIENTE, CODCLIENTE;\n"
                          "SELECT FIRST 100 %1 FROM Clientes WHERE CLIENTE < '%2' ORDER BY "
                          "CLIENTE DESC, CODCLIENTE DESC;\n"
                          "SELECT FIRST 100 %1 FROM Clientes WHERE CLIENTE >= '%2' ORDER BY "
                          "CLIENTE, CODCLIENTE;\n")
        .arg(cols, typed);
}

// isql-fb's figures for every action at the proxy's current round trip. Each action's
// statements run repeats times in one session, less the same connection with an empty
// script, divided by repeats; the start runs its reads once per session, less isql-fb
// started without a connection (connecting is part of the start), median of repeats.
Samples isqlSamples(const IsqlCall &call, DelayProxy &proxy, int repeats) {
    Samples out;
    QVector<double> connectMs, bareMs, connectReq;
    for (int k = 0; k < repeats; ++k) {
        double e = 0;
        int r = 0;
        if (isqlRun(call, QString(), proxy, &e, &r)) {
            connectMs << e;
            connectReq << r;
        }
        if (isqlRun({QString(), QString(), QString()}, QStringLiteral("QUIT;\n"), proxy, &e, &r))
            bareMs << e;
        if (isqlRun(call, isqlScript(QStringLiteral("start"), k), proxy, &e, &r)) {
            out[QStringLiteral("start")].ms << e;
            out[QStringLiteral("start")].requests << r;
        }
    }
    if (connectMs.isEmpty() || bareMs.isEmpty())
        return {};
    const double connect = median(connectMs), bare = median(bareMs), connectR = median(connectReq);
    for (double &e : out[QStringLiteral("start")].ms)
        e -= bare;
    for (const Action &a : Actions) {
        const QString key = QLatin1String(a.key);
        if (key == QLatin1String("start"))
            continue;
        QString script;
        for (int k = 0; k < repeats; ++k)
            script += isqlScript(key, k);
        double e = 0;
        int r = 0;
        if (isqlRun(call, script, proxy, &e, &r)) {
            out[key].ms << (e - connect) / repeats;
            out[key].requests << (r - connectR) / repeats;
        }
    }
    return out;
}

bool prepareDatabase(const Db::Settings &s, QString *error) {
    Installer::FirstUser u;
    u.passwordHash = Passwords::hash(Password);
    if (!Installer::createMainDatabase(s, u, error))
        return false;
    return Db::withConnection(s, error, [&](QSqlDatabase db) {
        if (!BenchGenerator::fillCustomers(db, Customers, error) ||
            !BenchGenerator::fillPurchases(db, Customers, Purchases, error))
            return false;
        // A gift to redeem, and points enough for every repetition's redemptions.
        return Db::transaction(
            db,
            [&](QString &err) {
                QSqlQuery q(db);
                return Db::exec(q,
                                QStringLiteral("INSERT INTO Brindes (IDBRINDE, DESCRICAO, "
                                               "TIPORESGATE, PONTOS, ESTOQUE, INATIVO) VALUES "
                                               "(1, 'CANECA', 'P', 10, 100000, 'N')"),
                                {}, err) &&
                       Db::exec(q, QStringLiteral("UPDATE Clientes SET PONTOS = PONTOS + 100000"),
                                {}, err);
            },
            error, Db::NoLockLimit);
    });
}

QString cell(const Sample &s, bool requests) {
    if (s.ms.isEmpty())
        return QStringLiteral("–");
    // isql-fb's share of a fast action can come out below zero at 0 ms: noise, shown as 0.
    const double v = std::max(0.0, median(requests ? s.requests : s.ms));
    // isql-fb's requests per run may fall between two whole numbers.
    return QString::number(v, 'f', requests && v != std::round(v) ? 1 : 0);
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The program's own log lines (start, login) would go to the terminal.
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false"));
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QList<int> delays;
    for (int i = 2; i < argc; ++i)
        delays << std::atoi(argv[i]);
    if (delays.isEmpty())
        delays = {0, 20, 50, 150};

    OwnServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "the private Firebird server did not start\n");
        return 1;
    }
    Db::Settings s = server.settings(QStringLiteral("roundtrips.fdb"));
    QString error;
    if (!prepareDatabase(s, &error)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(error));
        return 1;
    }
    DelayProxy proxy(s.host.section(u'/', 1).toInt(), 0);
    if (!proxy.ok()) {
        std::fprintf(stderr, "the proxy did not start\n");
        return 1;
    }
    // A workstation of the shop whose Config.ini names the server behind the proxy.
    QTemporaryDir home;
    qputenv("LUMIVAR_HOME", home.path().toUtf8());
    QFile ini(Installation::configIni());
    if (!ini.open(QIODevice::WriteOnly) ||
        !Db::writeAccount(Installation::accountFile(), s.user, s.password, &error)) {
        std::fprintf(stderr, "installation: %s\n", qPrintable(error));
        return 1;
    }
    ini.write(QStringLiteral("[BancoDedados]\r\nHost=%1\r\nDatabase=%2\r\n")
                  .arg(proxy.host(), s.database)
                  .toUtf8());
    ini.close();

    Presenter presenter;
    MessagePresenter::install(&presenter);
    ShowWatch watch;
    app.installEventFilter(&watch);
    // The password check is the engine-free part of the login: its time on this machine.
    QElapsedTimer hashTimer;
    const QString hash = Passwords::hash(Password);
    hashTimer.start();
    Passwords::verify(Password, hash);
    const double hashMs = ms(hashTimer);

    QMap<int, Samples> program, isql;
    const IsqlCall call{proxy.host() + u':' + s.database, s.user, s.password};
    for (int delay : delays) {
        std::fprintf(stderr, "round trip %d ms...\n", delay);
        proxy.setRoundTrip(delay);
        for (int k = 0; k < repeats; ++k)
            session(proxy, program[delay], watch, delay, repeats, k == repeats - 1);
        isql[delay] = isqlSamples(call, proxy, repeats);
    }
    MessagePresenter::install(nullptr);

    std::printf(
        "\nRequests and milliseconds per counter action through a proxy that delays each "
        "direction by half the round trip (RTT); %d customers; the program's figures are the "
        "median of %d runs; requests are counted until the link has been quiet for a round "
        "trip and 100 ms after the result showed.\n"
        "isql-fb, the same work: the action's statements (the same reads and writes, values "
        "written in) run %d times in one isql-fb session through the same proxy, less that "
        "session with an empty script (its connecting and leaving), per run; the start: "
        "connecting and the start's reads, less isql-fb started without a database, median of "
        "%d. Ratio: the program's time over isql-fb's. Goal: the most requests the action may "
        "send. The login includes the password check (%.0f ms of CPU here).\n\n",
        Customers, repeats, repeats, repeats, hashMs);
    std::printf("| Action | RTT ms | Requests | ms | isql-fb requests | isql-fb ms | Ratio | Goal "
                "| Met |\n|---|---:|---:|---:|---:|---:|---:|---:|---|\n");
    for (const Action &a : Actions)
        for (int delay : delays) {
            const Sample p = program[delay].value(QLatin1String(a.key));
            const Sample i = isql[delay].value(QLatin1String(a.key));
            const double pm = p.ms.isEmpty() ? 0 : median(p.ms);
            const double im = i.ms.isEmpty() ? 0 : median(i.ms);
            const QString ratio =
                im >= 1 && pm > 0 ? QString::number(pm / im, 'f', 1) : QStringLiteral("–");
            const bool met = !p.requests.isEmpty() && median(p.requests) <= a.goal;
            std::printf("| %s | %d | %s | %s | %s | %s | %s | ≤ %d | %s |\n", a.label, delay,
                        qPrintable(cell(p, true)), qPrintable(cell(p, false)),
                        qPrintable(cell(i, true)), qPrintable(cell(i, false)), qPrintable(ratio),
                        a.goal, met ? "yes" : "no");
        }
    if (presenter.faults > 0)
        std::printf("\n%d message boxes with errors during the run: the figures are not "
                    "trustworthy.\n",
                    presenter.faults);
    return presenter.faults > 0 ? 1 : 0;
}
