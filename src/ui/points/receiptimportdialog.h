#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Importar notas fiscais": the purchases of the till's fiscal receipts in a folder. The
// preview lists what the import would take and every refusal with its reason, writing
// nothing; "Importar" stores them in the name of codUser.
class ReceiptImportDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ReceiptImportDialog(QSqlDatabase db, const QString &codUser = {},
                                 QWidget *parent = nullptr);

    QLineEdit *edPasta = nullptr;
    QPushButton *btProcurar = nullptr;
    QPushButton *btVisualizar = nullptr;
    QPushButton *btImportar = nullptr;
    QPushButton *btFechar = nullptr;
    QPlainTextEdit *memoRelatorio = nullptr;

    void btVisualizarClick();
    void btImportarClick();

  private:
    void runImport(bool dryRun);
    QSqlDatabase m_db;
    QString m_codUser;
};
