#include "ui/points/creditdebitwindow.h"

#include "domain/points/pointsmaintenance.h"
#include "foundation/formats.h"
#include "ui/kit/forms.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"

#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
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
    m_readOnly << edCliente << edAcumulado << edSaldo;
    for (QLineEdit *e : m_readOnly) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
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
    edPontos = new QDoubleSpinBox(gPontos);
    edPontos->setObjectName(QStringLiteral("edPontos"));
    edPontos->setAccessibleName(QStringLiteral("Pontos"));
    edPontos->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    edPontos->setDecimals(2);
    edPontos->setRange(-999999999.99, 999999999.99);
    edPontos->setGroupSeparatorShown(true);
    edPontos->setButtonSymbols(QAbstractSpinBox::NoButtons);
    hp->addWidget(edPontos);
    lay->addWidget(gPontos);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btConfirmar =
        Forms::button(buttons, QStringLiteral("&Confirmar"), QStringLiteral("btConfirmar"), this);
    btCancelar =
        Forms::button(buttons, QStringLiteral("Fechar"), QStringLiteral("btCancelar"), this);
    lay->addLayout(buttons);
    lay->addStretch();

    setTabOrder(edCartao, edCartaoAdicional);
    setTabOrder(edCartaoAdicional, rbCreditar);
    setTabOrder(rbCreditar, edPontos);
    setTabOrder(edPontos, btConfirmar);
    setTabOrder(btConfirmar, btCancelar);

    connect(btConfirmar, &QPushButton::clicked, this, &CreditDebitWindow::btConfirmarClick);
    connect(btCancelar, &QPushButton::clicked, this, &QWidget::close);
    edCartao->installEventFilter(this);
    edCartaoAdicional->installEventFilter(this);
    edPontos->installEventFilter(this);
    Keys::enterMovesFocus(this);
    edCartao->setFocus();
}

bool CreditDebitWindow::eventFilter(QObject *obj, QEvent *ev) {
    if (ev->type() == QEvent::KeyPress && obj == edPontos) {
        auto *ke = static_cast<QKeyEvent *>(ev);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            edPontos->interpretText();
            btConfirmar->setFocus();
            return true;
        }
    }
    // Leaving a card box by keyboard looks the customer up; a click elsewhere (for
    // example on "Fechar") does not trap the cursor in the boxes.
    if (ev->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(ev)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            if (obj == edCartao)
                QMetaObject::invokeMethod(this, &CreditDebitWindow::edCartaoExit,
                                          Qt::QueuedConnection);
            else if (obj == edCartaoAdicional)
                QMetaObject::invokeMethod(this, &CreditDebitWindow::edCartaoAdicionalExit,
                                          Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(obj, ev);
}

void CreditDebitWindow::showCliente(const std::optional<QSqlRecord> &c) {
    m_cliente = c;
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
    if (edCartao->text().isEmpty()) {
        edCartaoAdicional->setFocus();
        return;
    }
    QString error;
    const auto c = PointsMaintenance::findByCard(m_db, edCartao->text(), &error);
    if (!error.isEmpty()) {
        ErroBox(MsgSemConexao, this);
        return;
    }
    if (!c) {
        showCliente(std::nullopt);
        MensagemErro(QStringLiteral("Este Nº de Cartão não está cadastrado!"), this);
        edCartao->clear();
        edCartao->setFocus();
        return;
    }
    edCartaoAdicional->setText(c->value(QStringLiteral("CARTAOADICIONAL")).toString());
    showCliente(c);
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
        showCliente(std::nullopt);
        MensagemErro(QStringLiteral("Este Nº de Cartão Adicional não está cadastrado!"), this);
        edCartaoAdicional->clear();
        edCartaoAdicional->setFocus();
        return;
    }
    edCartao->setText(c->value(QStringLiteral("CODCLIENTE")).toString());
    showCliente(c);
    rbCreditar->setFocus();
}

void CreditDebitWindow::btConfirmarClick() {
    edPontos->interpretText();
    if (!m_cliente) {
        MensagemErro(QStringLiteral("Informe o Nº do cartão ou o Cartão Adicional do cliente!"),
                     this);
        edCartao->setFocus();
        return;
    }
    const double p = edPontos->value();
    if (p == 0) {
        MensagemErro(QStringLiteral("Preencha o campos Pontos a creditar/debitar!"), this);
        edPontos->setFocus();
        return;
    }
    QString error;
    if (!PointsMaintenance::creditDebit(m_db,
                                        m_cliente->value(QStringLiteral("CODCLIENTE")).toInt(),
                                        rbDebitar->isChecked() ? u'D' : u'C', p, m_codUser,
                                        QDateTime::currentDateTime(), &error)) {
        ErroGeral(error, this);
        return;
    }
    MensagemInfo(QStringLiteral("Operação efetuada com sucesso!"), this);
    reset();
}

void CreditDebitWindow::reset() {
    edCartao->clear();
    edCartaoAdicional->clear();
    showCliente(std::nullopt);
    edPontos->setValue(0);
    rbCreditar->setChecked(true);
    edCartao->setFocus();
}
