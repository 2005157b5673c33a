/*
 * Writes rows to the Privacidade table and defines the report that lists them. record dates each
 * row with the current date and time, stores an empty codUser or detail as NULL, and passes detail
 * through Db::cut before inserting. The report reads the columns of SelectPeriodo and prefers its
 * USUARIO name over the user code.
 */
#include "domain/privacy/privacylog.h"

#include "db/database.h"
#include "report/catalogue.h"
#include "report/listreport.h"

#include <QDateTime>

Q_LOGGING_CATEGORY(lcPrivacy, "lumivar.privacy")

namespace PrivacyLog {

bool record(QSqlDatabase db, const QString &codUser, const QString &action, const QVariant &card,
            const QString &detail, QString &error) {
    // A single read of the clock, so the date and the time come from the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    // An empty detail becomes NULL before the cut, so the column holds NULL instead of an empty
    // string.
    const QVariant cut = Db::cut(db, QStringLiteral("Privacidade"), QStringLiteral("DETALHE"),
                                 detail.isEmpty() ? QVariant() : QVariant(detail));
    if (!Db::exec(db,
                  QStringLiteral("INSERT INTO Privacidade (DATA, HORA, CODUSER, ACAO, CODCLIENTE, "
                                 "DETALHE) VALUES (?, ?, ?, ?, ?, ?)"),
                  {now.date(), now.time(), codUser.isEmpty() ? QVariant() : QVariant(codUser),
                   action, card, cut},
                  error))
        return false;
    // Only the action: the card number and the detail name a person or a file of them.
    qCInfo(lcPrivacy) << "recorded:" << action;
    return true;
}

Report::Definition reportDefinition(const QDate &inicio, const QDate &fim) {
    using Report::Align;
    Report::Definition d = Report::catalogueDefinition(QStringLiteral("PrivacyRegisterList"),
                                                       QStringLiteral("Registro de privacidade"),
                                                       Report::periodLine(inicio, fim));
    Report::Column usuario{QStringLiteral("Usuário"), QStringLiteral("CODUSER"), 33, 25};
    // Shows the user's name from USUARIO, or the code when no Users row names that user.
    usuario.expression = [](const Report::Row &r) {
        const QString name = r.value(QStringLiteral("USUARIO")).toString();
        return name.isEmpty() ? r.value(QStringLiteral("CODUSER")).toString() : name;
    };
    // Each column starts one unit past the end of the previous one: Data ends at 0+17 = 17, Hora
    // starts at 18 and ends at 32, the user column starts at 33, and so on, up to Detalhe, which
    // ends at 115+75 = 190.
    Report::addColumns(
        d, {{QStringLiteral("Data"), QStringLiteral("DATA"), 0, 17},
            {QStringLiteral("Hora"), QStringLiteral("HORA"), 18, 14},
            usuario,
            {QStringLiteral("Ação"), QStringLiteral("ACAO"), 59, 38},
            {QStringLiteral("Nº Cartão"), QStringLiteral("CODCLIENTE"), 98, 16, Align::Center},
            {QStringLiteral("Detalhe"), QStringLiteral("DETALHE"), 115, 75}});
    Report::addSummaryLine(d, QStringLiteral("Total de registros: "), {}, true);
    return d;
}

} // namespace PrivacyLog
