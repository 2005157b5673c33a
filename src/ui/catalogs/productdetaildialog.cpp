/*
 * Builds the form for one product row. The generated code is shown but cannot be edited; the
 * external code, description and inactive flag can be changed. Gravar hands the values to
 * CatalogRules::applyProduct, sending the description only when it differs from the stored text,
 * then posts and re-reads the data set. Cancelar cancels the data set's pending change, and Esc is
 * swallowed so it cannot reject the dialog without that cancel.
 */
#include "ui/catalogs/productdetaildialog.h"

#include "domain/catalogs/catalogrules.h"
#include "ui/kit/datasetmodel.h"
#include "ui/kit/forms.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace RotinasGerais;

ProductDetailDialog::ProductDetailDialog(DataSet &produtos, QWidget *parent)
    : QDialog(parent), m_products(produtos) {
    setObjectName(QStringLiteral("FormDetProd"));
    setWindowTitle(QStringLiteral("Produtos / Serviços"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *top = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Creates a line edit and a buddy label in the form. chopped(1) drops the last character of
    // each label, so every label here ends in a colon.
    auto edit = [&](QLineEdit *&e, const char *name, const QString &label, int max) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(max);
        e->setAccessibleName(label.chopped(1));
        auto *l = new QLabel(label, this);
        l->setBuddy(e);
        form->addRow(l, e);
    };
    edit(dbCodInterno, "dbCodInterno", QStringLiteral("Código:"), 12);
    // The generated code is read-only, grey and out of the focus chain, so Tab starts at the
    // external code.
    dbCodInterno->setReadOnly(true);
    dbCodInterno->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
    dbCodInterno->setFocusPolicy(Qt::NoFocus);
    edit(dbCodExterno, "dbCodExterno", QStringLiteral("Código externo:"), 6);
    edit(dbDescricao, "dbDescricao", QStringLiteral("Produto / Serviço:"), 36);
    Keys::forceUpper(dbDescricao);
    chkInativo = new QCheckBox(QStringLiteral("Inativo"), this);
    chkInativo->setObjectName(QStringLiteral("chkInativo"));
    form->addRow(chkInativo);
    top->addLayout(form);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = Forms::button(buttons, QStringLiteral("Gravar"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = Forms::button(buttons, QStringLiteral("Cancelar"), QStringLiteral("BitBtn2"), this);
    top->addLayout(buttons);
    setTabOrder(dbCodExterno, dbDescricao);
    setTabOrder(dbDescricao, chkInativo);
    setTabOrder(chkInativo, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    Keys::enterMovesFocus(this);
    connect(BitBtn1, &QPushButton::clicked, this, &ProductDetailDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &ProductDetailDialog::BitBtn2Click);

    dbCodInterno->setText(m_products.text(QStringLiteral("CODPRODUTO")));
    dbCodExterno->setText(m_products.text(QStringLiteral("CODINTERNO")));
    // Typing stops at 36, but a longer stored description (imported, or from an earlier
    // installation) is shown and kept whole.
    const QString descricao = m_products.text(QStringLiteral("DESCRICAO"));
    // Example: a stored 40-character description gives a limit of 40; a 20-character one gives 36.
    dbDescricao->setMaxLength(std::max(36, int(descricao.size())));
    dbDescricao->setText(descricao);
    // A new row always starts active.
    chkInativo->setChecked(m_products.state() != DataSet::Insert &&
                           m_products.text(QStringLiteral("INATIVO")) == QStringLiteral("T"));
}

void ProductDetailDialog::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape)
        return; // Esc does nothing here
    QDialog::keyPressEvent(e);
}

void ProductDetailDialog::BitBtn1Click() {
    // A description left as it was is not rewritten (an old lower-case one stays so).
    const bool changed = dbDescricao->text() != m_products.text(QStringLiteral("DESCRICAO"));
    CatalogRules::applyProduct(m_products, dbCodExterno->text(),
                               changed ? std::optional(dbDescricao->text()) : std::nullopt,
                               chkInativo->isChecked());
    // If the post fails, the dialog stays open with the row still pending.
    if (!m_products.post()) {
        ErroRegistro(CaptionGravar, m_products.lastError(), this);
        return;
    }
    m_products.refresh();
    accept();
}

// Cancels the pending insert or edit before closing. An insert's code has already been drawn by
// then.
void ProductDetailDialog::BitBtn2Click() {
    m_products.cancel();
    reject();
}
