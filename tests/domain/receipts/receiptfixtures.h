#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// The hand-made receipts of tests/fixtures/nfce and the shop they were made for.
namespace ReceiptFixtures {

inline QString folder(const QString &sub) {
    return QStringLiteral(LUMIVAR_FIXTURES "/nfce/") + sub;
}

// The shop, its branch 2 and three customers with the CPFs the receipts carry, stored
// with and without punctuation; 10 reais a point.
inline QStringList shopRows() {
    return {QStringLiteral("UPDATE Config SET PONTOS = 10, CNPJ = '11.222.333/0001-81'"),
            QStringLiteral("INSERT INTO Lojas (CODLOJA, NOME, CNPJ) VALUES ('2', 'FILIAL', "
                           "'11222333000262')"),
            QStringLiteral("INSERT INTO Clientes (CODCLIENTE, CLIENTE, CPF, BLOQUEADO, PONTOS, "
                           "PONTOSACUMULADOS) VALUES (1, 'ANA', '529.982.247-25', 'N', 0, 0)"),
            QStringLiteral("INSERT INTO Clientes (CODCLIENTE, CLIENTE, CPF, PONTOS, "
                           "PONTOSACUMULADOS) VALUES (2, 'BIA', '11144477735', 0, 0)"),
            QStringLiteral("INSERT INTO Clientes (CODCLIENTE, CLIENTE, CPF, BLOQUEADO, PONTOS, "
                           "PONTOSACUMULADOS) VALUES (3, 'CAIO', '935.411.347-80', 'N', 0, 0)"),
            // Another record with ANA's CPF, inactive: the active one takes the points.
            QStringLiteral("INSERT INTO Clientes (CODCLIENTE, CLIENTE, CPF, BLOQUEADO) VALUES (4, "
                           "'ANA ANTIGA', '52998224725', 'S')")};
}

// Copies the named fixtures (relative to tests/fixtures/nfce) into to, keeping their folders.
inline bool copy(const QStringList &names, const QString &to) {
    for (const QString &n : names) {
        const QString target = to + u'/' + QFileInfo(n).fileName();
        if (!QFile::copy(folder(n), target))
            return false;
    }
    return true;
}

} // namespace ReceiptFixtures
