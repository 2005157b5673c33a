#include "ui/redemption/quantitiesredemptiondialog.h"

#include "db/dataset.h"
#include "foundation/formats.h"
#include "ui/kit/messageboxes.h"
#include "ui/redemption/redemptionbyquantitieswindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

TFormIncResgate2::TFormIncResgate2(TFormResgPontos2 *janela, const QDateTime &when)
    : IncResgateDialog(janela->brindes(), QStringLiteral("BRINDE"), janela), m_janela(janela),
      m_when(when) {
    setObjectName(QStringLiteral("FormIncResgate2"));
    finish();
    setTabOrder(dbBrinde, dbQtde);
    setTabOrder(dbQtde, btResgatar);
    setTabOrder(btResgatar, btCancelar);
    dbBrinde->setFocus();
}

void TFormIncResgate2::btResgatarClick() {
    using C = RedemptionByQuantities::Check;
    const int row = dbBrinde->currentIndex();
    RedemptionByQuantities::Redemption r;
    if (giftChosen()) {
        r.idBrinde = m_gifts->valueAt(row, QStringLiteral("IDBRINDE")).toInt();
        r.codProduto = m_gifts->valueAt(row, QStringLiteral("CODPRODUTO")).toInt();
        r.custo = m_gifts->valueAt(row, QStringLiteral("QTDE")).toInt();
    }
    r.qtde = qtde();
    r.when = m_when;
    const C c = RedemptionByQuantities::check(giftChosen(), r.qtde, r.custo,
                                              m_janela->acumuladoDe(r.codProduto));
    if (c != C::Ok) {
        RotinasGerais::MensagemErro(RedemptionByQuantities::message(c), this);
        (c == C::NoGift ? static_cast<QWidget *>(dbBrinde) : dbQtde)->setFocus();
        return;
    }
    RedemptionByQuantities rules(m_janela->clientes()->database(), m_janela->codCliente());
    int restante = 0;
    QString error;
    switch (rules.redeem(r, &restante, &error)) {
    case RedemptionByQuantities::Outcome::Done:
        m_janela->atualiza(r.idBrinde, r.custo, restante);
        accept();
        return;
    case RedemptionByQuantities::Outcome::NotEnough:
        // Another workstation used the quantities: show them as they are now.
        m_janela->releAcumulado();
        RotinasGerais::MensagemErro(RedemptionByQuantities::message(C::NotEnough), this);
        dbQtde->setFocus();
        return;
    case RedemptionByQuantities::Outcome::Failed:
        RotinasGerais::MensagemErro(error, this);
        return;
    }
}
