/*
 * A ReferenceListDialog bound to the atendentes reference catalogue.
 */
#include "ui/catalogs/attendantsdialog.h"

AttendantsDialog::AttendantsDialog(QSqlDatabase db, QWidget *parent)
    : ReferenceListDialog(db, ReferenceCatalog::atendentes(), parent) {}
