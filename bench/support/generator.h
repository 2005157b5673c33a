#pragma once

#include "db/connection.h"
#include <QDate>

#include <QSqlDatabase>
#include <QString>
#include <QVector>

// Invented customers for benchmarks: deterministic names, streets, cards, CPFs with
// valid check digits and telephones, so every benchmark sees the same data.
namespace BenchGenerator {

// The benchmarks' connection (Conexao), opened by the functions below.
Connection &connection();

struct Customer {
    int code;
    QString card, name, cpf, telRes, telCom, telCel, street, number, district;
    QString birth; // dd/mm/yyyy, as the customer form writes it
    bool inactive;
};
// The i-th customer (0-based) of the generated set.
Customer customer(int i);
// Inserts customers 0..count-1 into Clientes in one transaction; false with the error.
bool fillCustomers(QSqlDatabase db, int count, QString *error);
// A fresh installation in folder (LUMIVAR_HOME set to it), Conexao open on it.
bool makeInstallation(const QString &folder, QString *error);

// Purchases span two years, from PurchaseFirstDay to PurchaseLastDay; Config holds
// PurchaseReaisPerPoint reais per point and Funcionarios the attendants "001".."010".
inline const QDate PurchaseFirstDay{2024, 1, 1};
inline const QDate PurchaseLastDay{2025, 12, 31};
constexpr double PurchaseReaisPerPoint = 10.0;
constexpr int Attendants = 10;

struct Purchase {
    int number;   // NUMVENDA, 1-based
    int customer; // CODCLIENTE
    QDate date;
    int secondOfDay; // HORAVENDA
    QString attendant;
    double value;
    double points;
    QChar payment; // FormasPagto code
};
// The k-th purchase (0-based) of a run of purchases over customers; dates ascend with k.
// A quarter of the customers stop buying at a day of their own, so the base holds
// inactive customers as well as active ones.
Purchase purchase(qint64 k, qint64 purchases, int customers);

// Inserts purchases 0..purchases-1 into Vendas (NUMVENDA 1..N, AI_VENDAS set to N), the
// attendants and the points setting, and sets every customer's PONTOS, PONTOSACUMULADOS,
// ULTIMACOMPRA and BLOQUEADO from its purchases (customers without purchases keep zero
// points and no last purchase). Customers 1..customers must exist.
bool fillPurchases(QSqlDatabase db, int customers, int purchases, QString *error);

// makeInstallation + fillCustomers + fillPurchases. When the environment variable
// LUMIVAR_BENCH_CACHE names a folder, the filled database is kept there after the first
// run and later runs copy it instead of generating it again. note tells which happened.
bool makeFilledInstallation(const QString &folder, int customers, int purchases, QString *error,
                            QString *note = nullptr);

// Runs statements (each ending in ';', one after another) in one isql-fb session on file
// with SET STATS on, and gives the elapsed time of each in milliseconds as isql reports
// it; output gets all that isql printed.
QVector<double> isqlElapsed(const QString &file, const QString &statements, QString *output);

} // namespace BenchGenerator
