#pragma once

#include <QString>

class DataSet;

// The searches of "Procurar clientes" over the shared customer list: each orders the
// list by the column searched and makes the customer found current (one indexed query
// on a windowed list).
class CustomerSearch {
  public:
    explicit CustomerSearch(DataSet *customers) : m_customers(customers) {}

    enum Tipo { Cartao, CartaoAdicional, CPF, Telefone, Nome, Endereco };
    // False when nothing matched (the current row then stays).
    bool runSearch(Tipo tipo, const QString &texto);
    // The message shown when a search of this kind finds nothing (empty: none).
    static QString notFoundMessage(Tipo tipo);

  private:
    DataSet *m_customers;
};
