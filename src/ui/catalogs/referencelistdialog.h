#pragma once

#include "ui/catalogs/catalogprint.h"
#include "ui/kit/windowhost.h"

#include "domain/catalogs/referencecatalog.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

// The window of the reference-list pattern: edit fields bound to the current row,
// the grid and the seven buttons, configured by a ReferenceCatalog::Member.
class ReferenceListDialog : public QDialog {
    Q_OBJECT
  public:
    ReferenceListDialog(QSqlDatabase db, ReferenceCatalog::Member member,
                        QWidget *parent = nullptr);
    ~ReferenceListDialog() override;

  signals:
    // Closing changed a list the customer record shows (its table name).
    void customerListChanged(const QString &table);

  public:
    ReferenceCatalog::Editor &editor() { return m_editor; }
    // The edit field of a column (nullptr when the member has none).
    QLineEdit *field(const QString &column) const;
    // The automatic re-read period (60 s); tests shorten it.
    void setRefreshInterval(int ms);
    int refreshInterval() const;

    QTableView *DBGrid1 = nullptr;
    // What "Imprimir" does with the list (the preview; tests keep it).
    CatalogPrint::PrintAction printAction = CatalogPrint::preview;
    QPushButton *btIncluir = nullptr;
    QPushButton *btExcluir = nullptr;
    QPushButton *btAlterar = nullptr;
    QPushButton *btGravar = nullptr;
    QPushButton *btCancelar = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btFechar = nullptr;
    QTimer *Timer1 = nullptr;

    void btIncluirClick();
    void btExcluirClick();
    void btAlterarClick();
    void btGravarClick();
    void btCancelarClick();
    void btImprimirClick();
    void btFecharClick();

  protected:
    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;

  private:
    void setEditing(bool editing);
    void showRow();
    void focusFirst();

    ReferenceCatalog::Editor m_editor;
    QList<QLineEdit *> m_fields;
    bool m_closed = false;
};

enum class ReferenceList { Attendants, Professions, SalaryRanges, FootballTeams };

// Opens one of the reference windows modally, through host when there is one (at most
// one of each kind). For the menu and the customer record's buttons; a list the customer
// record shows is reported to customerListChanged when the window closes.
int runReferenceWindow(ReferenceList list, QSqlDatabase db, QWidget *parent,
                       WindowHost *host = nullptr,
                       const std::function<void(const QString &)> &customerListChanged = {});
