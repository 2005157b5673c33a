#pragma once

#include <QString>
#include <QVariant>
#include <optional>

class DataSet;

// What the gift and product dialogs write, without the dialogs.
namespace CatalogRules {

// Gift dialog fields as typed.
struct Gift {
    QString descricao;
    QString tipo; // the drop-down's text, "1-Pontos" or "2-Produtos / Serviços"
    QString pontos;
    QVariant codProduto; // the chosen product's code; invalid when none is shown
    QString qtde;
    QString estoque;
    QString obs;
    bool inativo = false;
};

enum class GiftField { Descricao, Pontos, Produto, Quantidade, Estoque };
struct Problem {
    QString message;
    GiftField field;
};

// True for the points type (the type text begins with "1").
bool isPointsType(const QString &tipo);

// Applies the save rules in their order to the row being inserted or edited:
// INATIVO, the description check, TIPORESGATE, the checks of the type and the nulling
// of the other type's columns. A problem stops there (the row stays in editing).
std::optional<Problem> applyGift(DataSet &row, const Gift &g);

// Product dialog: INATIVO from the check box; nothing else is checked. A description
// the user left as it was is passed as nullopt and not written.
void applyProduct(DataSet &row, const QString &codExterno, const std::optional<QString> &descricao,
                  bool inativo);

// Orders the list by description and moves to the first row whose description begins
// with text; the cursor stays when none does.
bool searchByPrefix(DataSet &list, const QString &text);

// The lists the gift and product windows edit.
inline const QString GiftsSelect = QStringLiteral(
    "Select IDBRINDE,DESCRICAO,TIPORESGATE,PONTOS,QTDE,CODPRODUTO,ESTOQUE,INATIVO,OBS,\n"
    "(Select Descricao from Produtos Where CodProduto=b.CodProduto) \"Produto\" from Brindes b\n"
    "Order By Descricao Asc");
inline const QString ProductsSelect =
    QStringLiteral("Select * from Produtos\nOrder By Descricao Asc");

} // namespace CatalogRules
