/*
 * The search box of the catalogue windows: an icon, a label and an upper-case edit in one row.
 * Enter hands the edit's text to the search callback and then accepts. Any other key, Esc among
 * them, goes to QDialog.
 */
#include "ui/catalogs/catalogsearchdialog.h"

#include "ui/kit/keys.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

CatalogSearchDialog::CatalogSearchDialog(const QString &name, const QString &caption,
                                         const QString &label,
                                         std::function<void(const QString &)> search,
                                         QWidget *parent)
    : QDialog(parent), m_search(std::move(search)) {
    setObjectName(name);
    setWindowTitle(caption);
    auto *top = new QHBoxLayout(this);
    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(48, 48));
    top->addWidget(picture);
    auto *l = new QLabel(label, this);
    edProcura = new QLineEdit(this);
    edProcura->setObjectName(QStringLiteral("edProcura"));
    // The accessible name drops a trailing colon, so "Nome:" becomes "Nome".
    edProcura->setAccessibleName(label.endsWith(u':') ? label.chopped(1) : label);
    Keys::forceUpper(edProcura);
    // As the edit's buddy, the label's mnemonic moves focus to the edit.
    l->setBuddy(edProcura);
    top->addWidget(l);
    top->addWidget(edProcura, 1);
    resize(360, 80);
}

void CatalogSearchDialog::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // The search runs before accept, even when the text is empty.
        m_search(edProcura->text());
        accept();
        return;
    }
    QDialog::keyPressEvent(e); // Esc rejects
}
