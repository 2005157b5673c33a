#pragma once

#include "report/reportlayout.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// "Dados do cliente": everything the programme holds on one customer, for the customer
// who asks what the shop keeps about them.
namespace CustomerData {

struct Line {
    QString caption;
    QString value;
};
struct Section {
    QString title;
    QList<Line> lines; // empty: the section has nothing for this customer
};
struct Sheet {
    int card = 0;
    QString name;
    QList<Section> sections;
};

enum class Outcome { Done, UnknownCard, Failed };

// Reads the customer's record, consent, balances and every movement.
Outcome read(QSqlDatabase db, int card, Sheet &out, QString *error);
// Reads the sheet and records the report in Privacidade in the name of codUser, with
// detail (who else asked, when there is no user).
Outcome report(QSqlDatabase db, int card, const QString &codUser, Sheet &out, QString *error,
               const QString &detail = {});

// The sheet as terminal text: a title line, then each section with "caption: value".
QString text(const Sheet &s);
// The sheet as a report: one line per caption, long and multi-line values continued on
// the lines below.
Report::Layout layout(const Sheet &s);

} // namespace CustomerData
