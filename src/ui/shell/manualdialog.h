#pragma once

#include <QDialog>

class QPushButton;

// "Manual de Operação": tells where the manual is kept.
class TFormManual : public QDialog {
    Q_OBJECT
  public:
    explicit TFormManual(QWidget *parent = nullptr);
    QPushButton *btOk = nullptr;
};
