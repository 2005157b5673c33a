/*
 * Declares the column-picking customer export dialog; its public widgets and click handlers are
 * the ones its constructor builds and connects.
 */
#pragma once

#include "domain/exports/exports.h"

#include <QDialog>

class QListWidget;
class QProgressBar;
class QPushButton;

// "Exportação de dados": writes the chosen customer columns to Clientes.csv.
class CustomerExportDialog : public QDialog {
    Q_OBJECT
  public:
    // codUser is recorded with each export.
    explicit CustomerExportDialog(QSqlDatabase db, const QString &codUser = {},
                                  QWidget *parent = nullptr);

    QListWidget *SrcList = nullptr;
    QListWidget *DstList = nullptr;
    QPushButton *IncludeBtn = nullptr;
    QPushButton *IncAllBtn = nullptr;
    QPushButton *ExcludeBtn = nullptr;
    QPushButton *ExAllBtn = nullptr;
    QProgressBar *Barra = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    void IncludeBtnClick();
    void IncAllBtnClick();
    void ExcludeBtnClick();
    void ExAllBtnClick();
    void OKBtnClick();

  private:
    void refresh(QListWidget *from, int select);
    static QList<int> selectedRows(QListWidget *list);

    // Available and chosen columns; the list widgets are rebuilt from it after each move.
    Exports::ColumnLists m_lists;
    QSqlDatabase m_db;
    QString m_codUser;
    // Loaded once in the constructor; each record becomes one line of the file, after the header.
    QVector<QSqlRecord> m_customers;
};
