/*
 * Builds the form for one gift. When it opens, it reads the gift data set's current row into the
 * widgets. On Gravar, it gathers the widgets into a CatalogRules::Gift, which applyGift checks and
 * writes before the data set is posted and re-read. The redemption type combo decides which group
 * is enabled: index 0 enables the points group and index 1 the product group. This is kept in step
 * on each index change, and again, deferred, when the combo loses focus; that second path also
 * moves focus into the enabled group. Cancelar cancels the data set's pending change, and Esc is
 * swallowed.
 */
#include "ui/catalogs/giftdetaildialog.h"

#include "domain/catalogs/catalogrules.h"
#include "foundation/formats.h"
#include "ui/kit/datasetmodel.h"
#include "ui/kit/forms.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/numberedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace RotinasGerais;

namespace {
// Item order matters: the code treats index 0 as points and index 1 as products.
const QString kPontos = QStringLiteral("1-Pontos");
const QString kProdutos = QStringLiteral("2-Produtos / Serviços");

// A field's text; an empty number stays empty instead of showing 0.
QString shown(const QVariant &v) {
    return v.isNull() ? QString() : v.toString();
}
} // namespace

// The data set is expected to already be inserting or editing the row shown; only Insert is told
// apart here.
GiftDetailDialog::GiftDetailDialog(DataSet &gifts, DataSet &produtos, QWidget *parent)
    : QDialog(parent), m_gifts(gifts) {
    setObjectName(QStringLiteral("FormDetBrindes"));
    setWindowTitle(QStringLiteral("Brindes"));
    // Without a close, minimise or maximise hint, the tool window shows only its title.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *top = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // chopped(1) always drops the label's last character, so each label passed in must end in a
    // colon. The label is parented to the widget's parent, so inside a group box it sits in that
    // box.
    auto labelled = [&](QWidget *w, const char *name, const QString &label, QFormLayout *f) {
        w->setObjectName(QLatin1String(name));
        w->setAccessibleName(label.chopped(1));
        auto *l = new QLabel(label, w->parentWidget());
        l->setBuddy(w);
        f->addRow(l, w);
    };
    dbDescricao = new QLineEdit(this);
    dbDescricao->setMaxLength(30);
    Keys::forceUpper(dbDescricao);
    labelled(dbDescricao, "dbDescricao", QStringLiteral("Brinde:"), form);
    dbTipo = new QComboBox(this);
    dbTipo->addItems({kPontos, kProdutos});
    labelled(dbTipo, "dbTipo", QStringLiteral("Tipo de resgate:"), form);
    dbObs = new QPlainTextEdit(this);
    // With Tab changing focus, Tab leaves the notes instead of inserting a tab character.
    dbObs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dbObs->setTabChangesFocus(true);
    labelled(dbObs, "dbObs", QStringLiteral("Observações:"), form);
    chkInativo = new QCheckBox(QStringLiteral("Inativo"), this);
    chkInativo->setObjectName(QStringLiteral("chkInativo"));
    form->addRow(chkInativo);
    top->addLayout(form);

    PainelPontos = new QGroupBox(QStringLiteral(" Por pontos "), this);
    PainelPontos->setObjectName(QStringLiteral("PainelPontos"));
    auto *fp = new QFormLayout(PainelPontos);
    dbPontos = new NumberEdit(PainelPontos);
    dbPontos->setPattern(QString());
    dbPontos->setInput(-1, false);
    dbPontos->setAlignment(Qt::AlignLeft);
    labelled(dbPontos, "dbPontos", QStringLiteral("Pontos:"), fp);
    top->addWidget(PainelPontos);

    PainelProdutos = new QGroupBox(QStringLiteral(" Por produto/serviço "), this);
    PainelProdutos->setObjectName(QStringLiteral("PainelProdutos"));
    auto *fprod = new QFormLayout(PainelProdutos);
    // The combo is a snapshot of the products taken when the dialog is built. It shows DESCRICAO
    // and keeps CODPRODUTO as item data.
    dbProduto = new QComboBox(PainelProdutos);
    for (int i = 0; i < produtos.count(); ++i)
        dbProduto->addItem(produtos.valueAt(i, QStringLiteral("DESCRICAO")).toString(),
                           produtos.valueAt(i, QStringLiteral("CODPRODUTO")));
    labelled(dbProduto, "dbProduto", QStringLiteral("Produto/Serviço:"), fprod);
    dbQtde = new QLineEdit(PainelProdutos);
    // Quantity accepts whole numbers from 0 to 32767.
    dbQtde->setValidator(new QIntValidator(0, 32767, dbQtde));
    labelled(dbQtde, "dbQtde", QStringLiteral("Quantidade:"), fprod);
    top->addWidget(PainelProdutos);

    PainelEstoque = new QGroupBox(QStringLiteral(" Estoque "), this);
    PainelEstoque->setObjectName(QStringLiteral("PainelEstoque"));
    auto *fe = new QFormLayout(PainelEstoque);
    dbEstoque = new QLineEdit(PainelEstoque);
    // Stock accepts any 32-bit int except the lowest one.
    dbEstoque->setValidator(new QIntValidator(-2147483647, 2147483647, dbEstoque));
    labelled(dbEstoque, "dbEstoque", QStringLiteral("Qtde:"), fe);
    top->addWidget(PainelEstoque);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = Forms::button(buttons, QStringLiteral("Gravar"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = Forms::button(buttons, QStringLiteral("Cancelar"), QStringLiteral("BitBtn2"), this);
    top->addLayout(buttons);

    // Chains the ten widgets pairwise: 9 setTabOrder calls, from dbDescricao→dbTipo through
    // BitBtn1→BitBtn2.
    QWidget *order[] = {dbDescricao, dbTipo, dbObs,     chkInativo, dbPontos,
                        dbProduto,   dbQtde, dbEstoque, BitBtn1,    BitBtn2};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    Keys::enterMovesFocus(this);
    // The notes need the filter for caps lock and Enter; the type combo needs it to react to
    // losing focus.
    dbObs->installEventFilter(this);
    dbTipo->installEventFilter(this);
    connect(dbTipo, &QComboBox::currentIndexChanged, this, &GiftDetailDialog::dbTipoChange);
    connect(BitBtn1, &QPushButton::clicked, this, &GiftDetailDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &GiftDetailDialog::BitBtn2Click);

    // Show the row being inserted or edited.
    const bool inserting = m_gifts.state() == DataSet::Insert;
    dbDescricao->setText(m_gifts.text(QStringLiteral("DESCRICAO")));
    dbObs->setPlainText(m_gifts.text(QStringLiteral("OBS")));
    dbPontos->setStoredValue(m_gifts.value(QStringLiteral("PONTOS")));
    const QVariant produto = m_gifts.value(QStringLiteral("CODPRODUTO"));
    // If findData misses the stored code, it gives -1, so an unknown product leaves the combo
    // blank, just as a null does.
    dbProduto->setCurrentIndex(produto.isNull() ? -1 : dbProduto->findData(produto));
    dbQtde->setText(shown(m_gifts.value(QStringLiteral("QTDE"))));
    dbEstoque->setText(shown(m_gifts.value(QStringLiteral("ESTOQUE"))));
    // A new row starts as points. Otherwise only a stored TIPORESGATE of "1" means points. For
    // example, "2" selects index 1 and enables the product group.
    const bool points =
        inserting || m_gifts.text(QStringLiteral("TIPORESGATE")) == QStringLiteral("1");
    {
        // Blocked so that dbTipoChange does not fire while loading; the groups are set explicitly
        // a few lines below.
        const QSignalBlocker block(dbTipo);
        dbTipo->setCurrentIndex(points ? 0 : 1);
    }
    // A new row always starts active, whatever INATIVO holds.
    chkInativo->setChecked(!inserting &&
                           m_gifts.text(QStringLiteral("INATIVO")) == QStringLiteral("T"));
    showPointsGroup(points);
}

// Exactly one of the points and product groups is enabled. The stock group is never touched.
void GiftDetailDialog::showPointsGroup(bool points) {
    PainelPontos->setEnabled(points);
    PainelProdutos->setEnabled(!points);
}

void GiftDetailDialog::dbTipoChange() {
    showPointsGroup(dbTipo->currentIndex() == 0);
}

// Decides by CatalogRules::isPointsType on the item text, not by index, then puts the cursor in
// the first field of the group just enabled.
void GiftDetailDialog::dbTipoExit() {
    const bool points = CatalogRules::isPointsType(dbTipo->currentText());
    showPointsGroup(points);
    (points ? static_cast<QWidget *>(dbPontos) : dbProduto)->setFocus();
}

// In the notes, caps lock is switched on while focused and off on leaving. Enter is consumed and
// moves focus, so Enter never adds a line. The type combo reacts only to the focus-out reasons
// listed; other reasons leave focus where it went.
bool GiftDetailDialog::eventFilter(QObject *o, QEvent *e) {
    if (o == dbObs) {
        if (e->type() == QEvent::FocusIn)
            AjustaCapsLock(true);
        else if (e->type() == QEvent::FocusOut)
            AjustaCapsLock(false);
        else if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            // Enter moves on in the notes too.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        }
    } else if (o == dbTipo && e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(e)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason)
            // After the focus change under way, which this one then replaces.
            QTimer::singleShot(0, this, &GiftDetailDialog::dbTipoExit);
    }
    // Every event also reaches QDialog::eventFilter unless Enter was consumed above.
    return QDialog::eventFilter(o, e);
}

// QDialog's own Esc handling would reject the dialog without the cancel in BitBtn2Click.
void GiftDetailDialog::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape)
        return; // Esc does nothing here
    QDialog::keyPressEvent(e);
}

// If applyGift reports a problem, the message is shown and focus goes to the matching field:
// Descricao, Pontos and Produto map to their widgets, and any other field maps to the quantity.
// The dialog then stays open with the row still pending. A failed post also leaves it open.
void GiftDetailDialog::BitBtn1Click() {
    CatalogRules::Gift g;
    g.descricao = dbDescricao->text();
    g.tipo = dbTipo->currentText();
    g.pontos = dbPontos->text();
    // A blank product combo is sent as a null code.
    g.codProduto = dbProduto->currentIndex() >= 0 ? dbProduto->currentData() : QVariant();
    g.qtde = dbQtde->text();
    g.estoque = dbEstoque->text();
    g.obs = dbObs->toPlainText();
    g.inativo = chkInativo->isChecked();
    if (const auto problem = CatalogRules::applyGift(m_gifts, g)) {
        MensagemErro(problem->message, this);
        QWidget *field = problem->field == CatalogRules::GiftField::Descricao ? dbDescricao
                         : problem->field == CatalogRules::GiftField::Pontos  ? dbPontos
                         : problem->field == CatalogRules::GiftField::Produto
                             ? static_cast<QWidget *>(dbProduto)
                             : dbQtde;
        field->setFocus();
        return;
    }
    if (!m_gifts.post()) {
        ErroRegistro(CaptionGravar, m_gifts.lastError(), this);
        return;
    }
    // Re-read so that the product's description is shown.
    m_gifts.refresh();
    accept();
}

void GiftDetailDialog::BitBtn2Click() {
    m_gifts.cancel();
    reject();
}
