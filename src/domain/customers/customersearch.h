#pragma once

#include <QString>
#include <functional>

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
    // The search of a name or street while the user types, without waiting for the server:
    // the customer found becomes current when the answer comes back, if wanted() still
    // holds then (the text is still the one searched).
    void searchWhileTyping(Tipo tipo, const QString &texto, const std::function<bool()> &wanted);
    // The message shown when a search of this kind finds nothing (empty: none).
    static QString notFoundMessage(Tipo tipo);

  private:
    DataSet *m_customers;
};
