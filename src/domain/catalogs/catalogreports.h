#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>

class DataSet;

// The list reports of the catalogues as plain definitions: the report engine turns
// one of these and the rows of a list into pages.
namespace CatalogReports {

struct Column {
    QString title;
    QString field;      // the list's column the text comes from
    double widthMm = 0; // column width on the page
    Qt::Alignment alignment = Qt::AlignLeft;
    // The printed text of a row; empty: the field's value as text.
    std::function<QString(const QSqlRecord &)> text;
};

struct ListReport {
    QString reportClass; // e.g. "TFormQRBrindes"
    QString title;       // the catalogue page header's title
    QPageSize::PageSizeId paper = QPageSize::Letter;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool printWhenEmpty = true;
    QList<Column> columns;

    // The printed text of one cell.
    QString cell(const Column &c, const QSqlRecord &row) const;
};

// "1-Pontos" for "1", "2-Produtos / Serviços" for anything else.
QString redemptionKindText(const QVariant &tipo);
// Gifts: "Ativo" only for "F".
QString giftStatus(const QVariant &inativo);
// Products: "Inativo" only for "T".
QString productStatus(const QVariant &inativo);

ListReport gifts();
ListReport produtos();
ListReport atendentes();
ListReport profissoes();
ListReport faixas();
ListReport times();

} // namespace CatalogReports
