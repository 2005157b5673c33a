#pragma once

#include "db/dataset.h"
#include "domain/catalogs/catalogreports.h"
#include "ui/catalogs/catalogprint.h"
#include "ui/catalogs/catalogsearchdialog.h"

#include <QDialog>
#include <QWidget>
#include <functional>
#include <optional>

class DataSetModel;
class QLineEdit;
class QTableView;
class QToolBar;
class QToolButton;

// The list windows of gifts and products: toolbar, grid and the record operations
// that both share; the dialogs and the search box are the member's own.
class CatalogListWindow : public QWidget {
    Q_OBJECT
  public:
    ~CatalogListWindow() override;

    DataSet &list() { return *m_list; }
    // What "Imprimir" does with the list (the preview; tests keep it).
    CatalogPrint::PrintAction printAction = CatalogPrint::preview;

    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr;
    QToolButton *ToolButton2 = nullptr;
    QToolButton *ToolButton3 = nullptr;
    QToolButton *ToolButton4 = nullptr;
    QToolButton *btIncluir = nullptr;
    QToolButton *btExcluir = nullptr;
    QToolButton *btAlterar = nullptr;
    QToolButton *btProcurar = nullptr;
    QToolButton *btImprimir = nullptr;
    QToolButton *btFechar = nullptr;

    void btIncluirClick();
    void btAlterarClick();
    void btExcluirClick();
    void btProcurarClick();
    void btImprimirClick();
    void btFecharClick();

    // Runs a modal dialog or search box; tests replace it to drive the dialog.
    std::function<void(QDialog *)> runModal = [](QDialog *d) { d->exec(); };

  protected:
    CatalogListWindow(DataSet *list, const QString &gridName, bool printKey, QWidget *parent);
    // Opens the queries; shows the connection error and leaves the grid empty on failure.
    void openLists(const std::function<bool()> &open);
    void setGridColumns(DataSetModel *model);

    virtual QDialog *makeDialog() = 0;
    virtual QDialog *makeSearchBox(const std::function<void(const QString &)> &search) = 0;
    virtual CatalogReports::ListReport report() const = 0;

    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;

    QTableView *m_grid = nullptr;

  private:
    void runDialog();

    DataSet *m_list;
    bool m_printKey;
};

// Rows whose INATIVO is "T": maroon text on the pale-yellow tooltip background, the
// focused cell white on navy.
void colourInactiveRows(DataSetModel *model, QTableView *view);
