#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;

// The search box of the catalogue windows: one upper-case edit; Enter searches and
// closes, Esc closes without searching.
class CatalogSearchDialog : public QDialog {
    Q_OBJECT
  public:
    CatalogSearchDialog(const QString &name, const QString &caption, const QString &label,
                        std::function<void(const QString &)> search, QWidget *parent);
    QLineEdit *edProcura = nullptr;

  protected:
    void keyPressEvent(QKeyEvent *e) override;

  private:
    std::function<void(const QString &)> m_search;
};
