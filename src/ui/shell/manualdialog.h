#pragma once

#include <QDialog>

class QPushButton;

// "Manual de Operação": tells where the manual is kept.
class ManualDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ManualDialog(QWidget *parent = nullptr);
    QPushButton *btOk = nullptr;
};
