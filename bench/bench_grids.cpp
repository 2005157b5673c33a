// The large grids with a screen reader's accessibility bus on and off: opening
// "Procurar clientes", calculating the ranking, selecting the sales of a year and the
// customer lists, each through its real window.
// Usage: bench_grids [--a11y] [CUSTOMERS [PURCHASES]]  (default 100000 1000000)
//   without --a11y: one run on the platform and bus the environment gives;
//   with --a11y: starts a private X server (Xvfb), a private session bus (dbus-launch)
//   and the accessibility bus (at-spi-bus-launcher), runs every measurement once with
//   the accessibility bridge off and once on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1), and
//   prints the two side by side with their ratio.
// LUMIVAR_BENCH_CACHE=<folder> keeps the generated database between runs.
#include "benchsupport.h"
#include "domain/customers/customerlist.h"
#include "foundation/workstationsettings.h"
#include "generator.h"
#include "ui/customers/customersearchwindow.h"
#include "ui/kit/datefield.h"
#include "ui/kit/messagepresenter.h"
#include "ui/reports/inactivecustomerswindow.h"
#include "ui/reports/newcustomerswindow.h"
#include "ui/reports/rankingdialog.h"
#include "ui/reports/salesbyproductwindow.h"
#include "ui/reports/salesbyvaluewindow.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/startup.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <functional>
#include <signal.h>

namespace {
using Bench::ms;
constexpr double TargetRatio = 2.0;

class SilentPresenter : public MessagePresenter {
  public:
    // A message in a measured run is a fault of the run: it is told, not answered.
    MessageBoxRequest::Answer show(const MessageBoxRequest &r) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        return MessageBoxRequest::AnswerOk;
    }
};

// Lets queued work (layout, painting, the accessibility bridge's messages) run.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Shows a window and waits until it is on screen; not measured.
void showWindow(QWidget *w) {
    w->resize(1024, 700);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        std::fprintf(stderr, "window not active\n");
    settle();
}

// Fills a report window's period, shows it and times "Selecionar" until it settles.
template <class Window>
double selectPeriod(Window *w, DateField *from, DateField *to, const QDate &start,
                    const QDate &end) {
    showWindow(w);
    from->setDate(start);
    to->setDate(end);
    QElapsedTimer t;
    t.start();
    w->btSelecionar->trigger();
    settle();
    return ms(t);
}

void result(const char *label, double elapsed, const QString &detail) {
    std::printf("RESULT\t%s\t%.1f\t%s\n", label, elapsed, qPrintable(detail));
    std::fflush(stdout);
}

QString rows(QTableView *grid) {
    return QStringLiteral("%1 rows").arg(grid->model()->rowCount());
}

// One run of every measurement in this process.
int measureAll(int customers, int purchases) {
    QTemporaryDir dir;
    QString error, note;
    if (!BenchGenerator::makeFilledInstallation(dir.path(), customers, purchases, &error, &note)) {
        std::fprintf(stderr, "generator: %s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "%s\n", qPrintable(note));
    QSqlDatabase db = BenchGenerator::connection().database();
    SilentPresenter presenter;
    MessagePresenter::install(&presenter);
    {
        // The bridge connects to the accessibility bus once the event loop runs.
        QWidget probe;
        showWindow(&probe);
        QElapsedTimer wait;
        wait.start();
        while (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") &&
               !QAccessible::isActive() && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    std::printf("PLATFORM\t%s\t%d\n", qPrintable(QGuiApplication::platformName()),
                int(QAccessible::isActive()));
    const QDate yearStart(2025, 1, 1), yearEnd(2025, 12, 31);
    QElapsedTimer t;

    {
        t.start();
        CustomerList list(db);
        auto *w = new CustomerSearchWindow(&list);
        showWindow(w);
        result("Procurar clientes: open with its grid", ms(t), rows(w->dbGridCli));
        t.restart();
        // A user walks the list: the current customer moves down a page at a time, then to
        // the last and back to the first. With a screen reader listening, Qt hands every
        // key to the reader first and delivers it when the reader answers, so each key is
        // timed until the current customer has moved.
        const auto press = [w, &list](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            const QString before = list.customers()->text(QStringLiteral("CODCLIENTE"));
            QTest::keyClick(w->dbGridCli, key, mods);
            QElapsedTimer wait;
            wait.start();
            while (list.customers()->text(QStringLiteral("CODCLIENTE")) == before &&
                   wait.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        };
        w->dbGridCli->setFocus();
        for (int i = 0; i < 20; ++i)
            press(Qt::Key_PageDown);
        const QString paged = list.customers()->text(QStringLiteral("CODCLIENTE"));
        press(Qt::Key_End, Qt::ControlModifier);
        const QString last = list.customers()->text(QStringLiteral("CODCLIENTE"));
        press(Qt::Key_Home, Qt::ControlModifier);
        settle();
        result("Procurar clientes: 20 pages down, Ctrl+End, Ctrl+Home", ms(t),
               rows(w->dbGridCli) +
                   QStringLiteral(", card %1 after the pages, %2 last, %3 first")
                       .arg(paged, last, list.customers()->text(QStringLiteral("CODCLIENTE"))));
        delete w;
    }
    {
        // The same window as the program opens it: a maximised child of the main window.
        MainWindow m;
        registerWindows(&m, db, WorkstationSettings::read());
        showWindow(&m);
        m.menuItem(QStringLiteral("Clientes1"))->setEnabled(true);
        t.start();
        m.trigger(QStringLiteral("Clientes1"));
        settle();
        auto *w = qobject_cast<CustomerSearchWindow *>(
            m.openWindow(QStringLiteral("CustomerSearchWindow")));
        result("Procurar clientes: from the menu, in the main window", ms(t),
               w ? rows(w->dbGridCli) : QStringLiteral("not opened"));
        if (w) {
            w->close();
            settle();
        }
    }
    for (const bool tm : {true, false}) {
        auto *d = new RankingDialog(db);
        showWindow(d);
        if (!tm)
            d->rbPontos->setChecked(true);
        t.start();
        d->btCalcular->click();
        settle();
        result(tm ? "Ranking TM, whole base: Calcular" : "Ranking pontos, whole base: Calcular",
               ms(t), rows(tm ? d->GradeTM : d->GradePontos));
        delete d;
    }
    {
        auto *w = new SalesByValueWindow(db);
        const double took = selectPeriod(w, w->Inicio, w->Fim, yearStart, yearEnd);
        result("Vendas por valor, 2025: Selecionar", took,
               rows(w->Gradevalor) + QStringLiteral(", ") + w->edQtde->text());
        t.restart();
        // The grid reads the next page each time the user drags the scroll bar down to
        // its end.
        for (int i = 0; i < 20; ++i) {
            QScrollBar *bar = w->Gradevalor->verticalScrollBar();
            bar->setValue(bar->maximum());
            settle();
        }
        result("Vendas por valor: scroll bar to the end 20 times", ms(t), rows(w->Gradevalor));
        int pages = 0;
        w->visualizar = [&pages](const Report::Layout &l) { pages = l.pageCount(); };
        t.restart();
        w->btImprimir->trigger();
        result("Vendas por valor: Imprimir (every row laid out)", ms(t),
               QStringLiteral("%1 pages").arg(pages));
        delete w;
    }
    {
        auto *w = new SalesByProductWindow(db);
        const double took = selectPeriod(w, w->Inicio, w->Fim, yearStart, yearEnd);
        result("Vendas por produto, 2025: Selecionar", took, rows(w->Grade));
        delete w;
    }
    {
        auto *w = new NewCustomersWindow(db);
        const double took = selectPeriod(w, w->DataInicio, w->DataFim, QDate(1900, 1, 1), yearEnd);
        result("Clientes novos, every one: Selecionar", took, rows(w->Grade));
        delete w;
    }
    {
        auto *w = new InactiveCustomersWindow(db);
        w->hoje = [] { return BenchGenerator::PurchaseLastDay; };
        showWindow(w);
        t.start();
        w->btSelecionar->trigger();
        settle();
        result("Clientes inativos: Selecionar", ms(t), rows(w->GradeSQL));
        delete w;
    }
    MessagePresenter::install(nullptr);
    db = QSqlDatabase();
    BenchGenerator::connection().close();
    return 0;
}

// A helper process of the --a11y run, ended when the run ends.
struct Helper {
    qint64 pid = 0;
    ~Helper() {
        if (pid > 0)
            ::kill(pid_t(pid), SIGTERM);
    }
};

struct Run {
    QString platform;
    bool active = false;
    QMap<QString, double> times;
    QMap<QString, QString> details;
    QStringList order;
};

// Registers for the events a screen reader listens to, as Orca does, so that the
// bridge sends each of them over the bus; without a listener it sends none. The
// registration lasts while this process keeps its connection.
bool listenLikeAReader(const QString &sessionAddress) {
    QDBusConnection session =
        QDBusConnection::connectToBus(sessionAddress, QStringLiteral("bench-session"));
    const QDBusReply<QString> address = session.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    if (!address.isValid())
        return false;
    QDBusConnection a11y =
        QDBusConnection::connectToBus(address.value(), QStringLiteral("bench-a11y"));
    for (const char *event : {"object:", "window:", "focus:"}) {
        QDBusMessage m = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        m << QString::fromLatin1(event) << QStringList() << QString();
        if (a11y.call(m).type() == QDBusMessage::ErrorMessage)
            return false;
    }
    return true;
}

bool runChild(const QStringList &args, const QProcessEnvironment &env, Run &run) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "measuring run failed\n");
        return false;
    }
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    for (const QString &line : lines) {
        const QStringList f = line.split('\t');
        if (f.value(0) == QLatin1String("PLATFORM")) {
            run.platform = f.value(1);
            run.active = f.value(2) == QLatin1String("1");
        } else if (f.value(0) == QLatin1String("RESULT")) {
            run.order << f.value(1);
            run.times[f.value(1)] = f.value(2).toDouble();
            run.details[f.value(1)] = f.value(3);
        }
    }
    return true;
}

// Starts the private X server, session bus and accessibility bus, then both runs.
int compareWithBus(const QStringList &args) {
    int display = 90 + int(QCoreApplication::applicationPid() % 100);
    while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
        ++display;
    const QString displayName = QStringLiteral(":%1").arg(display);
    Helper xvfb, session, atspi;
    if (!QProcess::startDetached(QStringLiteral("Xvfb"),
                                 {displayName, QStringLiteral("-screen"), QStringLiteral("0"),
                                  QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                  QStringLiteral("tcp")},
                                 {}, &xvfb.pid)) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        return 1;
    }
    for (int i = 0; i < 100 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display));
         ++i)
        QThread::msleep(50);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), displayName);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
    QProcess launch;
    launch.setProcessEnvironment(env);
    launch.start(QStringLiteral("dbus-launch"), {});
    if (!launch.waitForFinished() || launch.exitCode() != 0) {
        std::fprintf(stderr, "cannot start dbus-launch (Debian package dbus-x11)\n");
        return 1;
    }
    for (const QString &line : QString::fromUtf8(launch.readAllStandardOutput()).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QString name = line.left(eq), value = line.mid(eq + 1);
        if (name == QLatin1String("DBUS_SESSION_BUS_ADDRESS"))
            env.insert(name, value);
        else if (name == QLatin1String("DBUS_SESSION_BUS_PID"))
            session.pid = value.toLongLong();
    }
    QProcess launcher;
    launcher.setProcessEnvironment(env);
    launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {});
    if (!launcher.waitForStarted()) {
        std::fprintf(stderr, "cannot start at-spi-bus-launcher (Debian package at-spi2-core)\n");
        return 1;
    }
    atspi.pid = launcher.processId();
    QThread::msleep(500);
    const bool listening = listenLikeAReader(env.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")));
    if (!listening)
        std::fprintf(stderr, "no event listener on the accessibility bus\n");

    Run off, on;
    if (!runChild(args, env, off))
        return 1;
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    if (!runChild(args, env, on))
        return 1;
    launcher.terminate();
    launcher.waitForFinished();
    atspi.pid = 0;

    std::printf("platform %s; accessibility bridge active: without the bus %s, with it %s;"
                " a reader's event listener %s\n",
                qPrintable(on.platform), off.active ? "yes" : "no", on.active ? "yes" : "no",
                listening ? "registered" : "missing");
    std::printf("%-54s %11s %11s %7s\n", "", "bus off ms", "bus on ms", "ratio");
    bool met = off.active == false && on.active == true;
    for (const QString &label : off.order) {
        const double a = off.times.value(label), b = on.times.value(label, -1);
        const double ratio = a > 0 ? b / a : 0;
        met = met && ratio <= TargetRatio;
        std::printf("%-54s %11.1f %11.1f %7.2f  (<= %.0f: %s)  %s\n", qPrintable(label), a, b,
                    ratio, TargetRatio, ratio <= TargetRatio ? "met" : "MISSED",
                    qPrintable(on.details.value(label)));
    }
    if (!on.active)
        std::printf("the bridge did not become active: the figures do not tell the cost\n");
    return met ? 0 : 2;
}
} // namespace

int main(int argc, char **argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QStringList args;
    bool a11y = false, child = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--a11y"))
            a11y = true;
        else if (a == QLatin1String("--child"))
            child = true;
        else
            args << a;
    }
    const int customers = args.value(0, QStringLiteral("100000")).toInt();
    const int purchases = args.value(1, QStringLiteral("1000000")).toInt();
    if (a11y) {
        QCoreApplication app(argc, argv);
        return compareWithBus(args);
    }
    if (!child && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (child)
        return measureAll(customers, purchases);
    // A run of its own prints the figures as they come.
    const int rc = measureAll(customers, purchases);
    return rc;
}
