#pragma once

#include "report/reportdefinition.h"

#include <QDate>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

Q_DECLARE_LOGGING_CATEGORY(lcPrivacy)

// The record of processing (table Privacidade): who did what with customers' personal
// data and when, so the shop can show it.
namespace PrivacyLog {

inline const QString ExportacaoEmails = QStringLiteral("Exportação de e-mails");
inline const QString ExportacaoClientes = QStringLiteral("Exportação de clientes");
inline const QString DadosDoCliente = QStringLiteral("Dados do cliente");
inline const QString Anonimizacao = QStringLiteral("Anonimização");
inline const QString ImportacaoClientes = QStringLiteral("Importação de clientes");
inline const QString ImportacaoNotas = QStringLiteral("Importação de notas fiscais");

// One row, dated now. card is the customer's card number, or null for an action on many;
// detail is cut to its column. Inside a transaction of the caller it is part of it.
bool record(QSqlDatabase db, const QString &codUser, const QString &action, const QVariant &card,
            const QString &detail, QString &error);

// The rows of a period, oldest first, with the user's name (USUARIO).
inline const QString SelectPeriodo =
    QStringLiteral("SELECT p.DATA, p.HORA, p.CODUSER, p.ACAO, p.CODCLIENTE, p.DETALHE,"
                   " (SELECT NOMEUSER FROM Users WHERE CODUSER = p.CODUSER) \"USUARIO\""
                   " FROM Privacidade p WHERE p.DATA BETWEEN ? AND ? ORDER BY p.DATA, p.HORA");

// "Registro de privacidade" of a period.
Report::Definition reportDefinition(const QDate &inicio, const QDate &fim);

} // namespace PrivacyLog
