#pragma once

#include "ui/kit/datasetmodel.h"

#include <QSqlDatabase>
#include <QWidget>

class DataSet;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// A list of every active gift of one kind with the selected gift's notes below.
class PromotionalListWindow : public QWidget {
    Q_OBJECT
  public:
    ~PromotionalListWindow() override;
    QPushButton *btFechar = nullptr;
    QTableView *Grade = nullptr;
    QPlainTextEdit *memoObs = nullptr;
    DataSet *gifts() const { return m_gifts; }

  protected:
    PromotionalListWindow(QSqlDatabase db, const QString &caption, const QString &sql,
                          QList<DataSetModel::Column> columns, QWidget *volta, QWidget *parent);

  private:
    DataSet *m_gifts;
};
