#include "foundation/workstationsettings.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/programicon.h"
#include "ui/shell/startup.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

// The main menu from the keyboard alone: F10 and Alt reach the bar, the Alt letters reach
// every item.
class TstMenuKeys : public QObject {
    Q_OBJECT
  private slots:
    void lettersDoNotClash();
    void captionsKeepTheirWords();
    void everyItemByItsLetters_data();
    void everyItemByItsLetters();
    void f10AndAltEnterTheBar_data();
    void f10AndAltEnterTheBar();
    void arrowsEnterAndEsc();
    void childWindowKeepsItsLetters();
    void toolbarKeysInTooltips();
};

namespace {
// A window shows the program's icon, not Qt's.
bool programIcon(const QIcon &icon) {
    return !icon.isNull() && icon.pixmap(16).toImage() == ProgramIcon::icon().pixmap(16).toImage();
}

QChar letter(const QAction *a) {
    const QKeySequence k = QKeySequence::mnemonic(a->text());
    return k.isEmpty() ? QChar() : QChar(k[0].key()).toUpper();
}

// The actions from the menu bar down to target.
bool pathTo(const QList<QAction *> &level, QAction *target, QList<QAction *> *path) {
    for (QAction *a : level) {
        path->append(a);
        if (a == target || (a->menu() && pathTo(a->menu()->actions(), target, path)))
            return true;
        path->removeLast();
    }
    return false;
}

void checkLevel(const QList<QAction *> &level, const QString &where) {
    QSet<QChar> seen;
    for (const QAction *a : level) {
        if (a->isSeparator())
            continue;
        const QChar c = letter(a);
        QVERIFY2(!c.isNull(), qPrintable(where + ": " + a->text()));
        QVERIFY2(!seen.contains(c), qPrintable(where + ": " + a->text()));
        seen.insert(c);
        if (a->menu())
            checkLevel(a->menu()->actions(), a->text());
    }
}
} // namespace

void TstMenuKeys::lettersDoNotClash() {
    MainWindow m;
    checkLevel(m.menuBar()->actions(), QStringLiteral("barra"));
}

void TstMenuKeys::captionsKeepTheirWords() {
    // Only the '&' is added: the words the manual and the rights know stay as they were.
    MainWindow m;
    QCOMPARE(MainWindow::caption(MenuEntry::Ranking), QStringLiteral("Ranking de Clientes"));
    QCOMPARE(MainWindow::caption(MenuEntry::Professions), QStringLiteral("Profissões"));
    for (MenuEntry e : MainWindow::entries()) {
        const QString text = m.menuItem(e)->text();
        QCOMPARE(text.count(u'&'), 1);
        QCOMPARE(MainWindow::plainCaption(text), MainWindow::caption(e));
        QCOMPARE(MainWindow::menuText(e), text);
    }
}

void TstMenuKeys::everyItemByItsLetters_data() {
    QTest::addColumn<MenuEntry>("entry");
    for (MenuEntry e : MainWindow::leafEntries())
        QTest::newRow(qPrintable(MainWindow::itemName(e))) << e;
}

void TstMenuKeys::everyItemByItsLetters() {
    QFETCH(MenuEntry, entry);
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    ScriptedPresenter boxes;
    MainWindow m;
    registerWindows(&m, t.db(), WorkstationSettings::read());
    // These start another program: what they would start is not this test's.
    int started = 0;
    if (entry == MenuEntry::Calculator || entry == MenuEntry::RegionalSettings)
        m.setHandler(entry, [&started] { ++started; });
    Hands hands(&m);
    QVERIFY(hands.ready());
    QList<QAction *> path;
    QVERIFY(pathTo(m.menuBar()->actions(), m.menuItem(entry), &path));

    // Each window the menu opens is closed with Esc, as the keys table says.
    QString modal;
    bool modalIcon = false, modalEsc = false;
    Hands::onNextModal([&](QWidget *w) {
        modal = w->windowTitle();
        modalIcon = programIcon(w->windowIcon());
        Hands(w).press(Qt::Key_Escape);
        QTest::qWait(20);
        modalEsc = !w->isVisible();
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            d->reject();
    });
    // Alt and the top entry's letter, then each item's letter alone.
    hands.press(QKeySequence::mnemonic(path.first()->text())[0].key(), Qt::AltModifier);
    for (int i = 1; i < path.size(); ++i)
        hands.press(QKeySequence::mnemonic(path.at(i)->text())[0].key());
    QTest::qWait(50);
    QMdiSubWindow *sub = m.area()->activeSubWindow();
    const QString child = sub && sub->widget() ? sub->widget()->windowTitle() : QString();
    if (entry == MenuEntry::Exit)
        QCOMPARE(boxes.lastText(), QStringLiteral("Deseja sair do sistema?"));
    else if (entry == MenuEntry::Calculator || entry == MenuEntry::RegionalSettings)
        QCOMPARE(started, 1);
    else
        QVERIFY2(!modal.isEmpty() || !child.isEmpty(),
                 qPrintable(MainWindow::caption(entry) + " " + boxes.texts().join('|')));
    if (!modal.isEmpty()) {
        QVERIFY2(modalIcon, qPrintable(modal));
        QVERIFY2(modalEsc, qPrintable(modal + ": Esc"));
    }
    if (!child.isEmpty()) {
        QVERIFY2(programIcon(sub->windowIcon()), qPrintable(child));
        hands.press(Qt::Key_Escape);
        QTRY_VERIFY2(m.area()->subWindowList().isEmpty(), qPrintable(child + ": Esc"));
    }
    QVERIFY(programIcon(m.windowIcon()));
    qInfo("%s: %s", qPrintable(MainWindow::caption(entry)),
          qPrintable(modal.isEmpty() ? child : modal));
    // Nothing was left open in the menu.
    QVERIFY(!QApplication::activePopupWidget());
}

void TstMenuKeys::f10AndAltEnterTheBar_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("F10") << int(Qt::Key_F10);
    QTest::newRow("Alt") << int(Qt::Key_Alt);
}

void TstMenuKeys::f10AndAltEnterTheBar() {
    QFETCH(int, key);
    MainWindow m;
    Hands hands(&m);
    QVERIFY(hands.ready());
    QVERIFY(!m.menuBar()->hasFocus());
    // Alt as a keyboard sends it alone: pressed with no other modifier, then released.
    hands.press(key);
    QVERIFY(m.menuBar()->hasFocus());
    QCOMPARE(m.menuBar()->activeAction(), m.menuItem(MenuEntry::Registers));
    QVERIFY(!QApplication::activePopupWidget());
    // Pressed again, or Esc, gives the keyboard back.
    hands.press(Qt::Key_Escape);
    QVERIFY(!m.menuBar()->hasFocus());
    QVERIFY(!m.menuBar()->activeAction());
}

void TstMenuKeys::arrowsEnterAndEsc() {
    ScriptedPresenter boxes;
    MainWindow m;
    QStringList opened;
    for (MenuEntry e : MainWindow::leafEntries())
        m.setHandler(e, [&opened, e] { opened << MainWindow::itemName(e); });
    Hands hands(&m);
    QVERIFY(hands.ready());
    hands.press(Qt::Key_F10);
    hands.press(Qt::Key_Right); // Ferramentas
    QCOMPARE(m.menuBar()->activeAction(), m.menuItem(MenuEntry::Tools));
    hands.press(Qt::Key_Down); // opens it on its first item
    QVERIFY(QApplication::activePopupWidget());
    hands.press(Qt::Key_Escape); // back in the bar
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(m.menuBar()->activeAction(), m.menuItem(MenuEntry::Tools));
    hands.press(Qt::Key_Left);
    hands.press(Qt::Key_Return); // Cadastros opens
    hands.press(Qt::Key_Down);
    hands.press(Qt::Key_Down); // Atendentes, Brindes, Clientes
    hands.press(Qt::Key_Return);
    QCOMPARE(opened, QStringList{"Clientes1"});
    // Sair, the last entry, has no items: Enter on it is "Sair".
    hands.press(Qt::Key_F10);
    hands.press(Qt::Key_Left);
    QCOMPARE(m.menuBar()->activeAction(), m.menuItem(MenuEntry::Exit));
    hands.press(Qt::Key_Return);
    QCOMPARE(opened, (QStringList{"Clientes1", "Sair1"}));
}

void TstMenuKeys::childWindowKeepsItsLetters() {
    // A child window's "&Gravar" answers Alt+G there; the menu is still reached with F10.
    MainWindow m;
    Hands hands(&m);
    QVERIFY(hands.ready());
    auto *w = new QWidget;
    w->setWindowTitle(QStringLiteral("Filha"));
    auto *gravar = new QPushButton(QStringLiteral("&Gravar"), w);
    int saved = 0;
    connect(gravar, &QPushButton::clicked, [&saved] { ++saved; });
    m.openChild(QStringLiteral("filha"), [w] { return w; });
    QTest::qWait(20);
    QVERIFY(gravar->hasFocus());
    QCOMPARE(m.menuItem(MenuEntry::Management)->text(), QStringLiteral("Gerência"));
    QCOMPARE(m.menuItem(MenuEntry::Registers)->text(), QStringLiteral("&Cadastros"));
    hands.press(Qt::Key_G, Qt::AltModifier);
    QTRY_COMPARE(saved, 1);
    QVERIFY(!QApplication::activePopupWidget());
    hands.press(Qt::Key_F10);
    QCOMPARE(m.menuBar()->activeAction(), m.menuItem(MenuEntry::Registers));
    hands.press(Qt::Key_Escape);
    // Closed, the menu has its letter back.
    w->close();
    QTRY_COMPARE(m.menuItem(MenuEntry::Management)->text(), QStringLiteral("&Gerência"));
}

void TstMenuKeys::toolbarKeysInTooltips() {
    ScriptedPresenter boxes;
    MainWindow m;
    int quick = 0;
    m.setHandler(MenuEntry::QuickEntry, [&quick] { ++quick; });
    QVERIFY(m.btClientes->toolTip().contains("Alt+C, C"));
    QVERIFY(m.btFechar->toolTip().contains("Alt+S"));
    QVERIFY(m.btLanc->toolTip().contains("Ctrl+L"));
    Hands hands(&m);
    QVERIFY(hands.ready());
    hands.press(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(quick, 1);
    // Hidden with the toolbar, as the button is.
    m.Barra->hide();
    hands.press(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(quick, 1);
}

QTEST_MAIN(TstMenuKeys)
#include "tst_menukeys.moc"
