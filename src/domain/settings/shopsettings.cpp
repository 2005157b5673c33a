/*
 * Reads the first Config row, through the kept-transaction reader, into a ShopSettings, converting
 * each column to its field. On a read error the target is left untouched and false is returned.
 * When the table has no row, the target is reset to defaults with found left false.
 */
#include "domain/settings/shopsettings.h"

#include "db/keptreads.h"

bool ShopSettings::read(QSqlDatabase db, ShopSettings *s, QString *error) {
    // Every window reads the row when it opens: one exchange in the kept transaction.
    QSqlRecord r;
    bool found = false;
    if (!Db::KeptReads::row(db, QStringLiteral("Select first 1 * from Config"), {}, &r, &found,
                            error))
        return false;
    *s = ShopSettings();
    if (!found)
        return true;
    // Values go through QVariant conversions, so a null or non-numeric column gives an empty text
    // or 0.
    const auto text = [&r](const char *column) {
        return r.value(QLatin1String(column)).toString();
    };
    const auto number = [&r](const char *column) {
        return r.value(QLatin1String(column)).toDouble();
    };
    s->found = true;
    s->reaisPerPoint = number("PONTOS");
    s->redemptionNotes = text("OBS");
    // Flags need exact upper-case values: PEDIRSENHA only "T", FILIPETA only "S".
    s->askPaymentPassword = text("PEDIRSENHA") == QStringLiteral("T");
    s->paymentPassword = text("SENHAPAGTO");
    s->mobileAreaCode = text("DDD");
    s->defaultCity = text("CIDADE");
    s->defaultState = text("UF");
    s->inactiveMonths = r.value(QStringLiteral("MESESINATIVOS")).toInt();
    const char *tm[6] = {"TM1", "TM2", "TM3", "TM4", "TM5", "TM6"};
    // Columns TM1 to TM6 fill averageTicketReais[0] to [5] in order.
    for (int i = 0; i < 6; ++i)
        s->averageTicketReais[i] = number(tm[i]);
    s->companyName = text("EMPRESA");
    s->companyAddress = text("ENDERECO");
    s->companyDistrict = text("BAIRRO");
    s->companyCity = text("CIDADEEMPRESA");
    s->companyState = text("UFEMPRESA");
    s->companyPhones = text("TELEMPRESA");
    s->companyOtherContact = text("OUTROSEMPRESA");
    s->path = text("PATH");
    s->printVoucher = text("FILIPETA") == QStringLiteral("S");
    s->printerType = text("TIPOIMPRESSORA");
    s->linesAfterVoucher = r.value(QStringLiteral("LINHASAPOS")).toInt();
    s->advertisingMessage = text("MSGPUB");
    s->cnpj = text("CNPJ");
    s->pointsValidityMonths = r.value(QStringLiteral("VALIDADE")).toInt();
    return true;
}
