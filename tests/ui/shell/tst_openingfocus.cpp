/*
 * For each menu item in a table, the test opens its window from a main window backed by a test
 * database and checks which widget has focus by object name. It then types "12", and when that
 * widget is a writable line edit the digits must show in it. Modal windows are examined inside
 * Hands::onNextModal while trigger() runs their loop. MDI children are examined after one pass of
 * the event loop.
 */
#include "foundation/workstationsettings.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/startup.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <optional>

// A window opened from the main window starts in its first field: what the attendant
// types at once lands there.
class TstOpeningFocus : public QObject {
    Q_OBJECT
  private slots:
    void menuEntryStartsInFirstField_data();
    void menuEntryStartsInFirstField();
};

void TstOpeningFocus::menuEntryStartsInFirstField_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("modal");
    QTest::addColumn<QString>("field");
    // Each row gives the menu item's object name, whether its window opens as a modal dialog, and
    // the object name expected to hold focus; several reports expect "Inicio".
    const struct {
        const char *item;
        bool modal;
        const char *field;
    } rows[] = {
        {"Atendentes1", true, "dbCodigo"},
        {"Brindes1", false, "GradeBrindes"},
        {"Clientes1", false, "edProcCod"},
        {"FaixasSalariais1", true, "dbFaixa"},
        {"ProdutosServios1", false, "DBGrid1"},
        {"Profisses1", true, "dbProfissao"},
        {"imesdeFutebol1", true, "dbTime"},
        {"Usurios1", true, "dbCodigo"},
        {"CancelarPontos1", false, "rbInativos"},
        {"Compraspendentes1", true, "gridPendentes"},
        {"Configuraesdeimpresso1", true, "ComboImp"},
        {"ConfiguraesdoSistema1", true, "dbEMPRESA"},
        {"CreditarDebitarPontos1", false, "edCartao"},
        {"ExportarEmails1", true, "btExportar"},
        {"Exportardadosdeclientes1", true, "SrcList"},
        {"Importarnotasfiscais1", true, "edPasta"},
        {"Paineldoprograma1", false, "Inicio"},
        {"Aniversariantes1", false, "ComboMes"},
        {"BrindesResgatados1", true, "Inicio"},
        {"ClientesNovos1", false, "DataInicio"},
        {"ClientesInativos1", false, "GradeSQL"},
        {"PontosCreditadosDebitados1", true, "Inicio"},
        {"RankingdeClientes1", true, "Inicio"},
        {"VendasProdutosServios1", false, "Inicio"},
        {"VendasProdutosServios2", false, "Inicio"},
    };
    // Rows are named after their items, so a failure names the menu entry.
    for (const auto &r : rows)
        QTest::newRow(r.item) << QString::fromLatin1(r.item) << r.modal
                              << QString::fromLatin1(r.field);
}

void TstOpeningFocus::menuEntryStartsInFirstField() {
    QFETCH(QString, item);
    QFETCH(bool, modal);
    QFETCH(QString, field);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    ScriptedPresenter boxes;
    MainWindow m;
    registerWindows(&m, t.db(), WorkstationSettings::read());
    Hands hands(&m);
    QVERIFY(hands.ready());
    QAction *action = m.menuItem(item);
    // QAction::trigger does nothing on a disabled action, so an enabled one is required first.
    QVERIFY(action && action->isEnabled());

    // Digits typed at once go to the focused field; a line edit shows them.
    QString focused;
    // Stays empty unless focus was on a writable line edit, so the check on the typed text applies
    // only there.
    std::optional<QString> typed;
    bool seen = false;
    auto look = [&](Hands &h) {
        focused = h.focusName();
        // Taken before typing, so the edit checked is the one that had focus when the keys
        // arrived.
        QWidget *f = QApplication::focusWidget();
        h.type(QStringLiteral("12"));
        if (auto *edit = qobject_cast<QLineEdit *>(f); edit && !edit->isReadOnly())
            typed = edit->text();
    };
    if (modal) {
        // The handler runs inside the dialog's exec, and reject() ends it so trigger() returns;
        // seen proves the modal appeared. Rows marked modal must open a QDialog, since the cast
        // assumes one.
        Hands::onNextModal([&](QWidget *dialog) {
            Hands h(dialog);
            look(h);
            seen = true;
            static_cast<QDialog *>(dialog)->reject();
        });
        action->trigger();
        QVERIFY(seen);
    } else {
        action->trigger();
        // What the event loop does before the first key arrives.
        QApplication::processEvents();
        QMdiSubWindow *sub = m.area()->activeSubWindow();
        QVERIFY(sub && sub->widget());
        // Focus must already sit inside the new child, not stay in the main window.
        QVERIFY(sub->widget()->isAncestorOf(QApplication::focusWidget()));
        look(hands);
    }
    QCOMPARE(focused, field);
    if (typed)
        QVERIFY2(typed->contains(QStringLiteral("12")), qPrintable(*typed));
    m.area()->closeAllSubWindows();
}

QTEST_MAIN(TstOpeningFocus)
#include "tst_openingfocus.moc"
