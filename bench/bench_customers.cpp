// Customer search on a large list: time to open "Procurar clientes" with its grid,
// time of each kind of search and the peak memory of the process.
// Usage: bench_customers [COUNT]  (default 100000; runs on the offscreen platform)
#include "db/dataset.h"
#include "generator.h"
#include "ui/customers/customersearchwindow.h"
#include "ui/kit/messagepresenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {
class SilentPresenter : public MessagePresenter {
  public:
    MessageBoxRequest::Answer show(const MessageBoxRequest &) override {
        return MessageBoxRequest::AnswerOk;
    }
};

double ms(const QElapsedTimer &t) {
    return double(t.nsecsElapsed()) / 1e6;
}

long peakMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// Runs one search several times on different customers; the first run of a kind
// pays for ordering the list by its column, the others find it ordered.
void measure(const char *label, CustomerSearchWindow &w, QLineEdit *field, int count,
             const std::function<QString(int)> &text, const std::function<bool(int)> &check) {
    QVector<double> times;
    int wrong = 0;
    for (int k = 0; k < 7; ++k) {
        const int i = int((qint64(k) * 104729 + 17) % count);
        w.btNovaProcuraClick();
        QElapsedTimer t;
        t.start();
        field->setText(text(i));
        w.procura(field);
        QCoreApplication::processEvents();
        times << ms(t);
        if (!check(i))
            ++wrong;
    }
    const double first = times.first();
    std::sort(times.begin() + 1, times.end());
    std::printf("%-34s first %8.2f ms   median of next 6 %7.2f ms   max %7.2f ms%s\n", label, first,
                times.at(3), times.last(), wrong ? "   WRONG RESULT" : "");
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    QString error;
    if (!BenchGenerator::makeInstallation(dir.path(), &error)) {
        std::fprintf(stderr, "installation: %s\n", qPrintable(error));
        return 1;
    }
    QElapsedTimer gen;
    gen.start();
    if (!BenchGenerator::fillCustomers(BenchGenerator::connection().database(), count, &error)) {
        std::fprintf(stderr, "generator: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("generated %d customers in %.1f s; peak memory before opening: %ld MB\n", count,
                ms(gen) / 1000.0, peakMb());
    SilentPresenter presenter;
    MessagePresenter::install(&presenter);

    QElapsedTimer t;
    t.start();
    {
        DataSet only(BenchGenerator::connection().database(), QStringLiteral("Clientes"));
        only.open(QStringLiteral("Select * from Clientes"));
        std::printf("%-34s %8.2f ms\n", "  of which: load the list", ms(t));
    }
    t.restart();
    auto *w = new CustomerSearchWindow(BenchGenerator::connection().database());
    w->resize(1024, 700);
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        std::fprintf(stderr, "window not exposed\n");
    QCoreApplication::processEvents();
    std::printf("%-34s %8.2f ms (%d rows)\n", "open window and show grid", ms(t),
                w->Clientes->count());

    // The window prepares the search orders one per idle moment after it shows, long
    // before a user has typed the first letters.
    t.restart();
    for (int i = 0; i < 30; ++i)
        QCoreApplication::processEvents();
    std::printf("%-34s %8.2f ms (in the background, while the user is idle)\n",
                "search orders prepared", ms(t));
    std::printf("peak memory after opening: %ld MB\n", peakMb());

    DataSet *d = w->Clientes;
    auto code = [d](int i) { return d->value("CODCLIENTE").toInt() == i + 1; };
    measure(
        "card (Nº Cartão)", *w, w->edProcCod, count, [](int i) { return QString::number(i + 1); },
        code);
    measure(
        "additional card", *w, w->edProcCartao, count,
        [](int i) { return BenchGenerator::customer(i - i % 3).card; },
        [d](int i) { return d->value("CODCLIENTE").toInt() == i - i % 3 + 1; });
    measure(
        "CPF", *w, w->edCPF, count, [](int i) { return BenchGenerator::customer(i).cpf; }, code);
    measure(
        "telephone (mobile, third try)", *w, w->edProcTel, count,
        [](int i) { return BenchGenerator::customer(i | 1).telCel; },
        [d](int i) { return d->value("CODCLIENTE").toInt() == (i | 1) + 1; });
    measure(
        "name keystroke", *w, w->edProcNome, count,
        [](int i) { return BenchGenerator::customer(i).name.left(6); },
        [d](int i) {
            return d->text("CLIENTE").startsWith(BenchGenerator::customer(i).name.left(6));
        });
    measure(
        "street keystroke", *w, w->edProcEnd, count,
        [](int i) { return BenchGenerator::customer(i).street.left(10); },
        [d](int i) {
            return d->text("ENDERECO").startsWith(BenchGenerator::customer(i).street.left(10));
        });
    std::printf("peak memory: %ld MB\n", peakMb());
    delete w;
    MessagePresenter::install(nullptr);
    return 0;
}
