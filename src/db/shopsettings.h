#pragma once

#include <QSqlDatabase>
#include <QString>

// The shop's settings: the one row of Config, read typed. A table without a row reads
// as empty texts and zeros, as the windows have always shown it.
struct ShopSettings {
    bool found = false; // the table has a row

    double pontos = 0; // reais per point of a purchase
    QString obs;       // notes shown under the redemption windows
    QString pedirSenha, paymentPassword;
    QString ddd, cidade, uf;
    int inactiveMonths = 0;
    double tm[6] = {0, 0, 0, 0, 0, 0}; // TM1 .. TM6
    QString empresa, endereco, bairro, cidadeEmpresa, ufEmpresa, telEmpresa, outrosEmpresa;
    QString path;
    QString filipeta, tipoImpressora;
    int linhasApos = 0;
    QString msgPub, cnpj;
    int pointsValidityMonths = 0; // VALIDADE: 0, empty too, when points never expire

    // The statement every reader of the row runs (the settings window edits its result).
    static inline const QString Select = QStringLiteral("Select * from Config");

    // Reads the row into s; false with the database's message when Config cannot be read.
    static bool read(QSqlDatabase db, ShopSettings *s, QString *error = nullptr);
};
