/*
 * Binds the generic reference list dialog to the football teams catalog member.
 */
#include "ui/catalogs/footballteamsdialog.h"

FootballTeamsDialog::FootballTeamsDialog(QSqlDatabase db, QWidget *parent)
    : ReferenceListDialog(db, ReferenceCatalog::times(), parent) {}
