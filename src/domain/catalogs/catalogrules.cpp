/*
 * Turns what the gift and product dialogs hold into column values on a DataSet row, and finds a
 * row in a list by the start of its description. applyGift writes INATIVO first and then, once the
 * description passes, the columns both gift types share; it then branches on the type, either
 * requiring a nonzero points value and clearing CODPRODUTO and QTDE, or requiring a product and a
 * positive quantity and clearing PONTOS. A returned Problem names the field to focus, and the row
 * keeps whatever was written before the stop.
 */
#include "domain/catalogs/catalogrules.h"

#include "db/dataset.h"
#include "foundation/formats.h"

namespace CatalogRules {

namespace {
// Blank text and text that Formats::parseNumber rejects both give an invalid QVariant, so callers
// must look at the text itself to tell the two apart.
QVariant number(const QString &text) {
    double d = 0;
    if (text.trimmed().isEmpty() || !Formats::parseNumber(text.trimmed(), d))
        return {};
    return d;
}

// A whole number after trimming: " 12 " gives 12, while "1,5", "abc" and "" give an invalid
// QVariant.
QVariant integer(const QString &text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? QVariant(v) : QVariant();
}

// Empty text is written as no value rather than as an empty string.
QVariant textOrNull(const QString &text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}
} // namespace

// Only the first character counts: "1-Pontos" is true, while "2-Produtos / Serviços" and an empty
// text are false.
bool isPointsType(const QString &tipo) {
    return tipo.startsWith(u'1');
}

std::optional<Problem> applyGift(DataSet &row, const Gift &g) {
    row.setValue(QStringLiteral("INATIVO"), g.inativo ? QStringLiteral("T") : QStringLiteral("F"));
    if (g.descricao.isEmpty())
        return Problem{QStringLiteral("Preencha o campo Brinde!"), GiftField::Descricao};
    row.setValue(QStringLiteral("DESCRICAO"), g.descricao.toUpper());
    // Only the type's leading digit is stored, so "1-Pontos" is written as "1"; an empty type is
    // written as no value.
    row.setValue(QStringLiteral("TIPORESGATE"), textOrNull(g.tipo.left(1)));
    row.setValue(QStringLiteral("OBS"), textOrNull(g.obs));
    row.setValue(QStringLiteral("ESTOQUE"), integer(g.estoque));
    if (isPointsType(g.tipo)) {
        const QVariant pontos = number(g.pontos);
        // Text that is present but not a number gets the number message; a blank field falls
        // through to the check below.
        if (!g.pontos.trimmed().isEmpty() && !pontos.isValid())
            return Problem{Formats::invalidNumberMessage(g.pontos), GiftField::Pontos};
        // A gift of no points could be taken without end.
        if (!pontos.isValid() || pontos.toDouble() == 0)
            return Problem{QStringLiteral("Preencha o campo Pontos!"), GiftField::Pontos};
        row.setValue(QStringLiteral("PONTOS"), pontos);
        row.setValue(QStringLiteral("CODPRODUTO"), QVariant());
        row.setValue(QStringLiteral("QTDE"), QVariant());
        return std::nullopt;
    }
    // An invalid value (no product box shown) and a null one (shown but empty) are both refused.
    if (!g.codProduto.isValid() || g.codProduto.isNull())
        return Problem{QStringLiteral("Preencha o campo Produto!"), GiftField::Produto};
    const QVariant qtde = integer(g.qtde);
    // Judged by the number, not the text: "00", " 0" and "0,0" cost nothing either.
    if (!qtde.isValid() || qtde.toInt() <= 0)
        return Problem{QStringLiteral("Preencha o campo Quantidade!"), GiftField::Quantidade};
    row.setValue(QStringLiteral("CODPRODUTO"), g.codProduto);
    row.setValue(QStringLiteral("QTDE"), qtde);
    row.setValue(QStringLiteral("PONTOS"), QVariant());
    return std::nullopt;
}

void applyProduct(DataSet &row, const QString &codExterno, const std::optional<QString> &descricao,
                  bool inativo) {
    row.setValue(QStringLiteral("INATIVO"), inativo ? QStringLiteral("T") : QStringLiteral("F"));
    row.setValue(QStringLiteral("CODINTERNO"), textOrNull(codExterno));
    if (descricao)
        row.setValue(QStringLiteral("DESCRICAO"), textOrNull(descricao->toUpper()));
}

bool searchByPrefix(DataSet &list, const QString &text) {
    list.sortBy(QStringLiteral("DESCRICAO"), Qt::AscendingOrder);
    return list.locate(QStringLiteral("DESCRICAO"), text, DataSet::Prefix);
}

} // namespace CatalogRules
