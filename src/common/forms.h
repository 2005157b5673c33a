#pragma once

#include <QFormLayout>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace Forms {

// Adds a labelled input to a form: the input gets its object name, the label is its
// buddy and its caption is the input's accessible name.
template <typename W>
W *row(QFormLayout *form, W *input, const QString &caption, const QString &name) {
    input->setObjectName(name);
    input->setAccessibleName(caption);
    auto *label = new QLabel(caption, input->parentWidget());
    label->setBuddy(input);
    form->addRow(label, input);
    return input;
}

} // namespace Forms
