/*
 * Defines the printed catalog lists as ListReport values. Each value holds a form name, a title, a
 * page size and orientation, a flag that is false only for professions, where an empty list prints
 * nothing, and its columns. Each column holds a header, a field, a width, an alignment and an
 * optional text function. cell() turns one row into one column's text, and the helpers below map
 * flag and number fields to the text these columns show.
 */
#include "domain/catalogs/catalogreports.h"

#include "db/dataset.h"
#include "foundation/formats.h"

namespace CatalogReports {

namespace {
// A NULL value prints as an empty cell rather than a zero. Any other value goes through
// Formats::formatFloat with a two-decimal pattern for positive and negative amounts.
QString twoDecimals(const QSqlRecord &r, const QString &field) {
    const QVariant v = r.value(field);
    return v.isNull() ? QString()
                      : Formats::formatFloat(v.toDouble(), QStringLiteral("0.00;-0.00"));
}
} // namespace

// A column with a text function formats from the whole row, so it can test or combine fields.
// Otherwise the field's value is printed as it converts to text.
QString ListReport::cell(const Column &c, const QSqlRecord &row) const {
    if (c.text)
        return c.text(row);
    return row.value(c.field).toString();
}

// Only the text "1" means points. Any other value, NULL and empty included, prints as products or
// services.
QString redemptionKindText(const QVariant &tipo) {
    return tipo.toString() == QStringLiteral("1") ? QStringLiteral("1-Pontos")
                                                  : QStringLiteral("2-Produtos / Serviços");
}

// For gifts, only "F" is active, so NULL, empty or any other flag prints as inactive.
QString giftStatus(const QVariant &inativo) {
    return inativo.toString() == QStringLiteral("F") ? QStringLiteral("Ativo")
                                                     : QStringLiteral("Inativo");
}

// For products the test is reversed: only "T" is inactive, so a NULL flag prints as active. This
// is unlike giftStatus.
QString productStatus(const QVariant &inativo) {
    return inativo.toString() == QStringLiteral("T") ? QStringLiteral("Inativo")
                                                     : QStringLiteral("Ativo");
}

ListReport gifts() {
    const QString pontos = QStringLiteral("PONTOS");
    return {
        QStringLiteral("TFormQRBrindes"),
        QStringLiteral("Cadastro de Brindes"),
        QPageSize::Letter,
        QPageLayout::Portrait,
        true,
        {{QStringLiteral("Brindes"), QStringLiteral("DESCRICAO"), 50, Qt::AlignLeft, {}},
         {QStringLiteral("Tipo de Resgate"), QStringLiteral("TIPORESGATE"), 34, Qt::AlignLeft,
          [](const QSqlRecord &r) {
              return redemptionKindText(r.value(QStringLiteral("TIPORESGATE")));
          }},
         {QStringLiteral("Pontos"), pontos, 16, Qt::AlignHCenter,
          [](const QSqlRecord &r) {
              // NULL points print as an empty cell rather than 0. Other values go through
              // Formats::plain.
              const QVariant v = r.value(QStringLiteral("PONTOS"));
              return v.isNull() ? QString() : Formats::plain(v.toDouble());
          }},
         {QStringLiteral("Produtos / Serviços"), QStringLiteral("Produto"), 50, Qt::AlignLeft, {}},
         {QStringLiteral("Qtde"), QStringLiteral("QTDE"), 12, Qt::AlignHCenter, {}},
         {QStringLiteral("Estoque"), QStringLiteral("ESTOQUE"), 14, Qt::AlignHCenter, {}},
         {QStringLiteral("Status"), QStringLiteral("INATIVO"), 14, Qt::AlignLeft,
          [](const QSqlRecord &r) { return giftStatus(r.value(QStringLiteral("INATIVO"))); }}}};
}

ListReport produtos() {
    return {
        QStringLiteral("TFormQRProd"),
        QStringLiteral("Cadastro de Produtos/Serviços"),
        QPageSize::Letter,
        QPageLayout::Portrait,
        true,
        {{QStringLiteral("Código Interno"), QStringLiteral("CODPRODUTO"), 25, Qt::AlignLeft, {}},
         {QStringLiteral("Código Externo"), QStringLiteral("CODINTERNO"), 25, Qt::AlignLeft, {}},
         {QStringLiteral("Produto/Serviço"), QStringLiteral("DESCRICAO"), 110, Qt::AlignLeft, {}},
         {QStringLiteral("Status"), QStringLiteral("INATIVO"), 20, Qt::AlignLeft,
          [](const QSqlRecord &r) { return productStatus(r.value(QStringLiteral("INATIVO"))); }}}};
}

ListReport atendentes() {
    return {QStringLiteral("TFormQRAtendentes"),
            QStringLiteral("Cadastro de Atendentes"),
            QPageSize::Letter,
            QPageLayout::Portrait,
            true,
            {{QStringLiteral("Código"), QStringLiteral("CODFUNC"), 20, Qt::AlignLeft, {}},
             {QStringLiteral("Atendente"), QStringLiteral("FUNCIONARIO"), 90, Qt::AlignLeft, {}}}};
}

// This is the only list here on A4 paper. The others use Letter.
ListReport profissoes() {
    return {QStringLiteral("TFormQRProfissao"),
            QStringLiteral("Cadastro de Profissões"),
            QPageSize::A4,
            QPageLayout::Portrait,
            false, // an empty professions list prints nothing
            {{QStringLiteral("Profissão"), QStringLiteral("PROFISSAO"), 120, Qt::AlignLeft, {}}}};
}

// The minimum and maximum of each salary range are right-aligned, with two decimals, through
// twoDecimals.
ListReport faixas() {
    return {QStringLiteral("TFormQRFaixas"),
            QStringLiteral("Cadastro de Faixas Salariais"),
            QPageSize::Letter,
            QPageLayout::Portrait,
            true,
            {{QStringLiteral("Faixa Salarial"), QStringLiteral("FAIXA"), 100, Qt::AlignLeft, {}},
             {QStringLiteral("Mínimo"), QStringLiteral("MINIMO"), 30, Qt::AlignRight,
              [](const QSqlRecord &r) { return twoDecimals(r, QStringLiteral("MINIMO")); }},
             {QStringLiteral("Máximo"), QStringLiteral("MAXIMO"), 30, Qt::AlignRight,
              [](const QSqlRecord &r) { return twoDecimals(r, QStringLiteral("MAXIMO")); }}}};
}

// A single column: the football team's name.
ListReport times() {
    return {
        QStringLiteral("TFormQRTimes"),
        QStringLiteral("Cadastro de Times de Futebol"),
        QPageSize::Letter,
        QPageLayout::Portrait,
        true,
        {{QStringLiteral("Time de futebol"), QStringLiteral("NOMETIME"), 90, Qt::AlignLeft, {}}}};
}

} // namespace CatalogReports
