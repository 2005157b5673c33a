#include "domain/customers/customersearch.h"

#include "db/dataset.h"

bool CustomerSearch::ordenaELocaliza(const QString &column, const QVariant &value, int options) {
    m_clientes->sortBy(column);
    return m_clientes->locate(column, value, options);
}

bool CustomerSearch::procura(Tipo tipo, const QString &texto) {
    switch (tipo) {
    case Cartao: {
        bool ok = false;
        const qlonglong codigo = texto.trimmed().toLongLong(&ok);
        m_clientes->sortBy(QStringLiteral("CODCLIENTE"));
        return ok && m_clientes->locate(QStringLiteral("CODCLIENTE"), codigo, DataSet::Exact);
    }
    case CartaoAdicional:
        return ordenaELocaliza(QStringLiteral("CARTAOADICIONAL"), texto, DataSet::Prefix);
    case CPF:
        return ordenaELocaliza(QStringLiteral("CPF"), texto, DataSet::Exact);
    case Telefone:
        for (const char *col : {"TELRES", "TELCOM", "TELCELULAR"})
            if (ordenaELocaliza(QString::fromLatin1(col), texto, DataSet::Exact))
                return true;
        return false;
    case Nome:
        return ordenaELocaliza(QStringLiteral("CLIENTE"), texto, DataSet::Prefix);
    case Endereco:
        return ordenaELocaliza(QStringLiteral("ENDERECO"), texto, DataSet::Prefix);
    }
    return false;
}

QString CustomerSearch::naoEncontrado(Tipo tipo) {
    switch (tipo) {
    case Cartao:
    case CartaoAdicional:
        return QStringLiteral("Este Cartão não está cadastrado !");
    case CPF:
        return QStringLiteral("Este CPF não está cadastrado !");
    case Telefone:
        return QStringLiteral("Este telefone não está cadastrado !");
    case Nome:
    case Endereco:
        break;
    }
    return {};
}
