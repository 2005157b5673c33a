/*
 * Implements the frame shared by the report windows. The outer layout holds the toolbar, then the
 * panel layout for a window's fields, and then any grid added later, which takes the spare height.
 * Buttons and grids get object names so each can be found by name. The free helpers build
 * formatted grid columns and captioned fields for the panels.
 */
#include "ui/reports/reportwindow.h"
#include "ui/kit/keys.h"
#include "ui/kit/reportpreviewdialog.h"

#include "report/reportdefinition.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

ReportWindow::ReportWindow(const QString &objectName, const QString &caption, QWidget *parent)
    : QWidget(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    // The preview is the default target; subclasses call visualizar with their finished layout.
    visualizar = Report::previewIn(this);
    m_layout = new QVBoxLayout(this);
    m_tools = new QToolBar(this);
    m_tools->setObjectName(QStringLiteral("ToolBar"));
    m_tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_layout->addWidget(m_tools);
    // The panel is inserted before any grid, so fields always sit between the toolbar and the
    // grids.
    m_panel = new QVBoxLayout;
    m_layout->addLayout(m_panel);
}

QAction *ReportWindow::addButton(const char *name, const QString &text, const QString &hint,
                                 std::function<void()> fn) {
    QAction *a = m_tools->addAction(text);
    a->setObjectName(QLatin1String(name));
    // With no hint given, the tooltip falls back to the button's own text.
    a->setToolTip(hint.isEmpty() ? a->iconText() : hint);
    Keys::mnemonicKey(a, this);
    // With this as context, the connection is dropped when the window is destroyed.
    connect(a, &QAction::triggered, this, std::move(fn));
    return a;
}

QTableView *ReportWindow::newGrid(const char *name) {
    auto *view = new QTableView(this);
    view->setObjectName(QLatin1String(name));
    // The grid is named after the window title, which the constructor has already set.
    view->setAccessibleName(windowTitle());
    view->verticalHeader()->hide();
    // Stretch 1 makes the grid take the height the toolbar and panel leave free.
    m_layout->addWidget(view, 1);
    return view;
}

QTableView *ReportWindow::addGrid(const char *name, DataSet *data,
                                  const QList<DataSetModel::Column> &cols) {
    QTableView *view = newGrid(name);
    // The model is parented to the view and dies with it; the DataSet is only pointed to, and its
    // owner must keep it alive.
    auto *model = new DataSetModel(data, cols, view);
    model->attach(view);
    return view;
}

QTableView *ReportWindow::addGrid(const char *name, PagedGridModel *model) {
    QTableView *view = newGrid(name);
    // Reparenting hands the model to the grid, even if the caller created it with another parent.
    model->setParent(view);
    model->attach(view);
    return view;
}

void ReportWindow::keyPressEvent(QKeyEvent *e) {
    // Esc closes the window; every other key goes to QWidget as usual.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

DataSetModel::Column gridColumn(const QString &field, const QString &title, int width,
                                Qt::Alignment align, const QString &format) {
    DataSetModel::Column c;
    c.field = field;
    c.title = title;
    c.width = width;
    c.alignment = align;
    // The format is captured by value, and each cell is rendered through Report::displayText; an
    // empty format is passed on as is.
    c.format = [format](const QVariant &v) { return Report::displayText(v, format); };
    return c;
}

void addLabelled(QHBoxLayout *row, const QString &caption, QWidget *field) {
    // The label is parented to the field's parent, and setBuddy moves focus to the field when the
    // label's mnemonic is used.
    auto *l = new QLabel(caption, field->parentWidget());
    l->setBuddy(field);
    field->setAccessibleName(caption);
    row->addWidget(l);
    row->addWidget(field);
}
