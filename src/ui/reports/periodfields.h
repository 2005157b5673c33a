#pragma once

#include "report/listreport.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace Report {
class QuerySource;
}
class BranchChoice;
class DataSet;
class PagedGridModel;
class DateField;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

// The parts the period report dialogs share.
namespace PeriodFields {
// The period group a dialog starts with.
QGroupBox *periodGroup(QWidget *w, const QString &caption, DateField *&inicio, DateField *&fim);
QHBoxLayout *buttonRow(QWidget *w, QPushButton *&first, const char *firstName,
                       const QString &firstCaption, QPushButton *&second, const char *secondName,
                       const QString &secondCaption);
QList<QVariant> period(DateField *inicio, DateField *fim);
// Reads the list's rows with the wait cursor and shows the report laid out from them;
// "Não há nada a listar!" when there are none. before, when given, runs on the rows read
// and may stop the showing (false, after saying why).
void printList(QWidget *w, Report::QuerySource &rows,
               const std::function<Report::Definition()> &definition,
               const Report::Visualizar &show, const std::function<bool()> &before = {});
// The period fields every sales window starts with, on one row, then the "Loja" choice.
QHBoxLayout *periodRow(QWidget *w, QSqlDatabase db, DateField *&inicio, DateField *&fim,
                       BranchChoice *&loja);
// What a sales window selected last: the period and the branch (empty: every branch).
struct SalesSelection {
    QVariantList periodo;
    QString branch;
};
// Both fields empty or holding real dates; otherwise the message is shown on the first
// bad one, which gets the cursor back.
bool checked(DateField *inicio, DateField *fim);
// Opens the selection of the period; false after showing the error.
bool select(QWidget *w, DataSet &sel, DateField *inicio, DateField *fim, const QString &sql);
// Opens the purchases of the period and branch in a grid read page by page, with the wait
// cursor; selection gets them as selected. False after showing the error.
bool selectPages(QWidget *w, PagedGridModel &grid, QSqlDatabase db, DateField *inicio,
                 DateField *fim, const BranchChoice *loja, const QString &sql,
                 SalesSelection &selection);
// Reads every row of the grid's last selection, in its order, for the report; before the
// first selection rows stays empty. False after showing the error.
bool readAll(QWidget *w, DataSet &rows, const PagedGridModel &grid, const QString &sql,
             const SalesSelection &selection);
} // namespace PeriodFields
