/*
 * Turns each kind of customer search into a seek on the shared windowed DataSet. For each kind it
 * picks the column searched, whether the text must match exactly or as a prefix, and how a card
 * number is read. runSearch waits for the answer, while searchWhileTyping hands a name or street
 * seek to the background. notFoundMessage supplies the text shown when runSearch returns false.
 */
#include "domain/customers/customersearch.h"

#include "db/dataset.h"
#include "domain/customers/cardnumber.h"

bool CustomerSearch::runSearch(Tipo tipo, const QString &texto) {
    switch (tipo) {
    case Cartao: {
        const std::optional<int> code = CardNumber::parse(texto, CardNumber::Form::Typed);
        // A card that is not a number matches nobody; the list is still put in card order.
        return m_customers->seek(QStringLiteral("CODCLIENTE"), code ? QVariant(*code) : QVariant(),
                                 DataSet::Exact);
    }
    case CartaoAdicional:
        return m_customers->seek(QStringLiteral("CARTAOADICIONAL"), texto, DataSet::Prefix);
    case CPF:
        return m_customers->seek(QStringLiteral("CPF"), texto, DataSet::Exact);
    case Telefone: {
        // Each column in turn; the list ends in the order of the one that matched, or of
        // the last one tried.
        const QStringList columns{"TELRES", "TELCOM", "TELCELULAR"};
        for (const QString &col : columns)
            if (m_customers->seek(col, texto, DataSet::Exact, col == columns.last()))
                return true;
        return false;
    }
    case Nome:
        return m_customers->seek(QStringLiteral("CLIENTE"), texto, DataSet::Prefix);
    case Endereco:
        return m_customers->seek(QStringLiteral("ENDERECO"), texto, DataSet::Prefix);
    }
    return false;
}

void CustomerSearch::searchWhileTyping(Tipo tipo, const QString &texto,
                                       const std::function<bool()> &wanted) {
    // Any kind other than Endereco searches CLIENTE, so a call with Cartao or CPF still seeks the
    // name by prefix.
    m_customers->seekInBackground(tipo == Endereco ? QStringLiteral("ENDERECO")
                                                   : QStringLiteral("CLIENTE"),
                                  texto, DataSet::Prefix, wanted);
}

QString CustomerSearch::notFoundMessage(Tipo tipo) {
    switch (tipo) {
    case Cartao:
    case CartaoAdicional:
        return QStringLiteral("Este Cartão não está cadastrado !");
    case CPF:
        return QStringLiteral("Este CPF não está cadastrado !");
    case Telefone:
        return QStringLiteral("Este telefone não está cadastrado !");
    case Nome:
    // Names and addresses have no message, and the empty result tells the caller to show nothing.
    case Endereco:
        break;
    }
    return {};
}
