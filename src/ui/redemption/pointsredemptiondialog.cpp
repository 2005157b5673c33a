#include "ui/redemption/pointsredemptiondialog.h"

#include "db/dataset.h"
#include "foundation/formats.h"
#include "ui/kit/messageboxes.h"
#include "ui/redemption/redemptionbypointswindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFormIncResgate::TFormIncResgate(TFormResgPontos *janela, const QDateTime &when)
    : IncResgateDialog(janela->brindes(), QStringLiteral("DESCRICAO"), janela), m_janela(janela),
      m_when(when) {
    setObjectName(QStringLiteral("FormIncResgate"));
    dbPontos = new QLineEdit(this);
    dbPontos->setObjectName(QStringLiteral("dbPontos"));
    dbPontos->setReadOnly(true);
    dbPontos->setEnabled(false);
    dbQtde->setText(QStringLiteral("0"));
    dbTotal = new QLineEdit(this);
    dbTotal->setObjectName(QStringLiteral("dbTotal"));
    dbTotal->setReadOnly(true);
    dbTotal->setEnabled(false);
    addRow(QStringLiteral("Pontos:"), dbPontos, 1);
    addRow(QStringLiteral("Total de pontos:"), dbTotal, 3);
    finish();
    setTabOrder(dbBrinde, dbQtde);
    setTabOrder(dbQtde, btResgatar);
    setTabOrder(btResgatar, btCancelar);
    connect(dbBrinde, &QComboBox::currentIndexChanged, this, [this] {
        mostraPontos();
        mostraTotal();
    });
    connect(dbQtde, &QLineEdit::editingFinished, this, &TFormIncResgate::mostraTotal);
    dbBrinde->setFocus();
}

void TFormIncResgate::mostraPontos() {
    if (!giftChosen()) {
        dbPontos->clear();
        return;
    }
    dbPontos->setText(Formats::plain(RedemptionByPoints::pontosPorUnidade(
        m_gifts->valueAt(dbBrinde->currentIndex(), QStringLiteral("PONTOS")).toDouble())));
}

void TFormIncResgate::mostraTotal() {
    if (!giftChosen())
        return;
    const double pontos = RedemptionByPoints::pontosPorUnidade(
        m_gifts->valueAt(dbBrinde->currentIndex(), QStringLiteral("PONTOS")).toDouble());
    dbTotal->setText(Formats::plain(pontos * double(qtde())));
}

void TFormIncResgate::btResgatarClick() {
    using C = RedemptionByPoints::Check;
    const int row = dbBrinde->currentIndex();
    const double pontosBrinde =
        giftChosen() ? m_gifts->valueAt(row, QStringLiteral("PONTOS")).toDouble() : 0;
    const C c = RedemptionByPoints::check(giftChosen(), qtde(), m_janela->saldo(), pontosBrinde);
    if (c != C::Ok) {
        RotinasGerais::MensagemErro(RedemptionByPoints::message(c), this);
        (c == C::NoGift || c == C::ZeroPoints ? static_cast<QWidget *>(dbBrinde) : dbQtde)
            ->setFocus();
        return;
    }
    mostraTotal();
    RedemptionByPoints::Redemption r;
    r.idBrinde = m_gifts->valueAt(row, QStringLiteral("IDBRINDE")).toInt();
    r.pontosBrinde = pontosBrinde;
    r.qtde = qtde();
    r.when = m_when;
    RedemptionByPoints rules(m_janela->clientes()->database(), m_janela->codCliente());
    double novoSaldo = 0;
    QString error;
    switch (rules.redeem(r, &novoSaldo, &error)) {
    case RedemptionByPoints::Outcome::Done:
        m_janela->atualiza(novoSaldo);
        accept();
        return;
    case RedemptionByPoints::Outcome::BalanceGone:
        // Another workstation spent the points: show the balance as it is now.
        m_janela->releSaldo();
        RotinasGerais::MensagemErro(RedemptionByPoints::message(C::NotEnough), this);
        dbQtde->setFocus();
        return;
    case RedemptionByPoints::Outcome::Failed:
        RotinasGerais::MensagemErro(error, this);
        return;
    }
}
