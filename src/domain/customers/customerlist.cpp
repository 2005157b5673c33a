#include "domain/customers/customerlist.h"

#include "db/dataset.h"
#include "domain/heldrows.h"

CustomerList::CustomerList(QSqlDatabase db, QObject *parent)
    : QObject(parent), m_customers(new DataSet(db, QStringLiteral("Clientes"), this)),
      m_search(m_customers) {
    m_customers->setKeyColumns({QStringLiteral("CODCLIENTE")});
    m_customers->setHeldText(HeldRows::Customer);
    m_customers->setGenerator(QStringLiteral("CODCLIENTE"), QStringLiteral("AI_CLIENTES"),
                              DataSet::GeneratorTiming::OnPostWhenEmpty);
}

CustomerList::~CustomerList() = default;

bool CustomerList::open() {
    if (m_customers->isOpen())
        return true;
    // Only the rows around the current customer are read: the list opens at once on any
    // number of customers, and each search is one indexed query. The rows hold the
    // search grid's columns; the record reads the rest of its customer.
    return m_customers->openWindow(
        WindowRows,
        {QStringLiteral("CODCLIENTE"), QStringLiteral("CARTAOADICIONAL"), QStringLiteral("CLIENTE"),
         QStringLiteral("CPF"), QStringLiteral("TELRES"), QStringLiteral("TELCOM"),
         QStringLiteral("TELCELULAR"), QStringLiteral("ENDERECO"), QStringLiteral("NUMERO"),
         QStringLiteral("COMPLEMENTO"), QStringLiteral("BAIRRO"), QStringLiteral("BLOQUEADO")});
}
