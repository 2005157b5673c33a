/*
 * Base dialog for the redemption dialogs. The constructor fills a combo box from the window's gift
 * list in row order, with each gift's IDBRINDE as item data, and adds a quantity field. Subclasses
 * add their own rows through addRow and then call finish, which adds the two buttons,
 * Enter-to-next-field handling and scaling. Picking a gift moves the gift list's current row, so
 * combo index and list row must stay aligned.
 */
#include "ui/redemption/redemptionentrydialog.h"

#include "db/dataset.h"
#include "domain/settings/shopsettings.h"
#include "foundation/formats.h"
#include "ui/kit/functionkeys.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/reportpreviewdialog.h"
#include "ui/kit/scaling.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

RedemptionEntryDialog::RedemptionEntryDialog(DataSet *gifts, const QString &descField,
                                             QWidget *parent)
    : QDialog(parent), m_gifts(gifts) {
    setWindowTitle(QStringLiteral("Resgatar Brindes!"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    lay->addLayout(m_grid);
    dbBrinde = new QComboBox(this);
    dbBrinde->setObjectName(QStringLiteral("dbBrinde"));
    // Item i is row i of gifts, which the currentIndexChanged handler relies on when it calls
    // moveTo(i).
    for (int i = 0; i < gifts->count(); ++i)
        dbBrinde->addItem(gifts->valueAt(i, descField).toString(),
                          gifts->valueAt(i, QStringLiteral("IDBRINDE")));
    // Starts with no gift chosen, so giftChosen() is false until the user picks one.
    dbBrinde->setCurrentIndex(-1);
    addRow(QStringLiteral("Brinde:"), dbBrinde, 0);
    dbQtde = new QLineEdit(this);
    dbQtde->setObjectName(QStringLiteral("dbQtde"));
    // Only whole numbers from -999999 to 999999 can be typed.
    dbQtde->setValidator(new QIntValidator(-999999, 999999, dbQtde));
    addRow(QStringLiteral("Qtde:"), dbQtde, 2);
    // Choosing a gift makes it the current row of the window's gift grid.
    connect(dbBrinde, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index -1, for a cleared choice, leaves the gift list's current row where it was.
        if (i >= 0)
            m_gifts->moveTo(i);
    });
}

void RedemptionEntryDialog::addRow(const QString &label, QWidget *w, int row) {
    auto *l = new QLabel(label, this);
    // The buddy lets the label's mnemonic move focus to the control, and the same text becomes its
    // accessible name.
    l->setBuddy(w);
    w->setAccessibleName(label);
    m_grid->addWidget(l, row, 0);
    m_grid->addWidget(w, row, 1);
}

// Must be called after the constructor: layout() is the QVBoxLayout the constructor installed,
// which is why the cast holds.
void RedemptionEntryDialog::finish() {
    auto *buttons = new QHBoxLayout;
    btResgatar = new QPushButton(QStringLiteral("&Resgatar"), this);
    btResgatar->setObjectName(QStringLiteral("btResgatar"));
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    // With autoDefault off, Enter does not press Resgatar; enterMovesFocus makes Enter move to the
    // next field instead.
    btResgatar->setAutoDefault(false);
    btCancelar->setAutoDefault(false);
    buttons->addWidget(btResgatar);
    buttons->addWidget(btCancelar);
    static_cast<QVBoxLayout *>(layout())->addLayout(buttons);
    // Goes through the virtual btResgatarClick, so each subclass does its own redemption.
    connect(btResgatar, &QPushButton::clicked, this, [this] { btResgatarClick(); });
    // Esc rejects the dialog as Cancelar does; the pending row is simply dropped.
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Keys::enterMovesFocus(this);
    Scaling::apply(this);
}

bool RedemptionEntryDialog::giftChosen() const {
    return dbBrinde->currentIndex() >= 0;
}

qint64 RedemptionEntryDialog::qtde() const {
    // toLongLong yields 0 for empty or non-numeric text.
    return dbQtde->text().trimmed().toLongLong();
}
