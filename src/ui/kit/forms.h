#pragma once

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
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

// Adds a push button with its object name to a row of buttons; it is never a default
// button, so Enter keeps moving between fields; with enterPresses (a dialog of buttons),
// Enter presses the focused button, as a dialog's buttons do.
inline QPushButton *button(QBoxLayout *row, const QString &text, const QString &name,
                           QWidget *parent, bool enterPresses = false) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(enterPresses);
    row->addWidget(b);
    return b;
}

} // namespace Forms
