#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// What the redemption by accumulated quantities decides and writes, apart from its
// windows. The gifts a customer can pay for are computed per window, so two
// workstations never see each other's lists.
class RedemptionByQuantities {
  public:
    RedemptionByQuantities(QSqlDatabase db, int codCliente) : m_db(db), m_customer(codCliente) {}

    // The customer's accumulated quantities with the product's description (bind N).
    static QString accumulatedSql();
    // One row per gift the customer can pay for at least once (bind N): IDBRINDE,
    // CODPRODUTO, QTDE (the gift's cost), BRINDE and PRODUTO (empty when not found).
    static QString availableSql();
    // The customer's redemptions, newest first, with the gift's description (bind N).
    static QString historySql();
    // Every active quantity gift, by description.
    static QString promoSql();

    enum class Check { Ok, NoGift, NoQuantity, NoCost, NotEnough };
    // The dialog's checks in their order; accumulated < 0 means the customer has no
    // row for the gift's product.
    static Check check(bool giftChosen, qint64 qtde, int custo, int acumulado);
    static QString message(Check c);

    struct Redemption {
        int idBrinde = 0;
        int codProduto = 0;
        int custo = 0; // quantity of the product one gift costs
        qint64 qtde = 0;
        QDateTime when; // when F2 was pressed
    };
    enum class Outcome { Done, NotEnough, Failed };
    // Lowers the accumulated quantity (deleting the row at 0) and writes the history
    // row in one transaction. The quantity falls only while the stored one still pays
    // for the gifts; otherwise nothing is written and NotEnough is returned.
    // remaining is the stored quantity left (0 when the row was deleted).
    Outcome redeem(const Redemption &r, int *remaining, QString *error);

    inline static const QString MsgSemBrindes =
        QStringLiteral("Este cliente não tem nenhum brinde para resgatar!");

  private:
    QSqlDatabase m_db;
    int m_customer;
};
