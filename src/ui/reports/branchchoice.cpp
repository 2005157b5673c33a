/*
 * Combo box of branches for report filters. The first item is "Todas" with an empty code, followed
 * by each branch read once from db with its code as item data. code() returns the current item's
 * data, and addRow builds the combo with a "Loja:" label on a form row.
 */
#include "ui/reports/branchchoice.h"

#include "domain/reports/branches.h"

#include <QFormLayout>
#include <QLabel>

BranchChoice::BranchChoice(QSqlDatabase db, QWidget *parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("cbLoja"));
    // The empty string as data is what makes code() empty when every branch is meant.
    addItem(QStringLiteral("Todas"), QString());
    QList<Choice> branches;
    // A list that cannot be read leaves "Todas": the report itself then says what failed.
    if (Branches::list(db, &branches, nullptr))
        for (const Choice &b : branches)
            addItem(b.text, b.code);
    setCurrentIndex(0);
}

QString BranchChoice::code() const {
    return currentData().toString();
}

BranchChoice *BranchChoice::addRow(QFormLayout *form, QSqlDatabase db, QWidget *parent) {
    auto *choice = new BranchChoice(db, parent);
    auto *label = new QLabel(QStringLiteral("Loja:"), parent);
    // The buddy lets the label's mnemonic focus the combo.
    label->setBuddy(choice);
    choice->setAccessibleName(QStringLiteral("Loja:"));
    form->addRow(label, choice);
    return choice;
}
