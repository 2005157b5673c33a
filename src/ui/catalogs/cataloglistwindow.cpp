/*
 * Base window for the catalogue lists: a toolbar over a read-only grid of the DataSet that the
 * subclass passes in. The arrows move the list's cursor. Incluir and Alterar put the list into
 * insert or edit mode and then run the subclass's dialog. Excluir deletes after a confirmation and
 * refreshes the list. Procurar runs the subclass's search box, and Imprimir hands the subclass's
 * report and the list to printAction. Modal dialogs go through runModal so tests can drive them.
 * Closing the window closes the list, and colourInactiveRows marks the rows flagged inactive.
 */
#include "ui/catalogs/cataloglistwindow.h"

#include "domain/catalogs/catalogrules.h"
#include "ui/kit/datasetmodel.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace RotinasGerais;

CatalogListWindow::CatalogListWindow(DataSet *list, const QString &gridName, bool printKey,
                                     QWidget *parent)
    : QWidget(parent), m_list(list), m_printKey(printKey) {
    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Each button is created into the member pointer passed by reference, given an object name so
    // it can be looked up, and added to the toolbar in call order.
    auto tool = [&](QToolButton *&b, const char *name, const QString &caption, const QString &tip,
                    QStyle::StandardPixmap icon) {
        b = new QToolButton(ToolBar1);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(tip);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        ToolBar1->addWidget(b);
    };
    tool(ToolButton1, "ToolButton1", QStringLiteral("Primeiro"),
         QStringLiteral("Primeiro registro"), QStyle::SP_MediaSkipBackward);
    tool(ToolButton2, "ToolButton2", QStringLiteral("Anterior"),
         QStringLiteral("Registro anterior"), QStyle::SP_MediaSeekBackward);
    tool(ToolButton3, "ToolButton3", QStringLiteral("Próximo"), QStringLiteral("Próximo registro"),
         QStyle::SP_MediaSeekForward);
    tool(ToolButton4, "ToolButton4", QStringLiteral("Último"), QStringLiteral("Último registro"),
         QStyle::SP_MediaSkipForward);
    ToolBar1->addSeparator();
    tool(btIncluir, "btIncluir", QStringLiteral("Incluir"), QStringLiteral("Incluir"),
         QStyle::SP_FileIcon);
    tool(btExcluir, "btExcluir", QStringLiteral("Excluir"), QStringLiteral("Excluir"),
         QStyle::SP_TrashIcon);
    tool(btAlterar, "btAlterar", QStringLiteral("Alterar"), QStringLiteral("Alterar"),
         QStyle::SP_FileDialogDetailedView);
    tool(btProcurar, "btProcurar", QStringLiteral("Procurar"), QStringLiteral("Procurar"),
         QStyle::SP_FileDialogContentsView);
    tool(btImprimir, "btImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir"),
         QStyle::SP_DialogSaveButton);
    ToolBar1->addSeparator();
    tool(btFechar, "btFechar", QStringLiteral("Fechar"), QStringLiteral("Fechar Janela"),
         QStyle::SP_DialogCloseButton);
    top->addWidget(ToolBar1);

    m_grid = new QTableView(this);
    m_grid->setObjectName(gridName);
    // The grid is never edited in place; changes go through the dialogs.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    top->addWidget(m_grid, 1);
    // The window starts in its list: the arrows move through it at once.
    m_grid->setFocus();

    connect(ToolButton1, &QToolButton::clicked, this, [this] { m_list->first(); });
    connect(ToolButton2, &QToolButton::clicked, this, [this] { m_list->prior(); });
    connect(ToolButton3, &QToolButton::clicked, this, [this] { m_list->next(); });
    connect(ToolButton4, &QToolButton::clicked, this, [this] { m_list->last(); });
    connect(btIncluir, &QToolButton::clicked, this, &CatalogListWindow::btIncluirClick);
    connect(btExcluir, &QToolButton::clicked, this, &CatalogListWindow::btExcluirClick);
    connect(btAlterar, &QToolButton::clicked, this, &CatalogListWindow::btAlterarClick);
    connect(btProcurar, &QToolButton::clicked, this, &CatalogListWindow::btProcurarClick);
    connect(btImprimir, &QToolButton::clicked, this, &CatalogListWindow::btImprimirClick);
    connect(btFechar, &QToolButton::clicked, this, &CatalogListWindow::btFecharClick);
    Keys::enterMovesFocus(this);
}

CatalogListWindow::~CatalogListWindow() = default;

void CatalogListWindow::openLists(const std::function<bool()> &open) {
    if (!open()) {
        MensagemErro(MsgSemConexao, this);
        return;
    }
}

void CatalogListWindow::setGridColumns(DataSetModel *model) {
    model->attach(m_grid);
}

void CatalogListWindow::runDialog() {
    // A fresh dialog is made on every run and deleted after it closes, whether it was accepted or
    // rejected.
    QDialog *d = makeDialog();
    runModal(d);
    delete d;
    // The dialog ends the insert or edit; never leave one behind.
    if (m_list->isEditing())
        m_list->cancel();
}

void CatalogListWindow::btIncluirClick() {
    // When append fails, the list's own error is shown and no dialog opens.
    if (!m_list->append()) {
        ErroRegistro(CaptionIncluir, m_list->lastError(), this);
        return;
    }
    runDialog();
}

void CatalogListWindow::btAlterarClick() {
    if (!m_list->edit()) {
        ErroRegistro(CaptionAlterar, m_list->lastError(), this);
        return;
    }
    runDialog();
}

void CatalogListWindow::btExcluirClick() {
    // Nothing is removed unless the user confirms.
    if (!ConfirmaExclusao(this))
        return;
    if (!m_list->remove()) {
        ErroRegistro(CaptionExcluir, m_list->lastError(), this);
        return;
    }
    // The refresh makes the grid drop the deleted row.
    m_list->refresh();
}

void CatalogListWindow::btProcurarClick() {
    QDialog *d = makeSearchBox([this](const QString &text) {
        // The search does nothing while the list is not open, e.g. after openLists failed.
        if (m_list->isOpen())
            CatalogRules::searchByPrefix(*m_list, text);
    });
    runModal(d);
    delete d;
}

void CatalogListWindow::btImprimirClick() {
    printAction(report(), *m_list, this);
}

void CatalogListWindow::btFecharClick() {
    close();
}

void CatalogListWindow::keyPressEvent(QKeyEvent *e) {
    // Esc and F11 act like their buttons only while those buttons are enabled, and they are
    // consumed either way rather than passed on.
    if (e->key() == Qt::Key_Escape) {
        if (btFechar->isEnabled())
            btFecharClick();
        return;
    }
    // F11 prints only in windows built with printKey.
    if (m_printKey && e->key() == Qt::Key_F11) {
        if (btImprimir->isEnabled())
            btImprimirClick();
        return;
    }
    QWidget::keyPressEvent(e);
}

void CatalogListWindow::closeEvent(QCloseEvent *e) {
    // The list is closed before the widget handles its own close.
    m_list->close();
    QWidget::closeEvent(e);
}

void CatalogListWindow::changeEvent(QEvent *e) {
    // The window returns to maximised whenever it is activated.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        if (QWidget *sub = parentWidget(); sub && !sub->isMaximized() && sub->isVisible())
            sub->showMaximized();
    QWidget::changeEvent(e);
}

namespace {
// The focused cell of an inactive row: white on navy.
class InactiveFocusDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        // Only cells that carry a background colour, such as the inactive rows coloured by
        // colourInactiveRows, are changed. The focused cell is marked selected so that the navy
        // highlight colours apply to it.
        if ((o->state & QStyle::State_HasFocus) && i.data(Qt::BackgroundRole).isValid()) {
            o->state |= QStyle::State_Selected;
            o->palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
            o->palette.setColor(QPalette::HighlightedText, Qt::white);
        }
    }
};
} // namespace

void colourInactiveRows(DataSetModel *model, QTableView *view) {
    // The colours are chosen per record: INATIVO equal to "T" gives maroon text on pale yellow
    // with the label inativo, and any other record keeps the default colours.
    model->setRowColors([](const QSqlRecord &r) -> DataSetModel::RowColors {
        if (r.value(QStringLiteral("INATIVO")).toString() == QStringLiteral("T"))
            return {QColor(128, 0, 0), QColor(0xFF, 0xFF, 0xE1), QStringLiteral("inativo")};
        return {};
    });
    // The delegate is parented to the view, so it is deleted together with it.
    view->setItemDelegate(new InactiveFocusDelegate(view));
}
