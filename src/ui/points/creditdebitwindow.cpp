/*
 * Builds the window that credits or debits points for a customer found by card or additional card
 * number. A CustomerLookup watches both card boxes and calls edCartaoExit or
 * edCartaoAdicionalExit. These query PointsMaintenance and fill the read-only fields through
 * showFoundCustomer. m_customer holds the found record, and any change to a card box drops it.
 * btConfirmarClick settles a pending lookup, checks the points and the customer, and writes the
 * operation with an expiry date from the shop settings. reset then clears the form for the next
 * operation.
 */
#include "ui/points/creditdebitwindow.h"

#include "domain/points/expiry.h"
#include "domain/points/pointsmaintenance.h"
#include "domain/settings/shopsettings.h"
#include "foundation/formats.h"
#include "ui/kit/forms.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/numberedit.h"
#include "ui/points/customerlookup.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace RotinasGerais;

namespace {
QLineEdit *addField(QFormLayout *form, const QString &caption, const QString &name,
                    QWidget *parent) {
    return Forms::row(form, new QLineEdit(parent), caption, name);
}
} // namespace

CreditDebitWindow::CreditDebitWindow(QSqlDatabase db, QString codUser, QWidget *parent)
    : QWidget(parent), m_db(db), m_codUser(std::move(codUser)) {
    setObjectName(QStringLiteral("FormCredDeb"));
    setWindowTitle(QStringLiteral("Creditar / Debitar Pontos"));
    auto *lay = new QVBoxLayout(this);

    auto *gId = new QGroupBox(QStringLiteral(" Identificação do cliente "), this);
    auto *fId = new QFormLayout(gId);
    edCartao = addField(fId, QStringLiteral("Nº cartão:"), QStringLiteral("edCartao"), gId);
    Keys::forceUpper(edCartao);
    edCartaoAdicional = addField(fId, QStringLiteral("Cartão Adicional:"),
                                 QStringLiteral("edCartaoAdicional"), gId);
    edCartaoAdicional->setMaxLength(16);
    Keys::forceUpper(edCartaoAdicional);
    edCliente = addField(fId, QStringLiteral("Cliente:"), QStringLiteral("CLIENTE"), gId);
    lay->addWidget(gId);

    auto *gPts = new QGroupBox(QStringLiteral(" Pontuação "), this);
    auto *fPts = new QFormLayout(gPts);
    edAcumulado =
        addField(fPts, QStringLiteral("Acumulado:"), QStringLiteral("PONTOSACUMULADOS"), gPts);
    edSaldo = addField(fPts, QStringLiteral("Saldo:"), QStringLiteral("PONTOS"), gPts);
    lay->addWidget(gPts);

    auto *gEnd = new QGroupBox(QStringLiteral(" Endereço "), this);
    auto *fEnd = new QFormLayout(gEnd);
    // Each box's object name is the customer record field it shows; showFoundCustomer reads the
    // record by that name.
    m_readOnly << addField(fEnd, QStringLiteral("Logradouro:"), QStringLiteral("ENDERECO"), gEnd)
               << addField(fEnd, QStringLiteral("Número:"), QStringLiteral("NUMERO"), gEnd)
               << addField(fEnd, QStringLiteral("Complemento:"), QStringLiteral("COMPLEMENTO"),
                           gEnd)
               << addField(fEnd, QStringLiteral("Bairro:"), QStringLiteral("BAIRRO"), gEnd);
    lay->addWidget(gEnd);

    auto *gTel = new QGroupBox(QStringLiteral(" Telefones "), this);
    auto *fTel = new QFormLayout(gTel);
    m_readOnly << addField(fTel, QStringLiteral("Tel.Residencial:"), QStringLiteral("TELRES"), gTel)
               << addField(fTel, QStringLiteral("Tel.Comercial:"), QStringLiteral("TELCOM"), gTel)
               << addField(fTel, QStringLiteral("Tel.Celular:"), QStringLiteral("TELCELULAR"),
                           gTel);
    lay->addWidget(gTel);
    // Address and phone boxes are taken out of Tab focus entirely.
    for (QLineEdit *e : m_readOnly) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    // The customer and the points are read-only fields Tab reaches, so a screen reader
    // says them with their captions.
    for (QLineEdit *e : {edCliente, edAcumulado, edSaldo}) {
        e->setReadOnly(true);
        // Added to m_readOnly only after the focus loop, so these keep Tab focus yet are still
        // filled by showFoundCustomer.
        m_readOnly << e;
    }

    rgTipo = new QGroupBox(this);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    auto *hTipo = new QHBoxLayout(rgTipo);
    rbCreditar = new QRadioButton(QStringLiteral("Creditar"), rgTipo);
    rbCreditar->setObjectName(QStringLiteral("rbCreditar"));
    rbDebitar = new QRadioButton(QStringLiteral("Debitar"), rgTipo);
    rbDebitar->setObjectName(QStringLiteral("rbDebitar"));
    rbCreditar->setChecked(true);
    hTipo->addWidget(rbCreditar);
    hTipo->addWidget(rbDebitar);
    lay->addWidget(rgTipo);

    auto *gPontos = new QGroupBox(QStringLiteral(" Pontos "), this);
    auto *hp = new QHBoxLayout(gPontos);
    edPontos = new NumberEdit(gPontos);
    edPontos->setObjectName(QStringLiteral("edPontos"));
    edPontos->setAccessibleName(QStringLiteral("Pontos"));
    edPontos->setPattern(QStringLiteral(",0.00;-,0.00"));
    // Two decimals and a minus sign may be typed.
    edPontos->setInput(2, true);
    // Starts at 0, shown as the untouched value; confirming with 0 is refused later.
    edPontos->setValue(0);
    hp->addWidget(edPontos);
    lay->addWidget(gPontos);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btConfirmar =
        Forms::button(buttons, QStringLiteral("&Confirmar"), QStringLiteral("btConfirmar"), this);
    btCancelar =
        Forms::button(buttons, QStringLiteral("&Fechar"), QStringLiteral("btCancelar"), this);
    lay->addLayout(buttons);
    lay->addStretch();

    // Tab runs through the card boxes, the type, the points and the buttons, then to the read-only
    // customer and points fields.
    setTabOrder(edCartao, edCartaoAdicional);
    setTabOrder(edCartaoAdicional, rbCreditar);
    setTabOrder(rbCreditar, edPontos);
    setTabOrder(edPontos, btConfirmar);
    setTabOrder(btConfirmar, btCancelar);
    setTabOrder(btCancelar, edCliente);
    setTabOrder(edCliente, edAcumulado);
    setTabOrder(edAcumulado, edSaldo);

    connect(btConfirmar, &QPushButton::clicked, this, &CreditDebitWindow::btConfirmarClick);
    connect(btCancelar, &QPushButton::clicked, this, &QWidget::close);
    // Enter in the points box is handled by eventFilter, which moves the cursor to Confirmar.
    edPontos->installEventFilter(this);
    Keys::enterMovesFocus(this);
    Keys::escapeCloses(this);
    setUpLookup();
    edCartao->setFocus();
}

void CreditDebitWindow::setUpLookup() {
    // Leaving a card box looks the customer up: by Tab or Enter always (an empty box
    // sends the cursor to the other one), by any other way after its text changed. Found
    // by Tab or Enter, the cursor goes on to "Creditar"; a click elsewhere keeps the
    // cursor where the user put it.
    m_lookup = new CustomerLookup(this, [this](QWidget *box, bool byKey) {
        // m_moveOn tells the exit handlers whether to move the cursor on to Creditar. It returns
        // to true after the call, so other calls to those handlers do move on.
        m_moveOn = byKey;
        if (box == edCartao)
            edCartaoExit();
        else
            edCartaoAdicionalExit();
        m_moveOn = true;
        // Only a found customer marks the lookup settled; the return value tells CustomerLookup
        // whether one was found.
        if (m_customer)
            m_lookup->settled();
        return m_customer.has_value();
    });
    m_lookup->setLookUpOnEveryKey(true);
    m_lookup->setCloseButton(btCancelar);
    for (QLineEdit *box : {edCartao, edCartaoAdicional})
        m_lookup->addBox(box, box, [box] { return box->text().isEmpty(); });
    // A customer found belongs to the card as it was typed: changing either card box
    // drops it until the box is looked up again.
    connect(m_lookup, &CustomerLookup::changed, this, [this] {
        if (m_customer)
            showFoundCustomer(std::nullopt);
    });
}

bool CreditDebitWindow::eventFilter(QObject *obj, QEvent *ev) {
    // Return and keypad Enter both move the cursor to Confirmar without confirming, and the event
    // is consumed there.
    if (ev->type() == QEvent::KeyPress && obj == edPontos) {
        auto *ke = static_cast<QKeyEvent *>(ev);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            btConfirmar->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(obj, ev);
}

void CreditDebitWindow::showFoundCustomer(const std::optional<QSqlRecord> &c) {
    m_customer = c;
    // Found by a card, the customer is spoken with the fields the cursor goes to.
    const QString heard =
        c ? QStringLiteral("%1 — saldo %2")
                .arg(c->value(QStringLiteral("CLIENTE")).toString(),
                     Formats::formatFloat(c->value(QStringLiteral("PONTOS")).toDouble(),
                                          QStringLiteral("###,##0.00")))
          : QString();
    for (QWidget *w : {static_cast<QWidget *>(edCartao), static_cast<QWidget *>(edCartaoAdicional),
                       static_cast<QWidget *>(rbCreditar)})
        w->setAccessibleDescription(heard);
    // Each read-only box takes the record field named like it. The two points boxes are formatted
    // as numbers, the others shown as text, and all are emptied when there is no customer.
    for (QLineEdit *e : m_readOnly) {
        const QVariant v = c ? c->value(e->objectName()) : QVariant();
        if (e == edAcumulado || e == edSaldo)
            e->setText(c ? Formats::formatFloat(v.toDouble(), QStringLiteral("###,##0.00"))
                         : QString());
        else
            e->setText(v.toString());
    }
}

void CreditDebitWindow::edCartaoExit() {
    // An empty card box does no lookup and sends the cursor to the other card box.
    if (edCartao->text().isEmpty()) {
        edCartaoAdicional->setFocus();
        return;
    }
    QString error;
    const auto c = PointsMaintenance::findByCard(m_db, edCartao->text(), &error);
    // A database error shows the no-connection message and leaves the form as it was, including a
    // customer already shown.
    if (!error.isEmpty()) {
        ErroBox(MsgSemConexao, this);
        return;
    }
    // An unknown card drops any shown customer, clears the box and keeps the cursor in it.
    if (!c) {
        showFoundCustomer(std::nullopt);
        MensagemErro(QStringLiteral("Este Nº de Cartão não está cadastrado!"), this);
        edCartao->clear();
        edCartao->setFocus();
        return;
    }
    // The other card box is filled before showFoundCustomer, so the customer is set last.
    edCartaoAdicional->setText(c->value(QStringLiteral("CARTAOADICIONAL")).toString());
    showFoundCustomer(c);
    if (m_moveOn)
        rbCreditar->setFocus();
}

void CreditDebitWindow::edCartaoAdicionalExit() {
    if (edCartaoAdicional->text().isEmpty()) {
        edCartao->setFocus();
        return;
    }
    QString error;
    const auto c = PointsMaintenance::findByAdditionalCard(m_db, edCartaoAdicional->text(), &error);
    if (!error.isEmpty()) {
        ErroBox(MsgSemConexao, this);
        return;
    }
    if (!c) {
        showFoundCustomer(std::nullopt);
        MensagemErro(QStringLiteral("Este Nº de Cartão Adicional não está cadastrado!"), this);
        edCartaoAdicional->clear();
        edCartaoAdicional->setFocus();
        return;
    }
    // The card box is filled from the record's CODCLIENTE field.
    edCartao->setText(c->value(QStringLiteral("CODCLIENTE")).toString());
    showFoundCustomer(c);
    if (m_moveOn)
        rbCreditar->setFocus();
}

void CreditDebitWindow::btConfirmarClick() {
    // A card box changed and not yet looked up (Alt+C from inside it) is looked up
    // first; the operation goes to the customer it names or to none.
    if (!m_lookup->settle())
        return;
    // The points are checked before the customer, so an unreadable number is reported first and
    // the cursor goes back to the points box.
    QVariant pontos;
    if (!edPontos->check(&pontos))
        return;
    // A card may have been typed yet not found; only m_customer decides.
    if (!m_customer) {
        MensagemErro(QStringLiteral("Informe o Nº do cartão ou o Cartão Adicional do cliente!"),
                     this);
        edCartao->setFocus();
        return;
    }
    const double p = pontos.toDouble();
    // Only zero is refused here; the amount is passed on with the sign it was typed with.
    if (p == 0) {
        MensagemErro(QStringLiteral("Preencha o campos Pontos a creditar/debitar!"), this);
        edPontos->setFocus();
        return;
    }
    QString error;
    // The validity in force now, read with the credit it dates.
    ShopSettings settings;
    // Settings are read at each confirmation, so a validity changed while the window is open
    // applies.
    ShopSettings::read(m_db, &settings);
    const int validityMonths = settings.pointsValidityMonths;
    // One timestamp serves as both the operation's time and its expiry base, so the two cannot
    // fall on different days around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    // 'D' when Debitar is checked, otherwise 'C'; the expiry comes from Expiry::dateFor on today's
    // date and the validity in months.
    if (!PointsMaintenance::creditDebit(m_db,
                                        m_customer->value(QStringLiteral("CODCLIENTE")).toInt(),
                                        rbDebitar->isChecked() ? u'D' : u'C', p, m_codUser, now,
                                        &error, Expiry::dateFor(now.date(), validityMonths))) {
        ErroGeral(error, this);
        return;
    }
    MensagemInfo(QStringLiteral("Operação efetuada com sucesso!"), this);
    // Only a successful write resets the form; after a failure the entries stay so the user can
    // try again.
    reset();
}

void CreditDebitWindow::reset() {
    edCartao->clear();
    edCartaoAdicional->clear();
    // Called after the boxes are cleared, so the lookup is settled on the empty boxes.
    m_lookup->settled();
    showFoundCustomer(std::nullopt);
    // setValue makes 0 the new untouched value, so isChanged is false again.
    edPontos->setValue(0);
    rbCreditar->setChecked(true);
    edCartao->setFocus();
}
