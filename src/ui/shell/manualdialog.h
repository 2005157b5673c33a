#pragma once

#include <QDialog>

class QPushButton;

// "Manual de Operação": tells where the manual is kept and opens it.
class ManualDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ManualDialog(QWidget *parent = nullptr);
    QPushButton *btAbrir = nullptr;
    QPushButton *btOk = nullptr;
};
