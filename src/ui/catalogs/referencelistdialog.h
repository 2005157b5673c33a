#pragma once

#include "domain/catalogs/referencecatalog.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

// The window of the reference-list pattern: edit fields bound to the current row,
// the grid and the seven buttons, configured by a ReferenceCatalog::Member.
class TFormCadastroSimples : public QDialog {
    Q_OBJECT
  public:
    TFormCadastroSimples(QSqlDatabase db, ReferenceCatalog::Member member,
                         QWidget *parent = nullptr);
    ~TFormCadastroSimples() override;

    ReferenceCatalog::Editor &editor() { return m_editor; }
    // The edit field of a column (nullptr when the member has none).
    QLineEdit *field(const QString &column) const;
    // The automatic re-read period (60 s); tests shorten it.
    void setRefreshInterval(int ms);
    int refreshInterval() const;

    QTableView *DBGrid1 = nullptr;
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

class TFormFunc : public TFormCadastroSimples {
    Q_OBJECT
  public:
    explicit TFormFunc(QSqlDatabase db, QWidget *parent = nullptr);
};

class TFormProfissoes : public TFormCadastroSimples {
    Q_OBJECT
  public:
    explicit TFormProfissoes(QSqlDatabase db, QWidget *parent = nullptr);
};

class TFormFaixas : public TFormCadastroSimples {
    Q_OBJECT
  public:
    explicit TFormFaixas(QSqlDatabase db, QWidget *parent = nullptr);
};

class TFormTimes : public TFormCadastroSimples {
    Q_OBJECT
  public:
    explicit TFormTimes(QSqlDatabase db, QWidget *parent = nullptr);
};

// Opens one of the reference windows modally by its class name ("TFormFunc",
// "TFormProfissoes", "TFormFaixas", "TFormTimes"), through the main window when there
// is one (at most one of each kind). For the menu and the customer record's buttons.
int runReferenceWindow(const QString &kind, QSqlDatabase db, QWidget *parent);
