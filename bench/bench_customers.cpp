// Customer search on a large list: time to open "Procurar clientes" with its grid, time
// of each kind of search, of paging past the rows held, and the peak memory of the
// process; beside each, the engine alone (isql-fb on the same file, same run) reading
// the same rows with the same statements, and the ratio.
// Usage: bench_customers [COUNT [PURCHASES]]  (default 100000 customers, no purchases;
// runs on the offscreen platform; LUMIVAR_BENCH_CACHE=<folder> keeps the generated base
// there for later runs, so that a kept base of COUNT customers with PURCHASES purchases
// is reused)
#include "benchsupport.h"
#include "db/database.h"
#include "db/dataset.h"
#include "domain/customers/customerlist.h"
#include "generator.h"
#include "hands.h"
#include "ui/customers/customersearchwindow.h"
#include "ui/kit/datasetmodel.h"
#include "ui/kit/messagepresenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {
using Bench::ms;
using Bench::peakMb;
class SilentPresenter : public MessagePresenter {
  public:
    MessageBoxRequest::Answer show(const MessageBoxRequest &) override {
        return MessageBoxRequest::AnswerOk;
    }
};

QString literal(const QVariant &v) {
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    return v.toString();
}

// The statements the program runs, written for the engine alone: one PSQL block that
// runs them Repeats times, reading every column the window reads into variables.
constexpr int Repeats = 50;
QStringList windowColumns;

QString forSelect(const QString &first, const QString &where, const QString &order,
                  const QString &counter) {
    QStringList into;
    for (const QString &c : windowColumns)
        into << QStringLiteral(":v_") + c;
    return QStringLiteral("FOR SELECT FIRST %1 %2 FROM Clientes%3 ORDER BY %4 INTO %5 DO %6 = "
                          "%6 + 1;\n")
        .arg(first, windowColumns.join(QStringLiteral(", ")),
             where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where, order,
             into.join(QStringLiteral(", ")), counter);
}

QString block(const QString &body) {
    QString declare;
    for (const QString &c : windowColumns)
        declare += QStringLiteral("DECLARE v_%1 TYPE OF COLUMN CLIENTES.%1;\n").arg(c);
    return QStringLiteral("SET TERM ^ ;\nEXECUTE BLOCK RETURNS (n INTEGER) AS\nDECLARE i INTEGER "
                          "= 0;\nDECLARE m INTEGER;\n%1BEGIN\nn = 0;\nWHILE (i < %2) DO BEGIN\n%3i "
                          "= i + 1;\nEND\nSUSPEND;\nEND^\nSET TERM ; ^\n")
        .arg(declare)
        .arg(Repeats)
        .arg(body);
}

// The rows before and after (v, k) in the order of col, as the windowed list reads them.
QString around(const QString &col, const QVariant &v, const QVariant &k, int half) {
    const QString key = QStringLiteral("CODCLIENTE");
    const QString h = QString::number(half), rest = QStringLiteral("(%1 - :m)").arg(half);
    if (col == key)
        return forSelect(h, key + " < " + literal(k), key + " DESC", "n") +
               forSelect(h, key + " > " + literal(k), key, "n");
    const QString asc = col + ", " + key, desc = col + " DESC, " + key + " DESC";
    const QString notNull = col + " >= ''", nulls = col + " IS NULL";
    QString sql = "m = 0;\n";
    if (v.isNull())
        sql += forSelect(h, nulls + " AND " + key + " < " + literal(k), desc, "m");
    else
        sql +=
            forSelect(h, col + " = " + literal(v) + " AND " + key + " < " + literal(k), desc, "m") +
            forSelect(rest, col + " < " + literal(v) + " AND " + notNull, desc, "m") +
            forSelect(rest, nulls, desc, "m");
    sql += "n = n + m;\nm = 0;\n";
    if (v.isNull())
        sql += forSelect(h, nulls + " AND " + key + " > " + literal(k), asc, "m") +
               forSelect(rest, notNull, asc, "m");
    else
        sql +=
            forSelect(h, col + " = " + literal(v) + " AND " + key + " > " + literal(k), asc, "m") +
            forSelect(rest, col + " > " + literal(v), asc, "m");
    return sql + "n = n + m;\n";
}

QString firstMatch(const QString &col, const QString &match) {
    return forSelect("1", col + " " + match, col == "CODCLIENTE" ? col : col + ", CODCLIENTE", "n");
}

struct Row {
    QString label;
    double program = 0; // ms, median
    double max = 0;
    QString engineSql;  // one block, Repeats runs
    double engine = -1; // ms per run
    bool wrong = false;
    double goal = 0; // ms, when the row has one
};

Row named(const QString &label, double program = 0) {
    Row r;
    r.label = label;
    r.program = r.max = program;
    return r;
}

// Runs one search on seven customers; the figure is the median.
Row measure(const QString &label, CustomerSearchWindow &w, DataSet *customers, QLineEdit *field,
            int count, const std::function<QString(int)> &text,
            const std::function<bool(int)> &check,
            const std::function<QString(DataSet *, const QString &typed)> &engine) {
    Row r;
    r.label = label;
    QVector<double> times;
    for (int k = 0; k < 7; ++k) {
        const int i = int((qint64(k) * 104729 + 17) % count);
        w.btNovaProcuraClick();
        QElapsedTimer t;
        t.start();
        field->setText(text(i));
        w.runSearch(field);
        const double searched = ms(t);
        QCoreApplication::processEvents();
        // The name and street are looked up in the background while the user types: until
        // the answer shows.
        while (customers->seeking() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        times << ms(t);
        if (qEnvironmentVariableIsSet("BENCH_DEBUG"))
            std::printf("  %s: search %.2f ms, shown %.2f ms\n", qPrintable(label), searched,
                        ms(t));
        if (!check(i))
            r.wrong = true;
        if (k == 3)
            r.engineSql = block(engine(customers, text(i)));
    }
    std::sort(times.begin(), times.end());
    r.program = times.at(3);
    r.max = times.last();
    return r;
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int purchases = argc > 2 ? std::atoi(argv[2]) : 0;
    QTemporaryDir dir;
    QString error, note;
    if (!BenchGenerator::makeFilledInstallation(dir.path(), count, purchases, &error, &note)) {
        std::fprintf(stderr, "generator: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(note));
    const long peakBefore = peakMb();
    QSqlDatabase db = BenchGenerator::connection().database();
    SilentPresenter presenter;
    MessagePresenter::install(&presenter);
    const int half = CustomerList::WindowRows / 2;

    QVector<Row> rows;
    QElapsedTimer t;
    t.start();
    auto *list = new CustomerList(db);
    auto *w = new CustomerSearchWindow(list);
    w->resize(1024, 700);
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        std::fprintf(stderr, "window not exposed\n");
    QCoreApplication::processEvents();
    Row open = named(QStringLiteral("open window and show grid"), ms(t));
    open.goal = 500;
    // The columns the window reads with its rows: the grid's and the status.
    windowColumns = qobject_cast<DataSetModel *>(w->dbGridCli->model())->fields()
                    << QStringLiteral("BLOQUEADO");
    open.engineSql = block(forSelect(QString::number(CustomerList::WindowRows), {},
                                     QStringLiteral("CODCLIENTE"), QStringLiteral("n")));
    rows << open;
    while (w->edCliCad->text().isEmpty() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Row counted = named(QStringLiteral("count shown (after the window)"), ms(t));
    counted.goal = 500;
    const QString shownCount = w->edCliCad->text();
    rows << counted;

    DataSet *d = list->customers();
    auto code = [d](int i) { return d->value("CODCLIENTE").toInt() == i + 1; };
    // The statements one search runs: its first-match queries, then the window around
    // the customer found.
    auto search = [half](const QStringList &tried, const QString &match) {
        return [tried, match, half](DataSet *d, const QString &typed) {
            QString body;
            for (const QString &col : tried)
                body += firstMatch(col, QString(match).arg(literal(typed)));
            const QString col = tried.last();
            return body + around(col, d->value(col), d->value("CODCLIENTE"), half);
        };
    };
    rows << measure(
        "card (Nº Cartão)", *w, d, w->edProcCod, count,
        [](int i) { return QString::number(i + 1); }, code,
        [half](DataSet *d, const QString &) {
            const QVariant k = d->value("CODCLIENTE");
            return firstMatch("CODCLIENTE", "= " + literal(k)) + around("CODCLIENTE", k, k, half);
        });
    rows << measure(
        "additional card", *w, d, w->edProcCartao, count,
        [](int i) { return BenchGenerator::customer(i - i % 3).card; },
        [d](int i) { return d->value("CODCLIENTE").toInt() == i - i % 3 + 1; },
        search({"CARTAOADICIONAL"}, "STARTING WITH %1"));
    rows << measure(
        "first additional cards (empty before)", *w, d, w->edProcCartao, count,
        [](int i) { return BenchGenerator::customer(3 * (i % 5)).card; },
        [d](int i) { return d->value("CODCLIENTE").toInt() == 3 * (i % 5) + 1; },
        search({"CARTAOADICIONAL"}, "STARTING WITH %1"));
    rows << measure(
        "CPF", *w, d, w->edCPF, count, [](int i) { return BenchGenerator::customer(i).cpf; }, code,
        search({"CPF"}, "= %1"));
    rows << measure(
        "telephone (mobile, third try)", *w, d, w->edProcTel, count,
        [](int i) { return BenchGenerator::customer(i | 1).telCel; },
        [d](int i) { return d->value("CODCLIENTE").toInt() == (i | 1) + 1; },
        search({"TELRES", "TELCOM", "TELCELULAR"}, "= %1"));
    rows << measure(
        "name keystroke", *w, d, w->edProcNome, count,
        [](int i) { return BenchGenerator::customer(i).name.left(6); },
        [d](int i) {
            return d->text("CLIENTE").startsWith(BenchGenerator::customer(i).name.left(6));
        },
        search({"CLIENTE"}, "STARTING WITH %1"));
    // One key typed into the name box as a user types it (the five letters before it
    // typed untimed, their answers shown), until the grid stands on a customer whose name
    // starts with the six.
    {
        Row r = named(QStringLiteral("name keystroke, typed (6th letter)"));
        r.goal = 16;
        Hands hands(w);
        const int nameColumn =
            int(qobject_cast<DataSetModel *>(w->dbGridCli->model())->fields().indexOf("CLIENTE"));
        auto current = [w, nameColumn] {
            const QModelIndex i = w->dbGridCli->currentIndex();
            return w->dbGridCli->model()->index(i.row(), nameColumn).data().toString();
        };
        QVector<double> times;
        for (int k = 0; k < 7; ++k) {
            const int i = int((qint64(k) * 104729 + 53) % count);
            const QString typed = BenchGenerator::customer(i).name.left(6);
            hands.press(Qt::Key_F9);
            hands.click(w->edProcNome);
            hands.type(typed.left(5));
            while (d->seeking())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            QElapsedTimer s;
            s.start();
            hands.type(typed.right(1));
            // Until the answer for the sixth letter shows, not the fifth's row that may
            // already start so.
            while ((d->seeking() || !current().startsWith(typed, Qt::CaseInsensitive)) &&
                   s.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            times << ms(s);
            if (!current().startsWith(typed, Qt::CaseInsensitive))
                r.wrong = true;
            if (k == 3)
                r.engineSql = block(search({"CLIENTE"}, "STARTING WITH %1")(d, typed));
        }
        std::sort(times.begin(), times.end());
        r.program = times.at(3);
        r.max = times.last();
        rows << r;
    }
    rows << measure(
        "street keystroke", *w, d, w->edProcEnd, count,
        [](int i) { return BenchGenerator::customer(i).street.left(10); },
        [d](int i) {
            return d->text("ENDERECO").startsWith(BenchGenerator::customer(i).street.left(10));
        },
        search({"ENDERECO"}, "STARTING WITH %1"));
    // Among many equal values: the customers without a work telephone, in its order.
    {
        w->edProcNome->setText(BenchGenerator::customer(count / 2).name);
        d->sortBy("TELCOM");
        Row r = named(QStringLiteral("order by a mostly empty column"));
        QVector<double> times;
        for (int k = 0; k < 7; ++k) {
            d->moveBy(k % 2 ? 300 : -300);
            QElapsedTimer s;
            s.start();
            d->sortBy(k % 2 ? "TELCOM" : "CARTAOADICIONAL");
            QCoreApplication::processEvents();
            times << ms(s);
        }
        std::sort(times.begin(), times.end());
        r.program = times.at(3);
        r.max = times.last();
        r.engineSql = block(
            around("CARTAOADICIONAL", d->value("CARTAOADICIONAL"), d->value("CODCLIENTE"), half));
        rows << r;
    }
    // Paging down past the rows held: one read of the rows beyond the window.
    {
        w->edProcNome->setText(BenchGenerator::customer(count / 3).name.left(8));
        Row r = named(QStringLiteral("PgDn past the rows held"));
        QVector<double> times;
        QString sql;
        for (int k = 0; k < 7; ++k) {
            const int beyond = d->count() - d->currentIndex() + 30;
            const QVariant v = d->valueAt(d->count() - 1, "CLIENTE");
            const QVariant key = d->valueAt(d->count() - 1, "CODCLIENTE");
            const int need = d->currentIndex() + beyond - d->count() + 1 + half;
            QElapsedTimer s;
            s.start();
            d->moveBy(beyond);
            QCoreApplication::processEvents();
            times << ms(s);
            if (k == 3) {
                const QString asc = "CLIENTE, CODCLIENTE";
                sql =
                    block("m = 0;\n" +
                          forSelect(QString::number(need),
                                    "CLIENTE = " + literal(v) + " AND CODCLIENTE > " + literal(key),
                                    asc, "m") +
                          forSelect(QStringLiteral("(%1 - :m)").arg(need),
                                    "CLIENTE > " + literal(v), asc, "m") +
                          "n = n + m;\n");
            }
        }
        std::sort(times.begin(), times.end());
        r.program = times.at(3);
        r.max = times.last();
        r.engineSql = sql;
        rows << r;
    }
    const long peak = peakMb();
    delete w;
    delete list;
    MessagePresenter::install(nullptr);

    // The engine alone: the embedded engine lets one process hold the file, so isql gets
    // it while the program's connection is closed.
    const QString file = dir.path() + QStringLiteral("/Database/Lumivar.fdb");
    db = QSqlDatabase();
    BenchGenerator::connection().close();
    QString script;
    for (const Row &r : rows)
        if (!r.engineSql.isEmpty())
            script += r.engineSql;
    script += QStringLiteral("SELECT COUNT(*) FROM Clientes;\n");
    QString output;
    if (qEnvironmentVariableIsSet("BENCH_SCRIPT")) {
        QFile f(qEnvironmentVariable("BENCH_SCRIPT"));
        f.open(QIODevice::WriteOnly);
        f.write(script.toUtf8());
    }
    const QVector<double> engine = BenchGenerator::isqlElapsed(file, script, &output);
    int e = 0;
    for (Row &r : rows)
        if (!r.engineSql.isEmpty() && e < engine.size())
            r.engine = engine.at(e++) / Repeats;
    if (e < engine.size())
        rows[1].engine = engine.at(e++);
    if (e != int(engine.size()) || engine.isEmpty())
        std::fprintf(stderr, "isql-fb: %s\n", qPrintable(output));

    std::printf("\n%d customers (count shown: %s)\n", count, qPrintable(shownCount));
    std::printf("%-34s %10s %10s %14s %8s\n", "", "program", "max", "isql-fb alone", "ratio");
    for (const Row &r : rows) {
        const QString goal = r.goal <= 0 ? QString()
                                         : QStringLiteral("   (<= %1 ms: %2)")
                                               .arg(r.goal)
                                               .arg(r.program <= r.goal ? QStringLiteral("met")
                                                                        : QStringLiteral("MISSED"));
        std::printf("%-34s %8.2f ms %7.2f ms %11.3f ms %8.1f%s%s\n", qPrintable(r.label), r.program,
                    r.max, r.engine, r.engine > 0 ? r.program / r.engine : 0.0,
                    r.wrong ? "   WRONG RESULT" : "", qPrintable(goal));
    }
    std::printf("peak memory: %ld MB (%ld MB before the window opened)\n", peak, peakBefore);
    return 0;
}
