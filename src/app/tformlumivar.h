#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QToolButton;

// The main window: menu, toolbar, logo and the area that holds the child windows.
class TFormLumivar : public QMainWindow {
    Q_OBJECT
  public:
    explicit TFormLumivar(QWidget *parent = nullptr);
    ~TFormLumivar() override;

    QString CodUserAtual;

    QToolBar *Barra = nullptr;
    QToolButton *btClientes = nullptr;
    QToolButton *btLanc = nullptr;
    QToolButton *btFechar = nullptr;
    QLabel *Logo = nullptr;
    QMdiArea *area() const { return m_area; }

    // The menu item whose objectName is name (e.g. "Clientes1"), or nullptr.
    QAction *menuItem(const QString &name) const;
    // Connects a menu item (by objectName) or toolbar handler to what it opens.
    void setHandler(const QString &name, std::function<void()> handler);
    // Runs the handler of a menu item as a click would (only when it is enabled).
    bool trigger(const QString &name);

    // At most one window of each kind: an open one is brought to the front,
    // otherwise create() makes it and it is shown maximised inside the main window.
    // A window that works on one customer carries owner, the text that names that
    // customer.
    QWidget *openChild(const QString &kind, const std::function<QWidget *()> &create,
                       const QString &owner = {});
    // False, after saying so, while the window of that kind is open for another owner:
    // it is never brought forward in place of the one asked for.
    bool childFreeFor(const QString &kind, const QString &owner);
    // A modal window of a kind; refused (returns -1) while one is open.
    int runModal(const QString &kind, const std::function<QDialog *()> &create);
    QWidget *openWindow(const QString &kind) const;

    // Asks "Deseja sair do sistema?" and closes the program on Yes.
    void Sair1Click();

  protected:
    void closeEvent(QCloseEvent *e) override;

  private:
    void buildMenu();
    void buildToolbar();

    QMdiArea *m_area = nullptr;
    QHash<QString, QAction *> m_items;
    QHash<QString, std::function<void()>> m_handlers;
    QHash<QString, QPointer<QWidget>> m_open;
};

// The program's main window (nullptr before it is created).
TFormLumivar *FormLumivar();

// Hides the main toolbar while a window is open and gives it back its visibility.
class ToolbarHider {
  public:
    ToolbarHider();
    ~ToolbarHider();

  private:
    bool m_wasVisible = false;
};
