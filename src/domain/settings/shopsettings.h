#pragma once

#include <QSqlDatabase>
#include <QString>

// The shop's settings: the one row of Config, read typed. A table without a row reads
// as empty texts and zeros, as the windows have always shown it.
struct ShopSettings {
    bool found = false; // the table has a row

    double reaisPerPoint = 0;        // PONTOS: reais of a purchase that earn one point
    QString redemptionNotes;         // OBS: shown under the redemption windows
    bool askPaymentPassword = false; // PEDIRSENHA "T": asked before the purchases screen
    QString paymentPassword;         // SENHAPAGTO as stored: protected form, or old clear text
    QString mobileAreaCode, defaultCity, defaultState; // DDD; CIDADE, UF of a new customer
    int inactiveMonths = 0;
    double averageTicketReais[6] = {0, 0, 0, 0, 0, 0}; // TM1 .. TM6, band limits
    // The licensed company, as vouchers and the About window show it.
    QString companyName, companyAddress, companyDistrict, companyCity, companyState;
    QString companyPhones, companyOtherContact;
    QString path;
    bool printVoucher = false;        // FILIPETA "S": a voucher after each purchase
    QString printerType;              // TIPOIMPRESSORA: "J" ink-jet/laser, else dot-matrix
    int linesAfterVoucher = 0;        // LINHASAPOS: blank lines after a raw-text voucher
    QString advertisingMessage, cnpj; // MSGPUB, CNPJ
    int pointsValidityMonths = 0;     // VALIDADE: 0, empty too, when points never expire

    // The statement every reader of the row runs (the settings window edits its result).
    static inline const QString Select = QStringLiteral("Select * from Config");

    // Reads the row into s; false with the database's message when Config cannot be read.
    static bool read(QSqlDatabase db, ShopSettings *s, QString *error = nullptr);
};
