/*
 * Builds a window with a period's figures and a grid of charts, recomputed off the GUI thread.
 * btAtualizarClick validates the dates, then runs ProgrammePanel::compute in the background into a
 * shared Result. Progress is posted back to the window through queued calls. When the run ends,
 * finish joins and frees the thread, and display copies the result into m_result, updates the
 * figure labels by object name and swaps in new charts. A non-null m_worker marks a run in
 * progress: further refreshes are ignored until finish clears it, and the destructor raises the
 * shared cancel flag and waits. Printing and image saving both work from m_result.
 */
#include "ui/reports/programmepanelwindow.h"

#include "db/background.h"
#include "db/database.h"
#include "foundation/installation.h"
#include "report/reportdefinition.h"
#include "ui/kit/datefield.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/reports/branchchoice.h"
#include "ui/reports/panelcharts.h"
#include "ui/reports/periodfields.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

using namespace RotinasGerais;

namespace {
DateField *dateField(QWidget *w, const char *name, const QDate &d) {
    auto *e = new DateField(w);
    e->setObjectName(QLatin1String(name));
    e->setDate(d);
    return e;
}

void showFigure(QLabel *value, const QString &text) {
    value->setText(text);
    // The caption kept as a property on the value label lets the accessible name carry caption and
    // figure together, so the text is read with its meaning.
    value->setAccessibleName(value->property("caption").toString() + u' ' + text);
}

// Figures side by side in pairs of caption and value, columns pairs to a row.
QGroupBox *figureBox(QWidget *w, const QString &title, const QList<ProgrammePanel::FigureText> &f,
                     int columns) {
    auto *box = new QGroupBox(title, w);
    auto *grid = new QGridLayout(box);
    for (qsizetype i = 0; i < f.size(); ++i) {
        auto *caption = new QLabel(f.at(i).caption, box);
        auto *value = new QLabel(box);
        value->setObjectName(f.at(i).name);
        value->setProperty("caption", f.at(i).caption);
        showFigure(value, f.at(i).text);
        // Reached by Tab, a screen reader says the caption with the figure.
        value->setFocusPolicy(Qt::TabFocus);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(110);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        // Each figure takes two grid columns: with columns 3, figure index 4 lands on row 1,
        // caption in column 2 and value in column 3.
        const int row = int(i / columns), col = int(i % columns) * 2;
        grid->addWidget(caption, row, col);
        grid->addWidget(value, row, col + 1);
    }
    return box;
}
} // namespace

ProgrammePanelWindow::ProgrammePanelWindow(QSqlDatabase db, QWidget *parent)
    : ReportWindow(QStringLiteral("ProgrammePanelWindow"), QStringLiteral("Painel do programa"),
                   parent),
      m_db(db) {
    btAtualizar =
        addButton("btAtualizar", QStringLiteral("&Atualizar"), {}, [this] { btAtualizarClick(); });
    btImprimir =
        addButton("btImprimir", QStringLiteral("&Imprimir"), {}, [this] { btImprimirClick(); });
    btSalvarImagem = addButton("btSalvarImagem", QStringLiteral("&Salvar imagem"), {},
                               [this] { btSalvarImagemClick(); });
    btFechar = addButton("btFechar", QStringLiteral("&Fechar"), QStringLiteral("Fechar Janela"),
                         [this] { close(); });

    const QDate today = QDate::currentDate();
    auto *top = new QHBoxLayout;
    Inicio = dateField(this, "Inicio", ProgrammePanel::defaultStart(today));
    Fim = dateField(this, "Fim", today);
    addLabelled(top, QStringLiteral("Início:"), Inicio);
    addLabelled(top, QStringLiteral("Fim:"), Fim);
    cbLoja = new BranchChoice(db, this);
    addLabelled(top, QStringLiteral("Loja:"), cbLoja);
    Progresso = new QProgressBar(this);
    Progresso->setObjectName(QStringLiteral("Progresso"));
    Progresso->setAccessibleName(QStringLiteral("Progresso"));
    Progresso->setMaximumWidth(240);
    Progresso->setFormat(QStringLiteral("Calculando... %p%"));
    Progresso->hide();
    top->addWidget(Progresso);
    top->addStretch();
    panel()->addLayout(top);
    QWidget::setTabOrder(Inicio, Fim);
    QWidget::setTabOrder(Fim, cbLoja);

    // The texts of an empty Figures give every label its caption and starting text; the programme
    // flag splits them between the period box and the today box.
    const QList<ProgrammePanel::FigureText> figures =
        ProgrammePanel::figureTexts(ProgrammePanel::Figures{});
    QList<ProgrammePanel::FigureText> period, programme;
    for (const ProgrammePanel::FigureText &f : figures)
        (f.programme ? programme : period) << f;
    auto *boxes = new QHBoxLayout;
    // The stretch factors 3 and 2 follow the boxes' column counts, so both boxes keep similar
    // column widths.
    boxes->addWidget(figureBox(this, QStringLiteral(" Período "), period, 3), 3);
    boxes->addWidget(figureBox(this, QStringLiteral(" Programa hoje "), programme, 2), 2);
    panel()->addLayout(boxes);

    auto *charts = new QGridLayout;
    const QStringList names = PanelCharts::names();
    // Charts are made from the still empty m_result so the views exist before any run; display
    // replaces them by index and relies on make returning the same number of charts in the same
    // order.
    const QList<QChart *> made = PanelCharts::make(m_result);
    for (qsizetype i = 0; i < made.size(); ++i) {
        auto *view = new QChartView(made.at(i), this);
        view->setObjectName(names.at(i));
        view->setAccessibleName(made.at(i)->title());
        view->setAccessibleDescription(PanelCharts::describe(made.at(i)));
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(280, 200);
        // Reached by Tab, a chart is read as its title and its values in words.
        view->setFocusPolicy(Qt::TabFocus);
        // Three charts to a row: index 4 goes to row 1, column 1.
        charts->addWidget(view, int(i / 3), int(i % 3));
        graficos << view;
    }
    panel()->addLayout(charts, 1);

    // The default proposes Painel.png at the installation's file location.
    perguntaArquivoImagem = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Salvar imagem"),
                                            Installation::file(QStringLiteral("Painel.png")),
                                            QStringLiteral("Imagem PNG (*.png)"));
    };
    Keys::enterMovesFocus(this);
    Inicio->setFocus();
}

ProgrammePanelWindow::~ProgrammePanelWindow() {
    // The statement running now ends by itself; the ones after it are not started.
    if (m_worker) {
        *m_cancel = true;
        // Waiting before delete is needed because the worker's progress callback captures this and
        // posts to the window; freeing the window under a running thread would leave it pointing
        // at a destroyed object.
        m_worker->wait();
        delete m_worker;
    }
}

QLabel *ProgrammePanelWindow::chartLabel(const QString &name) const {
    return findChild<QLabel *>(name);
}

void ProgrammePanelWindow::showEvent(QShowEvent *e) {
    ReportWindow::showEvent(e);
    // The panel opens on the default period's figures.
    if (!m_shownOnce) {
        m_shownOnce = true;
        btAtualizarClick();
    }
}

void ProgrammePanelWindow::btAtualizarClick() {
    // A second click during a run does nothing; computing() reports the same state.
    if (m_worker)
        return;
    if (!PeriodFields::checked(Inicio, Fim)) {
        emit refreshed(false);
        return;
    }
    const QDate from = Inicio->date(), to = Fim->date();
    // Both dates must be given: a missing start puts focus on Inicio, a missing end with a valid
    // start on Fim.
    if (!from.isValid() || !to.isValid()) {
        MensagemErro(QStringLiteral("Informe as datas de início e de fim do período!"), this);
        (from.isValid() ? Fim : Inicio)->setFocus();
        emit refreshed(false);
        return;
    }
    if (from > to) {
        MensagemErro(QStringLiteral("A data de início é posterior à data de fim!"), this);
        Inicio->setFocus();
        emit refreshed(false);
        return;
    }
    btAtualizar->setEnabled(false);
    Progresso->setValue(0);
    Progresso->show();
    // Each run gets a fresh flag held by shared pointer, so the worker's callbacks keep a live
    // flag even after the window's member is reset or destroyed.
    m_cancel = std::make_shared<std::atomic_bool>(false);
    auto cancel = m_cancel;
    // The worker writes into this shared Result and the completion callback reads it, so the
    // result stays valid across threads without touching m_result during the run.
    auto result = std::make_shared<ProgrammePanel::Result>();
    // The branch code is read here on the GUI thread, since the worker lambda must not touch
    // widgets.
    const QString branch = cbLoja->code();
    m_worker = Db::runInBackground(
        m_db, this,
        [this, cancel, from, to, branch, result](QSqlDatabase db, QString *error) {
            return ProgrammePanel::compute(
                db, from, to, *result, error,
                [this, cancel](int step, int steps) {
                    // The progress callback runs on the worker thread, so the bar updates are
                    // queued onto the window's thread; returning false once cancel is set tells
                    // compute to stop between steps.
                    QMetaObject::invokeMethod(
                        this,
                        [this, step, steps] {
                            Progresso->setMaximum(steps);
                            Progresso->setValue(step);
                        },
                        Qt::QueuedConnection);
                    return !*cancel;
                },
                branch);
        },
        [this, cancel, result](bool ok, const QString &error) {
            // In the shown code only the destructor sets cancel, so a cancelled run's result is
            // dropped instead of reaching a window being destroyed.
            if (!*cancel)
                finish(ok, *result, error);
        });
}

void ProgrammePanelWindow::finish(bool ok, const ProgrammePanel::Result &r, const QString &error) {
    // Joining before delete makes sure the thread has stopped; clearing m_worker lets the next
    // refresh start and makes computing() false.
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
        m_worker = nullptr;
    }
    Progresso->hide();
    btAtualizar->setEnabled(true);
    if (!ok) {
        ErroGeral(error, this);
        emit refreshed(false);
        return;
    }
    display(r);
    emit refreshed(true);
}

void ProgrammePanelWindow::display(const ProgrammePanel::Result &r) {
    // m_result is updated first so printing and image saving use the figures now on screen.
    m_result = r;
    for (const ProgrammePanel::FigureText &f : ProgrammePanel::figureTexts(r.figures))
        if (QLabel *l = chartLabel(f.name))
            showFigure(l, f.text);
    const QList<QChart *> made = PanelCharts::make(r);
    for (qsizetype i = 0; i < made.size(); ++i) {
        // QChartView::setChart releases ownership of the previous chart, so the old one is deleted
        // here after the view holds the new chart.
        QChart *old = graficos.at(i)->chart();
        graficos.at(i)->setChart(made.at(i));
        graficos.at(i)->setAccessibleDescription(PanelCharts::describe(made.at(i)));
        delete old;
    }
}

void ProgrammePanelWindow::btImprimirClick() {
    visualizar(PanelCharts::layout(m_result));
}

void ProgrammePanelWindow::btSalvarImagemClick() {
    const QString path = perguntaArquivoImagem();
    if (!path.isEmpty())
        saveImage(path);
}

bool ProgrammePanelWindow::saveImage(const QString &path) {
    QString file = path;
    // A name without a .png ending in any case gets one: "Painel" becomes "Painel.png", while
    // "X.PNG" stays as it is.
    if (!file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        file += QStringLiteral(".png");
    // The image is drawn from m_result, not grabbed from the views, so it matches the last
    // successful refresh.
    if (PanelCharts::sheet(m_result, QSize(560, 380), 3).save(file, "PNG"))
        return true;
    MensagemErro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(file), this);
    return false;
}
