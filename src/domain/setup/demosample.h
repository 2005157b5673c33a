#pragma once

#include <QSqlDatabase>
#include <QString>

// A small invented sample (customers, purchases, gifts ...) for trying the program out.
// Only a database without customers takes it: a shop's own data is never mixed with it.
namespace DemoSample {

struct Written {
    int customers = 0;
    int purchases = 0;
};
bool fill(QSqlDatabase db, Written *written, QString *error);

} // namespace DemoSample
