/*
 * Binds the generic reference list dialog to the professions catalog member.
 */
#include "ui/catalogs/professionsdialog.h"

ProfessionsDialog::ProfessionsDialog(QSqlDatabase db, QWidget *parent)
    : ReferenceListDialog(db, ReferenceCatalog::profissoes(), parent) {}
