/*
 * Each test points the program's home at a temporary folder, writes a stub manual there, and
 * replaces the desktop opener with a lambda that records every URL it gets and answers with
 * m_viewer. The test then asks for the manual through Hands, by a click, Alt+A or F1 on the
 * dialog, the main window or a modal, and checks the recorded URLs and what ScriptedPresenter
 * captured. cleanup removes the opener and the file, and init writes them again before the next
 * test function.
 */
#include "foundation/installation.h"
#include "foundation/manualfile.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "ui/kit/manualopener.h"
#include "ui/shell/calendardialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/manualdialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// "Abrir o manual" and F1 hand the manual's file to the desktop's opener, which the test
// replaces; when nothing can show it, the user is told where the file is.
class TstManualOpener : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void opensTheInstalledManual_data();
    void opensTheInstalledManual();
    void noViewerSaysWhereTheFileIs();
    void withoutACopyOpensTheShippedOne();

  private:
    QTemporaryDir m_home;
    QList<QUrl> m_opened;
    bool m_viewer = true;
};

void TstManualOpener::init() {
    // Set before any Installation path is read, so folder and file fall under m_home, which lives
    // as long as the test object and so serves every test function.
    qputenv("LUMIVAR_HOME", m_home.path().toLocal8Bit());
    QDir().mkpath(Installation::manualFolder());
    QFile f(ManualFile::installed());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file only has to exist under a PDF header: the replaced opener never reads it.
    f.write("%PDF-1.4\n");
    m_opened.clear();
    m_viewer = true;
    // The lambda stands for the desktop: true means something showed the file, false means nothing
    // could; noViewerSaysWhereTheFileIs sets false before clicking.
    ManualOpener::install([this](const QUrl &url) {
        m_opened << url;
        return m_viewer;
    });
}

void TstManualOpener::cleanup() {
    // An empty function replaces the lambda that captures this, before the next init installs a
    // fresh one.
    ManualOpener::install({});
    QFile::remove(ManualFile::installed());
}

// Only "f1-main" and "f1-modal" start with "f1-m", so "f1-dialog" takes the dialog branch along
// with "click" and "alt".
void TstManualOpener::opensTheInstalledManual_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("clique em Abrir o manual") << "click";
    QTest::newRow("Alt+A em Manual de Operação") << "alt";
    QTest::newRow("F1 em Manual de Operação") << "f1-dialog";
    QTest::newRow("F1 na janela principal") << "f1-main";
    QTest::newRow("F1 numa janela modal sobre a principal") << "f1-modal";
}

void TstManualOpener::opensTheInstalledManual() {
    QFETCH(QString, how);
    ScriptedPresenter presenter;
    MainWindow main;
    if (how.startsWith(QStringLiteral("f1-m"))) {
        Hands hands(&main);
        QVERIFY(hands.ready());
        if (how == QStringLiteral("f1-main")) {
            hands.press(Qt::Key_F1);
        } else {
            // Runs once calendar.exec() shows its window: F1 there must still reach the opener,
            // and close() ends exec so the test goes on.
            Hands::onNextModal([](QWidget *modal) {
                Hands inModal(modal);
                inModal.press(Qt::Key_F1);
                modal->close();
            });
            CalendarDialog calendar(&main);
            calendar.exec();
        }
    } else {
        ManualDialog dialog(&main);
        // The notice names this system's folder.
        auto *text = dialog.findChild<QLabel *>(QStringLiteral("lblTexto"));
        QVERIFY(text);
        QVERIFY2(text->text().contains(QDir::toNativeSeparators(Installation::manualFolder())),
                 qPrintable(text->text()));
        Hands hands(&dialog);
        QVERIFY(hands.ready());
        if (how == QStringLiteral("click"))
            hands.click(dialog.btAbrir);
        else if (how == QStringLiteral("alt"))
            hands.press(Qt::Key_A, Qt::AltModifier);
        else
            hands.press(Qt::Key_F1);
        QTRY_COMPARE(m_opened.size(), 1);
        // Opening the manual leaves the dialog on screen.
        QVERIFY(dialog.isVisible());
    }
    // A mnemonic clicks its button a moment later, as a click seen on screen.
    QTRY_COMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(ManualFile::installed())});
    // An opener that answers true must lead to no message at all.
    QVERIFY2(presenter.shown.isEmpty(), qPrintable(presenter.lastText()));
}

void TstManualOpener::noViewerSaysWhereTheFileIs() {
    ScriptedPresenter presenter;
    m_viewer = false;
    ManualDialog dialog;
    Hands hands(&dialog);
    QVERIFY(hands.ready());
    hands.click(dialog.btAbrir);
    // With m_viewer false the opener is still called once, and the single message must give the
    // installed path in native separators and name a PDF reader.
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(presenter.shown.size(), 1);
    QVERIFY2(presenter.lastText().contains(QDir::toNativeSeparators(ManualFile::installed())),
             qPrintable(presenter.lastText()));
    QVERIFY(presenter.lastText().contains(QStringLiteral("leitor de PDF")));
}

void TstManualOpener::withoutACopyOpensTheShippedOne() {
    // The build's manual sits beside the program, as the package's does.
    QFile::remove(ManualFile::installed());
    ScriptedPresenter presenter;
    MainWindow main;
    Hands hands(&main);
    QVERIFY(hands.ready());
    hands.press(Qt::Key_F1);
    QVERIFY(!ManualFile::shipped().isEmpty());
    // With the installed copy gone, F1 on the main window must hand over the shipped file's path
    // instead.
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(ManualFile::shipped())});
}

QTEST_MAIN(TstManualOpener)
#include "tst_manualopener.moc"
