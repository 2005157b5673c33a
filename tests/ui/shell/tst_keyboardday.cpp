#include "foundation/workstationsettings.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/reports/rankingdialog.h"
#include "ui/security/logindialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/startup.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <functional>

// A working day with the keyboard alone, from the login to "Sair": every window on the
// way is reached and used by keys, and each step leaves its effect in the database or
// in the file.
class TstKeyboardDay : public QObject {
    Q_OBJECT
  private slots:
    void wholeDay();
};

namespace {
// Acts on the modal window of that title as soon as it shows; a step that fails leaves
// its window closed, not the test waiting.
void whenModal(const QString &title, std::function<void(QWidget *)> act) {
    Hands::onNextModal(
        [act](QWidget *modal) {
            const auto close = qScopeGuard([modal = QPointer<QWidget>(modal)] {
                if (auto *d = qobject_cast<QDialog *>(modal.data()); d && d->isVisible())
                    d->reject();
            });
            act(modal);
        },
        title);
}

QString activeChild(MainWindow &m) {
    QMdiSubWindow *sub = m.area()->activeSubWindow();
    return sub && sub->widget() ? sub->widget()->objectName() : QString();
}

// Alt and a button's letter: the button clicks a moment later, as a click seen on screen.
void altKey(Hands &hands, int key) {
    hands.press(key, Qt::AltModifier);
    QTest::qWait(200);
}

// Tab until the focus is on name (a window's own order, as a user goes through it).
bool tabTo(Hands &hands, const QString &name) {
    for (int i = 0; i < 12 && hands.focusName() != name; ++i)
        hands.tab();
    return hands.focusName() == name;
}
} // namespace

void TstKeyboardDay::wholeDay() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("INSERT INTO Funcionarios (CODFUNC, FUNCIONARIO) VALUES ('01', 'LÚCIA')"));
    QVERIFY(t.exec("INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, PONTOS, ESTOQUE, "
                   "INATIVO) VALUES (10, 'BOLA', '1', 5, 10, 'F')"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ranking.pdf"));
    ScriptedPresenter boxes;
    MainWindow m;
    registerWindows(&m, t.db(), WorkstationSettings::read());

    // Sign in: the name, the password, Enter to "Ok" and Space on it.
    {
        LoginDialog login(t.db());
        QVERIFY(login.opened());
        Hands hands(&login);
        QVERIFY(hands.ready());
        QCOMPARE(hands.focusName(), QStringLiteral("edNome"));
        hands.type("ADMINISTRADOR");
        hands.enter();
        hands.type("1234");
        hands.enter();
        QCOMPARE(hands.focusName(), QStringLiteral("btOk"));
        hands.press(Qt::Key_Space);
        QCOMPARE(login.result(), int(QDialog::Accepted));
        m.applyUser(login.signedIn());
    }
    Hands hands(&m);
    QVERIFY(hands.ready());
    // The window manager gives the main window the activation back when a modal window
    // closes; the offscreen platform has none.
    const auto backToMain = [&m] { QVERIFY(Hands(&m).ready()); };

    // "Clientes" from the menu: Alt+C, C.
    hands.press(Qt::Key_C, Qt::AltModifier);
    hands.press(Qt::Key_C);
    QTRY_COMPARE(activeChild(m), QStringLiteral("FormProcurar"));
    QVERIFY(!m.Barra->isVisible());

    // A new customer: F8, the name after the additional card, F12.
    hands.press(Qt::Key_F8);
    QTRY_COMPARE(activeChild(m), QStringLiteral("FormClientes"));
    QCOMPARE(hands.focusName(), QStringLiteral("dbCartaoAdicional"));
    hands.tab();
    QCOMPARE(hands.focusName(), QStringLiteral("dbCliente"));
    hands.type("CARLA DIAS");
    hands.press(Qt::Key_F12);
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    const QVariant code = t.scalar("SELECT CODCLIENTE FROM Clientes WHERE CLIENTE = 'CARLA DIAS'");
    QVERIFY(!code.isNull());
    const QString card = code.toString();
    // Esc leaves the record and the search; the toolbar comes back.
    hands.press(Qt::Key_Escape);
    hands.press(Qt::Key_Escape);
    QTRY_VERIFY(m.area()->subWindowList().isEmpty());
    QVERIFY(m.Barra->isVisible());

    // Quick entry of a purchase: Ctrl+L, the card, the attendant, the value, F12.
    bool quickEntry = false;
    whenModal(QStringLiteral("Lançamento de Pontos"), [&](QWidget *w) {
        Hands q(w);
        QCOMPARE(q.focusName(), QStringLiteral("edCartao"));
        q.type(card);
        q.tab();
        // The customer found, the attendants' list opens.
        QVERIFY(QApplication::activePopupWidget());
        q.press(Qt::Key_Down);
        q.enter();
        QCOMPARE(w->findChild<QComboBox *>("ComboAtend")->currentText(), QStringLiteral("LÚCIA"));
        q.enter();
        QCOMPARE(q.focusName(), QStringLiteral("dbValor"));
        q.type("50");
        boxes.yes();
        q.press(Qt::Key_F12);
        QCOMPARE(boxes.lastText(), QStringLiteral("Confirma a inclusão dos pontos?"));
        q.press(Qt::Key_Escape);
        quickEntry = true;
    });
    hands.press(Qt::Key_L, Qt::ControlModifier);
    QVERIFY(quickEntry);
    backToMain();
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas WHERE CODCLI = ?", {code}).toInt(), 1);
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = ?", {code}).toDouble(), 50.0);

    // A redemption by points: the customer found by card, Enter on the grid opens the
    // record, F6 the redemption, F2 the gift.
    hands.press(Qt::Key_C, Qt::AltModifier);
    hands.press(Qt::Key_C);
    QTRY_COMPARE(activeChild(m), QStringLiteral("FormProcurar"));
    QCOMPARE(hands.focusName(), QStringLiteral("edProcCod"));
    hands.type(card);
    hands.enter();
    QTRY_COMPARE(hands.focusName(), QStringLiteral("dbGridCli"));
    hands.enter();
    QTRY_COMPARE(activeChild(m), QStringLiteral("FormClientes"));
    hands.press(Qt::Key_F6);
    QTRY_VERIFY(activeChild(m) != QStringLiteral("FormClientes"));
    bool redeemed = false;
    whenModal(QStringLiteral("Resgatar Brindes!"), [&](QWidget *w) {
        Hands r(w);
        QVERIFY(tabTo(r, QStringLiteral("dbBrinde")));
        r.press(Qt::Key_Down);
        QCOMPARE(w->findChild<QComboBox *>("dbBrinde")->currentText(), QStringLiteral("BOLA"));
        QVERIFY(tabTo(r, QStringLiteral("dbQtde")));
        r.press(Qt::Key_A, Qt::ControlModifier);
        r.type("2");
        boxes.yes();
        altKey(r, Qt::Key_R);
        redeemed = true;
        if (QApplication::activeModalWidget() == w)
            r.press(Qt::Key_Escape);
    });
    hands.press(Qt::Key_F2);
    QVERIFY(redeemed);
    backToMain();
    QCOMPARE(
        t.scalar("SELECT TOTALPONTOS FROM ResgatePontos WHERE CODCLIENTE = ?", {code}).toDouble(),
        10.0);
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = ?", {code}).toDouble(), 40.0);
    // Each Esc closes the active window once the one before has gone (a loaded machine
    // takes its time to hand the focus on).
    for (int i = 0; i < 6 && !m.area()->subWindowList().isEmpty(); ++i) {
        const qsizetype open = m.area()->subWindowList().size();
        hands.press(Qt::Key_Escape);
        (void)QTest::qWaitFor([&] { return m.area()->subWindowList().size() < open; }, 1000);
    }
    QTRY_VERIFY(m.area()->subWindowList().isEmpty());

    // "Ranking de Clientes": Alt+G, R, R; calculated, printed to the preview, saved as PDF.
    bool ranked = false, previewed = false;
    whenModal(QStringLiteral("Ranking de Clientes"), [&](QWidget *w) {
        Hands r(w);
        altKey(r, Qt::Key_C);
        // The ranking's rows are in the window's own connection.
        auto *dialog = qobject_cast<RankingDialog *>(w);
        QVERIFY(dialog);
        QSqlQuery rows(dialog->rankingDatabase(Ranking::Tipo::TicketMedio));
        QVERIFY(rows.exec(QStringLiteral("SELECT COUNT(*) FROM TrabRankingTM WHERE CODCLIENTE = %1")
                              .arg(code.toInt())) &&
                rows.next());
        QCOMPARE(rows.value(0).toInt(), 1);
        rows.finish();
        whenModal(QStringLiteral("Impressão do Ranking"), [&](QWidget *d) {
            Hands p(d);
            QVERIFY(tabTo(p, QStringLiteral("QtdeImp")));
            p.type("10");
            whenModal(QStringLiteral("Visualizador de relatórios"), [&](QWidget *v) {
                Hands preview(v);
                previewed = true;
                whenModal(QStringLiteral("Salvar como PDF"), [&](QWidget *f) {
                    Hands file(f);
                    file.press(Qt::Key_A, Qt::ControlModifier);
                    file.type(pdf);
                    file.enter();
                });
                altKey(preview, Qt::Key_S);
                QTRY_VERIFY(QFile::exists(pdf));
                altKey(preview, Qt::Key_F);
            });
            altKey(p, Qt::Key_I);
            if (QApplication::activeModalWidget() == d)
                p.press(Qt::Key_Escape);
        });
        altKey(r, Qt::Key_I);
        altKey(r, Qt::Key_F);
        ranked = true;
    });
    hands.press(Qt::Key_G, Qt::AltModifier);
    hands.press(Qt::Key_R);
    hands.press(Qt::Key_R);
    QVERIFY(ranked);
    QVERIFY(previewed);
    backToMain();
    QFile saved(pdf);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.read(5) == "%PDF-");
    QVERIFY(!QApplication::activeModalWidget());

    // "Sair": Alt+S and Yes.
    hands.press(Qt::Key_C, Qt::AltModifier);
    hands.press(Qt::Key_C);
    QTRY_COMPARE(activeChild(m), QStringLiteral("FormProcurar"));
    boxes.yes();
    hands.press(Qt::Key_S, Qt::AltModifier);
    QCOMPARE(boxes.lastText(), QStringLiteral("Deseja sair do sistema?"));
    QTRY_VERIFY(m.area()->subWindowList().isEmpty());
}

QTEST_MAIN(TstKeyboardDay)
#include "tst_keyboardday.moc"
