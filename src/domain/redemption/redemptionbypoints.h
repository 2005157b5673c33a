#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// What the redemption by points decides and writes, apart from its windows.
class RedemptionByPoints {
  public:
    RedemptionByPoints(QSqlDatabase db, int codCliente) : m_db(db), m_customer(codCliente) {}

    // B: the balance truncated toward zero; the gift list offers what B pays for.
    static qint64 wholeBalance(double pontos);
    // Points per unit stored with a redemption: nearest integer, ties to even.
    static double pointsPerUnit(double pontosBrinde);

    // Active points gifts within B (bind B), by description.
    static QString giftsSql();
    // The customer's redemptions, newest first, with the gift's description (bind N).
    static QString historySql();
    // Every active points gift, whatever the balance.
    static QString promoSql();

    enum class Check { Ok, NoGift, NoQuantity, ZeroPoints, NotEnough };
    // The dialog's checks in their order. The quantity is checked against the balance
    // divided by the gift's unrounded points; a quotient equal to it is accepted.
    static Check check(bool giftChosen, qint64 qtde, double balance, double pontosBrinde);
    static QString message(Check c);

    struct Redemption {
        int idBrinde = 0;
        double pontosBrinde = 0; // the gift's points as stored (unrounded)
        qint64 qtde = 0;
        QDateTime when; // when F2 was pressed
    };
    enum class Outcome { Done, BalanceGone, Failed };
    // Writes the redemption row, lowers the balance and the gift's stock in one
    // transaction. The balance falls only while the stored balance still pays for the
    // quantity, so two workstations cannot spend the same points twice; otherwise
    // nothing is written and BalanceGone is returned. newBalance is the stored balance
    // after the redemption.
    Outcome redeem(const Redemption &r, double *newBalance, QString *error);

    // The customer's balance as stored now.
    bool currentBalance(double *pontos, QString *error) const;

    inline static const QString MsgSemBrindes =
        QStringLiteral("Este cliente não tem pontos suficientes para resgatar brindes!");

  private:
    QSqlDatabase m_db;
    int m_customer;
};
