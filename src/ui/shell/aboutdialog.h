#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QLabel;
class QLineEdit;
class QPushButton;

// "Sobre!": version and the licensed shop's data from the settings row.
class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AboutDialog(QWidget *parent = nullptr);
    // Reads the settings row; false (with the error) when the query fails.
    bool load(QSqlDatabase db, QString *error);

    QLabel *lblVersao = nullptr;
    QPushButton *btOk = nullptr;

  private:
    QLineEdit *field(const char *name);
};
