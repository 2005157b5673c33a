/*
 * Salary ranges window: the reference-list dialog configured with ReferenceCatalog::faixas().
 */
#include "ui/catalogs/salaryrangesdialog.h"

SalaryRangesDialog::SalaryRangesDialog(QSqlDatabase db, QWidget *parent)
    : ReferenceListDialog(db, ReferenceCatalog::faixas(), parent) {}
