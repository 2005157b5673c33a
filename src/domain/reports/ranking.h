#pragma once

#include "db/keysetpages.h"
#include "report/reportdefinition.h"
#include "report/reportlayout.h"

#include <QDate>
#include <QSqlDatabase>
#include <functional>
#include <memory>

// The customer ranking by average ticket or by the points of the purchases, in work
// tables private to the connection (columns as Tab006a and Tab006b), so that another
// workstation's calculation never replaces this one's before it prints. Each step is
// one set-based statement; the whole calculation is one transaction, so a failure
// leaves the previous ranking in place.
namespace Ranking {

enum class Tipo { TicketMedio, Pontos };

struct Progress {
    // A step starts: caption of the status group and the number of its items.
    std::function<void(const QString &caption, int items)> begin;
    // The step's items are done.
    std::function<void(int done)> advance;
};

inline const QString Preparando = QStringLiteral(" Preparando as tabelas... ");
inline const QString CalculandoVendas = QStringLiteral(" Calculando as vendas... ");
inline const QString CalculandoPontos = QStringLiteral(" Calculando os pontos... ");
inline const QString CalculandoTM = QStringLiteral(" Calculando o Ticket Médio (TM)... ");
inline const QString CalculandoPosicao = QStringLiteral(" Calculando a Posição do Ranking... ");
inline const QString Calculado = QStringLiteral(" Ranking calculado com sucesso... ");

// The period covers purchases only when both dates are valid; otherwise every purchase.
bool hasPeriod(const QDate &inicio, const QDate &fim);

// The statement that fills the type's work table (with INICIO and FIM as parameters
// when period); what calculateRanking runs, for the benchmark to run alone.
QString fillStatement(Tipo tipo, bool period);

bool calculateRanking(QSqlDatabase db, Tipo tipo, const QDate &inicio, const QDate &fim,
                      const Progress &progress, QString *error);

// The work table of a type and the statement that reads it in ranking order, limited to
// the first n positions when n > 0.
QString workTableOf(Tipo tipo);
QString selectRanking(Tipo tipo, int n);

// The period line of the printed list; over the whole base it says so.
QString periodText(const QDate &inicio, const QDate &fim);

// Where a window keeps the rows of one type of ranking: a connection of its own, a copy
// of the window's, made anew by each calculation. Its work tables start empty, and the
// previous ranking goes with its connection, at once: emptying a million rows of them
// and collecting what the delete left cost more than writing the new ones. A failed
// calculation keeps the previous ranking and its connection.
class Workspace {
  public:
    explicit Workspace(QSqlDatabase source);
    ~Workspace();
    Workspace(const Workspace &) = delete;
    Workspace &operator=(const Workspace &) = delete;

    // Calculates into a new connection; on success show(db) runs on it (to read what the
    // window shows from there) before the previous one is closed.
    bool calculate(Tipo tipo, const QDate &inicio, const QDate &fim, const Progress &progress,
                   const std::function<bool(QSqlDatabase db, QString *error)> &show,
                   QString *error);
    // The connection holding the last calculation (the source before the first).
    QSqlDatabase db() const;

  private:
    QString m_source;
    QString m_name;
};

// What the window's grid shows of a ranking (position, customer and the ranked value),
// a page at a time in the order of the positions.
std::unique_ptr<KeysetPages> gridPages(QSqlDatabase db, Tipo t);

} // namespace Ranking

// The list report of the average-ticket ranking.
struct RankingByTicketList {
    static Report::Definition reportDefinition(const QString &periodText);
};
// The list report of the points ranking.
struct RankingByPointsList {
    static Report::Definition reportDefinition(const QString &periodText);
};
// The mailing labels of each ranking.
struct RankingByTicketLabels {
    static Report::Layout layout(const Report::DataSource &ranking);
};
struct RankingByPointsLabels {
    static Report::Layout layout(const Report::DataSource &ranking);
};
