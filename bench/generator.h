#pragma once

#include <QSqlDatabase>
#include <QString>

// Invented customers for benchmarks: deterministic names, streets, cards, CPFs with
// valid check digits and telephones, so every benchmark sees the same data.
namespace BenchGenerator {

struct Customer {
    int code;
    QString card, name, cpf, telRes, telCom, telCel, street, number, district;
    bool inactive;
};
// The i-th customer (0-based) of the generated set.
Customer customer(int i);
// Inserts customers 0..count-1 into Clientes in one transaction; false with the error.
bool fillCustomers(QSqlDatabase db, int count, QString *error);
// A fresh installation in folder (LUMIVAR_HOME set to it), Conexao open on it.
bool makeInstallation(const QString &folder, QString *error);

} // namespace BenchGenerator
