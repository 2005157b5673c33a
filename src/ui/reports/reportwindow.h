#pragma once

#include "report/listreport.h"
#include "ui/kit/datasetmodel.h"
#include "ui/kit/pagedgridmodel.h"

#include <QWidget>
#include <functional>

class QAction;
class QHBoxLayout;
class QTableView;
class QToolBar;
class QVBoxLayout;

// The frame shared by the report child windows: a toolbar of captioned buttons, a top
// panel, a read-only grid; the menu opens it with the main toolbar hidden, and Esc
// closes it.
class ReportWindow : public QWidget {
    Q_OBJECT
  public:
    ReportWindow(const QString &objectName, const QString &caption, QWidget *parent = nullptr);

    // What the window does with a prepared report (the preview; tests keep it).
    Report::Visualizar visualizar;

  protected:
    // A toolbar button; the letter after '&' in text is its Alt key, named in the tooltip.
    QAction *addButton(const char *name, const QString &text, const QString &hint,
                       std::function<void()> fn);
    // The panel under the toolbar where the window puts its fields.
    QVBoxLayout *panel() const { return m_panel; }
    QTableView *addGrid(const char *name, DataSet *data, const QList<DataSetModel::Column> &cols);
    // A grid over a selection read page by page; the grid takes the model.
    QTableView *addGrid(const char *name, PagedGridModel *model);
    void keyPressEvent(QKeyEvent *e) override;

    QToolBar *m_tools = nullptr;

  private:
    QTableView *newGrid(const char *name);

    QVBoxLayout *m_layout = nullptr;
    QVBoxLayout *m_panel = nullptr;
};

// Grid column helpers.
DataSetModel::Column gridColumn(const QString &field, const QString &title, int width,
                                Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
                                const QString &format = {});

// Puts a caption and its field on a row; the caption is the field's buddy and name.
void addLabelled(QHBoxLayout *row, const QString &caption, QWidget *field);
