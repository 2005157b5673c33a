#pragma once

#include "domain/settings/shopsettings.h"
#include "foundation/workstationsettings.h"

#include "domain/points/offlinecounter.h"
#include "domain/points/pendingpurchases.h"
#include "domain/points/purchaseentry.h"

#include "ui/kit/cpffield.h"
#include "ui/kit/numberedit.h"
#include "ui/kit/textlistmodel.h"

#include <QDialog>
#include <QSqlRecord>
#include <atomic>
#include <memory>
#include <optional>

class CustomerLookup;
class QComboBox;

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
struct VoucherData;

// "Lançamento de Pontos": the counter window that stores a purchase and its points.
class QuickEntryDialog : public QDialog {
    Q_OBJECT
  public:
    QuickEntryDialog(QSqlDatabase db, const WorkstationSettings &workstation,
                     QWidget *parent = nullptr);
    ~QuickEntryDialog() override;
    // The user who signed in: the purchases kept at the workstation record them.
    void setUser(const QString &codUser) { m_counter.setUser(codUser); }

    QLineEdit *edCartao = nullptr;
    QLineEdit *edCartaoAdicional = nullptr;
    CpfField *edCPF = nullptr;
    QLineEdit *edTel = nullptr;
    QComboBox *ComboCli = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblTelefones = nullptr;
    QComboBox *ComboAtend = nullptr;
    NumberEdit *dbValor = nullptr;
    QLineEdit *dbPontos = nullptr;
    QLabel *lblPontos = nullptr;
    QPushButton *btConfirmar = nullptr;
    QPushButton *btFechar = nullptr;
    QPushButton *btNovaProcura = nullptr;
    // The status line while the server cannot be reached.
    QLabel *lblConexao = nullptr;

    void btConfirmarClick();
    void btNovaProcuraClick();
    // Looks the customer up from one of the five boxes (as leaving the box does).
    void runSearch(PurchaseEntry::Key key);
    // Points of the value typed; false (with the message) when it is no number.
    bool dbValorExit();
    std::optional<QSqlRecord> cliente() const { return m_customer; }
    double purchasePoints() const { return m_pontos; }

  protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void keyPressEvent(QKeyEvent *e) override;

  private:
    void setUpLookup();
    void loadNames();
    void prepareStatements();
    void addNames(const QStringList &names);
    void showCustomer(const QSqlRecord &c);
    QWidget *searchBox(int i) const;
    std::optional<PurchaseEntry::Key> searchKey(const QWidget *w) const;
    bool boxEmpty(PurchaseEntry::Key key) const;

    // While the server cannot be reached: purchases by card, kept at the workstation.
    bool startAway();
    bool noteServerAway();
    void offlineSearch(PurchaseEntry::Key key);
    void retryServer();
    void showConnectionState();
    void keptVoucher(VoucherData &v) const;

    QSqlDatabase m_db;
    PurchaseEntry m_entry;
    PendingPurchases m_store;
    OfflineCounter m_counter;
    QTimer *m_retry = nullptr;
    ShopSettings m_config;
    WorkstationSettings m_workstation;
    bool m_ready = false;
    double m_reaisPorPonto = 0;
    QList<QPair<QString, QString>> m_atendentes; // (name, code)
    std::optional<QSqlRecord> m_customer;
    double m_pontos = 0;
    CustomerLookup *m_lookup = nullptr;
    TextListModel *m_names = nullptr; // ComboCli's list
    bool m_namesAsked = false;
    std::shared_ptr<std::atomic<bool>> m_stopNames = std::make_shared<std::atomic<bool>>(false);
};
