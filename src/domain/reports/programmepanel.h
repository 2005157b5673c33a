#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// The figures and series of the management panel ("Painel do programa"), read with one
// set-based statement each, so that a test or a benchmark can compute them without a window.
namespace ProgrammePanel {

struct Figures {
    // The period.
    qint64 purchases = 0;
    double purchasesValue = 0;
    double averageTicket = 0;
    double pointsEarned = 0;
    double pointsRedeemed = 0;
    double pointsCredited = 0;
    double pointsDebited = 0;
    qint64 newCustomers = 0;
    qint64 buyingCustomers = 0;
    // The programme as it stands, whatever the period.
    double outstandingPoints = 0;
    double outstandingValue = 0; // reais, at the settings' reais per point
    qint64 activeCustomers = 0;
    qint64 inactiveCustomers = 0;
};

// One calendar month of the period; every month from the start's to the end's is
// present, months without movement with zeros.
struct Month {
    QDate month; // first day of the month
    qint64 purchases = 0;
    double value = 0;
    double averageTicket = 0;
    double pointsEarned = 0;
    double pointsRedeemed = 0;
    qint64 newCustomers = 0;
};

struct Band {
    QString caption; // as the settings window captions the band, with its limits
    qint64 customers = 0;
};

struct Ranked {
    int code = 0;
    QString name;
    double value = 0;
};

struct Result {
    QDate from, to;
    Figures figures;
    QList<Month> months;
    // "Poucos lucrativos", "Lucrativos", "Mais Lucrativos", "Excepcionais", then
    // "Fora das faixas" for average tickets that fall between bands the settings leave open.
    QList<Band> bands;
    QList<Ranked> topByTicket; // at most ten, best first
    QList<Ranked> topByPoints;
};

// The settings the panel reads: reais per point and the average-ticket bands.
struct Settings {
    double reaisPerPoint = 0;
    double tm[6] = {0, 0, 0, 0, 0, 0};
};

// The statements the panel runs, in order, each with its bound parameters, so that the
// benchmark can hand exactly the same ones to isql. The first reads the settings.
struct Statement {
    QString label;
    QString sql;
    QVariantList binds;
};
// A branch code keeps purchases, redemptions and credits to that branch's rows (the
// customers' figures stay the whole programme's); empty reads every branch.
QList<Statement> statements(const QDate &from, const QDate &to, const Settings &settings,
                            const QString &branch = {});
Statement settingsStatement();

// Called before each statement with its index and the number of statements; returning
// false abandons the computation.
using Progress = std::function<bool(int step, int steps)>;

// Computes everything for the period [from, to]. False with the database's message on
// failure or when progress abandoned it.
bool compute(QSqlDatabase db, const QDate &from, const QDate &to, Result &out, QString *error,
             const Progress &progress = {}, const QString &branch = {});

// The default period: the first day of the month twelve months before today's, to today.
QDate defaultStart(const QDate &today);

// A figure as the window shows it and the panel prints it.
struct FigureText {
    QString name; // objectName of the window's label
    QString caption;
    QString text;
    bool programme = false; // the programme as it stands, not the period
};
QList<FigureText> figureTexts(const Figures &f);

// Month caption on charts: "jan/26".
QString monthCaption(const QDate &month);
// The band captions, with the limits formatted as the settings window shows them.
QStringList bandCaptions(const Settings &s);

} // namespace ProgrammePanel
