/*
 * Reads the customer record's lookup lists and gives the fixed state codes. Each List value
 * indexes one row of a table that holds the select, the column shown and the code column, and
 * Db::choices does the reading.
 */
#include "domain/customers/recordlists.h"

#include <QStringList>

namespace RecordLists {

bool read(QSqlDatabase db, List list, QList<Choice> *out, QString *error) {
    static const struct {
        const char *select;
        const char *shown;
        const char *code;
    } lists[] = {
        {"Select * from Sexo order by SEXO", "SEXO", "CODSEXO"},
        {"Select * from Profissoes order by PROFISSAO", "PROFISSAO", "CODPROFISSAO"},
        {"Select * from EstadoCivil order by ESTADOCIVIL", "ESTADOCIVIL", "CODESTCIVIL"},
        {"Select * from Faixas order by FAIXA", "FAIXA", "CODFAIXA"},
        {"Select * from Times order by NOMETIME", "NOMETIME", "CODTIME"},
    };
    // list must be one of the five enumerators, since it indexes the table directly; the enum's
    // order must match the rows above.
    const auto &l = lists[int(list)];
    return Db::choices(db, QString::fromLatin1(l.select), QString::fromLatin1(l.shown),
                       QString::fromLatin1(l.code), out, error);
}

const QStringList &states() {
    static const QStringList s{"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                               "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                               "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    return s;
}

} // namespace RecordLists
