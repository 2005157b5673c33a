/*
 * Sets the period list dialog up with the privacy log's period query and report definition,
 * without a branch choice.
 */
#include "ui/reports/privacyregisterdialog.h"

#include "domain/privacy/privacylog.h"

PrivacyRegisterDialog::PrivacyRegisterDialog(QSqlDatabase db, QWidget *parent)
    : PeriodListDialog(db, QStringLiteral("FormRegistroPrivacidade"),
                       QStringLiteral("Registro de privacidade"), PrivacyLog::SelectPeriodo,
                       &PrivacyLog::reportDefinition, parent) {}
