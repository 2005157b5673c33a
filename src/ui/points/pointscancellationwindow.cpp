/*
 * Builds the "Cancelar Pontos" window and runs the cancellation. The customer list is loaded once,
 * when the window opens. Confirmar first shows a warning whose default answer is Cancel, then
 * zeroes the points of the chosen group through PointsMaintenance::cancelPoints while the progress
 * bar follows the count of customers visited.
 */
#include "ui/points/pointscancellationwindow.h"

#include "ui/kit/busycursor.h"
#include "ui/kit/forms.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/messagepresenter.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

PointsCancellationWindow::PointsCancellationWindow(QSqlDatabase db, QWidget *parent)
    : QWidget(parent), m_db(db) {
    setObjectName(QStringLiteral("FormCancPontos"));
    setWindowTitle(QStringLiteral("Cancelar Pontos"));
    auto *lay = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Cancelar Pontos de:"), this);
    group->setObjectName(QStringLiteral("rgOpcoes"));
    auto *gl = new QVBoxLayout(group);
    rbInativos = new QRadioButton(QStringLiteral("Clientes inativos"), group);
    rbInativos->setObjectName(QStringLiteral("rbInativos"));
    rbAtivos = new QRadioButton(QStringLiteral("Clientes ativos"), group);
    rbAtivos->setObjectName(QStringLiteral("rbAtivos"));
    rbTodos = new QRadioButton(QStringLiteral("Clientes ativos e inativos [Todos]"), group);
    rbTodos->setObjectName(QStringLiteral("rbTodos"));
    // Inactive customers are the group chosen at first.
    rbInativos->setChecked(true);
    gl->addWidget(rbInativos);
    gl->addWidget(rbAtivos);
    gl->addWidget(rbTodos);
    lay->addWidget(group);
    BarraProgresso = new QProgressBar(this);
    BarraProgresso->setObjectName(QStringLiteral("BarraProgresso"));
    BarraProgresso->setAccessibleName(QStringLiteral("Progresso do cancelamento"));
    BarraProgresso->setValue(0);
    lay->addWidget(BarraProgresso);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btConfirmar =
        Forms::button(buttons, QStringLiteral("&Confirmar"), QStringLiteral("btConfirmar"), this);
    btFechar = Forms::button(buttons, QStringLiteral("&Fechar"), QStringLiteral("btFechar"), this);
    lay->addLayout(buttons);
    lay->addStretch();
    connect(btConfirmar, &QPushButton::clicked, this, &PointsCancellationWindow::btConfirmarClick);
    connect(btFechar, &QPushButton::clicked, this, &QWidget::close);
    Keys::escapeCloses(this);

    QString error;
    // A failed load shows the no-connection message, but the window stays open with whatever
    // m_customers holds.
    if (!m_customers.load(m_db, &error))
        RotinasGerais::ErroBox(RotinasGerais::MsgSemConexao, this);
}

void PointsCancellationWindow::btConfirmarClick() {
    // The range is the count of all loaded codes, whatever group is chosen. With zero codes the
    // range is 0 to 0, and QProgressBar then shows a busy indicator.
    BarraProgresso->setRange(0, int(m_customers.codes.size()));
    BarraProgresso->setValue(0);
    MessageBoxRequest r;
    r.caption = QStringLiteral("ATENÇÃO!");
    r.text = QStringLiteral("Esta operação irá ZERAR os pontos dos clientes!");
    r.icon = MessageBoxRequest::Warning;
    r.buttons = MessageBoxRequest::OkCancel;
    // Cancel is the default answer, so a stray Enter does not zero anyone's points.
    r.defaultButton = MessageBoxRequest::AnswerCancel;
    r.owner = this;
    if (MessagePresenter::current().show(r) != MessageBoxRequest::AnswerOk)
        return;
    // When neither of the first two is checked, rbTodos is the one checked, so the group is All.
    const PointsMaintenance::Group group =
        rbInativos->isChecked() ? PointsMaintenance::Group::Inactive
        : rbAtivos->isChecked() ? PointsMaintenance::Group::Active
                                : PointsMaintenance::Group::All;
    QString error;
    BusyCursor busy;
    const bool ok = PointsMaintenance::cancelPoints(
        m_db, m_customers, group,
        [this](int visited) {
            BarraProgresso->setValue(visited);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        &error);
    // The normal cursor comes back before any error box is shown.
    busy.release();
    if (!ok)
        RotinasGerais::ErroGeral(error, this);
}
