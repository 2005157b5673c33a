/*
 * Builds a dialog that calculates a customer ranking by average ticket or by points and shows it
 * in one of two paged grids. Each type has its own Workspace, whose connection holds the
 * calculated rows, and its own PagedGridModel that reads them; the radio buttons only switch which
 * grid is visible. btCalcularClick runs the chosen workspace's calculate, with progress callbacks
 * that repaint the status box and a loader that opens the grid on the workspace's connection.
 * Printing goes through RankingPrintDialog, which calls back printAction to lay out a list or
 * labels from that same connection.
 */
#include "ui/reports/rankingdialog.h"
#include "ui/kit/forms.h"
#include "ui/kit/reportpreviewdialog.h"

#include "foundation/formats.h"
#include "ui/kit/busycursor.h"
#include "ui/kit/datefield.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/pagedgridmodel.h"
#include "ui/reports/rankingprintdialog.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using Ranking::Tipo;

namespace {
// A null value shows as an empty cell instead of a zero amount.
QString money(const QVariant &v) {
    return v.isNull() ? QString()
                      : Formats::formatFloat(v.toDouble(), QStringLiteral("###,##0.00"));
}
QString points(const QVariant &v) {
    return v.isNull() ? QString()
                      : Formats::formatFloat(v.toDouble(), QStringLiteral("##,###,##0.00"));
}
} // namespace

RankingDialog::RankingDialog(QSqlDatabase db, QWidget *parent)
    : QDialog(parent), m_db(db), m_workspaceTM(db), m_workspacePontos(db) {
    setObjectName(QStringLiteral("FormRanking"));
    setWindowTitle(QStringLiteral("Ranking de Clientes"));
    visualizar = Report::previewIn(this);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;

    auto *periodo = new QGroupBox(QStringLiteral(" Período de apuração "), this);
    auto *fp = new QFormLayout(periodo);
    Inicio = new DateField(periodo);
    Inicio->setObjectName(QStringLiteral("Inicio"));
    Fim = new DateField(periodo);
    Fim->setObjectName(QStringLiteral("Fim"));
    // Each caption serves both as the label, with the field as its buddy, and as the field's
    // accessible name.
    for (auto [edit, caption] :
         {std::pair{Inicio, QStringLiteral("Início:")}, std::pair{Fim, QStringLiteral("Fim:")}}) {
        auto *l = new QLabel(caption, periodo);
        l->setBuddy(edit);
        edit->setAccessibleName(caption);
        fp->addRow(l, edit);
    }
    fp->addRow(new QLabel(
        QStringLiteral("Para apurar toda a base de dados, \ndeixe as datas em branco!"), periodo));
    top->addWidget(periodo);

    rgTipo = new QGroupBox(QStringLiteral(" Tipo de cálculo "), this);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    auto *lt = new QVBoxLayout(rgTipo);
    rbTM = new QRadioButton(QStringLiteral("Por ticket médio (TM)"), rgTipo);
    rbTM->setObjectName(QStringLiteral("rbTM"));
    rbPontos = new QRadioButton(QStringLiteral("Por pontuação"), rgTipo);
    rbPontos->setObjectName(QStringLiteral("rbPontos"));
    rbTM->setChecked(true);
    lt->addWidget(rbTM);
    lt->addWidget(rbPontos);
    top->addWidget(rgTipo);

    auto *buttons = new QVBoxLayout;
    btCalcular = Forms::button(buttons, QStringLiteral("&Calcular"), QStringLiteral("btCalcular"),
                               this, true);
    btImprimir = Forms::button(buttons, QStringLiteral("&Imprimir"), QStringLiteral("btImprimir"),
                               this, true);
    btFechar =
        Forms::button(buttons, QStringLiteral("&Fechar"), QStringLiteral("btFechar"), this, true);
    buttons->addStretch();
    top->addLayout(buttons);
    lay->addLayout(top);

    gbStatus = new QGroupBox(QStringLiteral(" Andamento do cálculo do ranking "), this);
    gbStatus->setObjectName(QStringLiteral("gbStatus"));
    auto *ls = new QVBoxLayout(gbStatus);
    BarraProgresso = new QProgressBar(gbStatus);
    BarraProgresso->setObjectName(QStringLiteral("BarraProgresso"));
    BarraProgresso->setValue(0);
    ls->addWidget(BarraProgresso);
    lay->addWidget(gbStatus);

    // Builds one ranking grid with columns for position, customer and the type's value field with
    // its formatter; both grids go into the layout and tipoChanged later hides one of them.
    const auto grid = [this, lay](QTableView *&view, const char *name, PagedGridModel *&model,
                                  const QString &valueTitle, const QString &valueField,
                                  QString (*fmt)(const QVariant &)) {
        view = new QTableView(this);
        view->setObjectName(QLatin1String(name));
        view->setAccessibleName(QStringLiteral("Ranking por ") + valueTitle);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->verticalHeader()->hide();
        model = new PagedGridModel(
            {{QStringLiteral("POSICAO"), QStringLiteral("Posição"), {}, Qt::AlignCenter, 60},
             {QStringLiteral("CLIENTE"),
              QStringLiteral("Cliente"),
              {},
              Qt::AlignLeft | Qt::AlignVCenter,
              320},
             {valueField, valueTitle, fmt, Qt::AlignRight | Qt::AlignVCenter, 110}},
            view);
        // The view is parent of its model, but the destructor deletes the models explicitly before
        // the workspaces close.
        model->attach(view);
        // Errors while the model reads its pages are shown to the user instead of leaving an empty
        // grid.
        connect(model, &PagedGridModel::failed, this,
                [this](const QString &message) { RotinasGerais::ErroGeral(message, this); });
        // The name takes what is left, so position and value are always in sight.
        view->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lay->addWidget(view, 1);
    };
    grid(GradeTM, "GradeTM", m_modelTM, QStringLiteral("Ticket Médio"), QStringLiteral("TM"),
         &money);
    grid(GradePontos, "GradePontos", m_modelPontos, QStringLiteral("Pontos"),
         QStringLiteral("PONTOS"), &points);

    connect(rbTM, &QRadioButton::toggled, this, &RankingDialog::tipoChanged);
    connect(btCalcular, &QPushButton::clicked, this, &RankingDialog::btCalcularClick);
    connect(btImprimir, &QPushButton::clicked, this, &RankingDialog::btImprimirClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    Keys::enterMovesFocus(this);
    setTabOrder(Inicio, Fim);
    setTabOrder(Fim, rbTM);
    setTabOrder(rbTM, rbPontos);
    setTabOrder(rbPontos, btCalcular);
    setTabOrder(btCalcular, btImprimir);
    setTabOrder(btImprimir, btFechar);
    // Called once here so that only the TM grid shows at start, matching rbTM being checked.
    tipoChanged();
    Inicio->setFocus();
    resize(640, 520);
}

RankingDialog::~RankingDialog() {
    // The grids read from the workspaces' connections, which close with the members:
    // the grids go first.
    delete m_modelTM;
    delete m_modelPontos;
}

Tipo RankingDialog::tipo() const {
    return rbPontos->isChecked() ? Tipo::Pontos : Tipo::TicketMedio;
}

bool RankingDialog::isCalculated(Tipo t) const {
    // A model is open only after loadGrid succeeded for that type, which is what counts as
    // calculated.
    return (t == Tipo::TicketMedio ? m_modelTM : m_modelPontos)->isOpen();
}

void RankingDialog::tipoChanged() {
    // Exactly one grid is visible at a time, chosen by the checked radio button.
    GradeTM->setVisible(tipo() == Tipo::TicketMedio);
    GradePontos->setVisible(tipo() == Tipo::Pontos);
}

void RankingDialog::btCalcularClick() {
    // Each date is checked on its own; no start-after-end test is made here.
    if (!Inicio->check() || !Fim->check())
        return;
    const Tipo t = tipo();
    Ranking::Progress progress;
    progress.begin = [this](const QString &caption, int items) {
        gbStatus->setTitle(caption);
        // std::max keeps the range at least 0..1: zero items would give a 0..0 range, which
        // QProgressBar shows as a busy bar.
        BarraProgresso->setRange(0, std::max(items, 1));
        BarraProgresso->setValue(0);
        // The calculation runs in this call, so events are processed to repaint the status while
        // user input is held back.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    progress.advance = [this](int done) {
        Q_UNUSED(done);
        // The bar jumps to its maximum on each advance whatever done says, so it shows steps
        // finished, not a fraction.
        BarraProgresso->setValue(BarraProgresso->maximum());
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    BusyCursor busy;
    QString error;
    // The loader receives the connection holding the calculated rows and opens the grid of the
    // same type on it; its failure text comes back in error.
    const bool ok = workspace(t).calculate(
        t, Inicio->date(), Fim->date(), progress,
        [&](QSqlDatabase db, QString *err) {
            gbStatus->setTitle(Ranking::Calculado);
            return loadGrid(t, db, err);
        },
        &error);
    // The busy cursor is released before any error box so it does not stay over the message.
    busy.release();
    if (!ok)
        RotinasGerais::ErroGeral(error, this);
}

Ranking::Workspace &RankingDialog::workspace(Tipo t) {
    return t == Tipo::TicketMedio ? m_workspaceTM : m_workspacePontos;
}

// Const counterpart of workspace(), used by printAction to read the type's calculated rows.
QSqlDatabase RankingDialog::rankingDatabase(Tipo t) const {
    return (t == Tipo::TicketMedio ? m_workspaceTM : m_workspacePontos).db();
}

bool RankingDialog::loadGrid(Tipo t, QSqlDatabase db, QString *error) {
    // The grid needs only its columns; the reports read the table themselves.
    return (t == Tipo::TicketMedio ? m_modelTM : m_modelPontos)
        ->open(Ranking::gridPages(db, t), error);
}

void RankingDialog::btImprimirClick() {
    // exec blocks until the print dialog closes; printAction is called from inside it, possibly
    // several times.
    RankingPrintDialog dlg(this);
    dlg.exec();
    // The dialog's filter ends with it; the grids go back to their first row.
    for (QTableView *view : {GradeTM, GradePontos})
        if (view->model()->rowCount() > 0)
            view->setCurrentIndex(view->model()->index(0, 0));
}

void RankingDialog::printAction(bool etiquetas, int n) {
    const Tipo t = tipo();
    // The source is built in every case but opened only for a calculated type, so an uncalculated
    // type reaches the layout with a source never opened.
    Report::QuerySource rows(rankingDatabase(t), Ranking::selectRanking(t, n));
    BusyCursor busy;
    if (isCalculated(t)) {
        QString error;
        if (!rows.open(&error)) {
            // The cursor is released before the error box, as in btCalcularClick.
            busy.release();
            RotinasGerais::ErroGeral(error, this);
            return;
        }
    }
    const QString periodo = Ranking::periodText(Inicio->date(), Fim->date());
    // Labels take only the rows; the list also takes the period text, so its heading shows the
    // dates used.
    const Report::Layout layout =
        etiquetas ? (t == Tipo::TicketMedio ? RankingByTicketLabels::layout(rows)
                                            : RankingByPointsLabels::layout(rows))
                  : Report::layOut(t == Tipo::TicketMedio
                                       ? RankingByTicketList::reportDefinition(periodo)
                                       : RankingByPointsList::reportDefinition(periodo),
                                   rows);
    busy.release();
    visualizar(layout);
}
