/*
 * Builds a read-only list window with a title row and close button, a grid bound to the gift
 * dataset through DataSetModel, and a notes box that follows the current gift's OBS column. The
 * query is run once, in the constructor. If it fails, the no-connection message is shown and the
 * grid stays empty. The button and Esc both close the window through close().
 */
#include "ui/redemption/promotionallistwindow.h"

#include "db/dataset.h"
#include "domain/settings/shopsettings.h"
#include "foundation/formats.h"
#include "ui/kit/functionkeys.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/reportpreviewdialog.h"
#include "ui/kit/scaling.h"
#include "ui/redemption/redemptionwindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

PromotionalListWindow::PromotionalListWindow(QSqlDatabase db, const QString &caption,
                                             const QString &sql,
                                             QList<DataSetModel::Column> columns, QWidget *volta,
                                             QWidget *parent)
    : QWidget(parent) {
    setWindowTitle(caption);
    Redemption::maximiseOnClose(this, volta);
    m_gifts = new DataSet(db, QStringLiteral("Brindes"), this);
    auto *lay = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    header->addWidget(Redemption::titleLabel(QStringLiteral("Brindes promocionais"), this), 1);
    btFechar = new QPushButton(QStringLiteral("Esc-Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    header->addWidget(btFechar);
    lay->addLayout(header);
    Grade = new QTableView(this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->horizontalHeader()->setStretchLastSection(true);
    Grade->setStyleSheet(QStringLiteral("QTableView { background: #ffffe1; }"));
    // The model is parented to the grid, so it is deleted with it. The column list is moved in
    // rather than copied.
    auto *model = new DataSetModel(m_gifts, std::move(columns), Grade);
    model->attach(Grade);
    lay->addWidget(Grade, 1);
    memoObs = new QPlainTextEdit(this);
    memoObs->setObjectName(QStringLiteral("memoObs"));
    memoObs->setReadOnly(true);
    memoObs->setAccessibleName(QStringLiteral("Observações"));
    memoObs->setStyleSheet(QStringLiteral("background: black; color: white;"));
    memoObs->setMaximumHeight(120);
    lay->addWidget(memoObs);
    // This is connected before open(), so no current-row change emitted while opening is missed.
    connect(m_gifts, &DataSet::currentChanged, this,
            [this] { memoObs->setPlainText(m_gifts->text(QStringLiteral("OBS"))); });
    connect(btFechar, &QPushButton::clicked, this, &QWidget::close);
    auto *keys = new FunctionKeys(this);
    keys->on(Qt::Key_Escape, [this] { close(); });
    keys->install();
    // A failure is only reported; the rest of the window is still built.
    if (!m_gifts->open(sql))
        RotinasGerais::ErroBox(RotinasGerais::MsgSemConexao, this);
    // This is applied last, once every child widget exists.
    Scaling::apply(this);
}

PromotionalListWindow::~PromotionalListWindow() = default;
