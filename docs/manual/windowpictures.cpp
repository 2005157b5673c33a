/*
 * Opens each window of the program in turn and captures an image of it for the manual, adding a
 * failure line for any window that shows a message or opens nothing. A Recorder replaces the
 * message presenter, so every message box is logged and answered with its default button instead
 * of waiting for a user. Camera::shoot runs an opening action while a 40 ms timer watches for a
 * modal widget. Once the same modal has stayed active for 150 ms, the timer grabs it and hides it,
 * which returns control from its exec(); if no modal appeared, the sub-window newly added to the
 * MDI area is grabbed instead. take drives this over the first-run and login dialogs, the main
 * window, the quick-purchase button, every menu leaf, and the customer windows reached from the
 * search window.
 */
#include "windowpictures.h"

#include "foundation/installation.h"
#include "foundation/workstationsettings.h"
#include "ui/customers/customernavigator.h"
#include "ui/customers/customerrecordwindow.h"
#include "ui/customers/customersearchwindow.h"
#include "ui/kit/messagepresenter.h"
#include "ui/security/logindialog.h"
#include "ui/shell/firstrundialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/startup.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace WindowPictures {

namespace {
// A window that shows a message while it opens has not opened as a user expects.
class Recorder : public MessagePresenter {
  public:
    // Holds the text of every message shown since shoot last cleared it; any entry here fails the
    // window being photographed.
    QStringList texts;
    MessageBoxRequest::Answer show(const MessageBoxRequest &r) override {
        texts << r.text;
        // Returning the default button lets the code that asked carry on as if the user had
        // accepted, so opening never stalls on the box.
        return r.defaultButton;
    }
};

// Lets grids fill and queued work settle before a picture is taken.
void settle(int ms = 150) {
    QElapsedTimer t;
    t.start();
    // Each call processes events for at most 20 ms, so the loop ends no more than about 20 ms
    // after ms has passed.
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // processEvents does not run deferred deletions, so windows closed with deleteLater are
    // destroyed here before the next picture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The menu items that start another program or end this one: no window to show.
bool opensNoWindow(MenuEntry e) {
    return e == MenuEntry::Exit || e == MenuEntry::Calculator || e == MenuEntry::RegionalSettings;
}

// Collects the pictures that succeed; a single instance serves every shot, so pictures keep the
// order they were taken in.
class Camera {
  public:
    Camera(MainWindow &main, Recorder &recorder, QStringList *failures)
        : m_main(main), m_recorder(recorder), m_failures(failures) {}

    QList<Picture> pictures;

    // Runs open and photographs the modal window it shows, or else the child window it
    // adds to the main window; the modal window is closed again, the child is left open.
    QWidget *shoot(const QString &id, const QString &what, const std::function<void()> &open) {
        // Cleared first so that only messages raised by this open count against it.
        m_recorder.texts.clear();
        // Snapshot of the children already open, so that a new one can be told apart from them
        // afterwards.
        const QList<QMdiSubWindow *> before = m_main.area()->subWindowList();
        Picture p;
        p.id = id;
        QPointer<QWidget> seen;
        QElapsedTimer since;
        QTimer poll;
        poll.setInterval(40);
        // The timer fires inside the nested event loop of exec(), which is the only point where a
        // modal dialog can be reached before open() returns.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *m = QApplication::activeModalWidget();
            // Once an image exists, any later modal is ignored, so only the first one is
            // photographed.
            if (!m || !p.image.isNull())
                return;
            // A different modal restarts the clock, so the grab waits until one widget has stayed
            // on top for 150 ms; a dialog first seen at the 40 ms tick is grabbed at the first
            // tick after 190 ms.
            if (m != seen) {
                seen = m;
                since.start();
                return;
            }
            if (since.elapsed() < 150)
                return;
            p.title = m->windowTitle();
            p.image = m->grab().toImage();
            m->hide(); // ends its exec() without its own closing questions
        });
        poll.start();
        open();
        poll.stop();
        QWidget *child = nullptr;
        // A child is looked for only when no modal was captured; if several new ones were added,
        // the last in the list wins.
        if (p.image.isNull()) {
            for (QMdiSubWindow *s : m_main.area()->subWindowList())
                if (!before.contains(s))
                    child = s->widget();
            if (child) {
                // Gives the child's grids time to fill before the grab.
                settle();
                p.title = child->windowTitle();
                p.image = child->grab().toImage();
            }
        }
        // A message fails the window even when an image was taken; an image narrower than 50 or
        // shorter than 30 pixels counts as no window at all.
        if (!m_recorder.texts.isEmpty())
            fail(what, QStringLiteral("mostrou a mensagem \"%1\"")
                           .arg(m_recorder.texts.join(QStringLiteral("\" / \""))));
        else if (p.image.isNull() || p.image.width() < 50 || p.image.height() < 30)
            fail(what, QStringLiteral("nenhuma janela foi aberta"));
        else
            pictures << p;
        // The new child is returned even when it failed, and nullptr after a modal or when nothing
        // opened, so the caller can open further windows from it.
        return child;
    }

    void fail(const QString &what, const QString &why) {
        *m_failures
            << QStringLiteral("A janela de \"%1\" não pôde ser fotografada: %2.").arg(what, why);
    }

    void closeChildren() {
        // Each menu item then starts from an empty area; settle(50) lets the close events and
        // deletions finish.
        m_main.area()->closeAllSubWindows();
        settle(50);
    }

  private:
    MainWindow &m_main;
    Recorder &m_recorder;
    QStringList *m_failures;
};
} // namespace

QList<Picture> take(QSqlDatabase db, const QImage &logo, QStringList *failures) {
    Recorder recorder;
    // Messages go to the recorder for the whole run and are handed back only after the inner block
    // has destroyed the main window.
    MessagePresenter::install(&recorder);
    // The shop's logo sits behind the child windows; the manual shows its own there.
    logo.save(Installation::logo(), "JPG", 95);

    QList<Picture> result;
    {
        MainWindow main;
        Camera camera(main, recorder, failures);
        {
            // The folder it names is a shop's, not the build's sample.
            const QByteArray sample = qgetenv("LUMIVAR_HOME");
            // Set only while the dialog is constructed, then restored, so later code sees the
            // original value.
            qputenv("LUMIVAR_HOME", "/home/maria/Lumivar");
            FirstRunDialog first;
            qputenv("LUMIVAR_HOME", sample);
            camera.shoot(QStringLiteral("FormPrimeiraExecucao"),
                         QStringLiteral("Primeira execução"), [&] { first.exec(); });
        }
        {
            LoginDialog login(db);
            camera.shoot(QStringLiteral("Login"), QStringLiteral("Login"), [&] {
                login.setModal(true);
                login.exec();
            });
        }
        // The navigator is kept for opening the customer's purchase and redemption windows further
        // down.
        CustomerNavigator *navigator = registerWindows(&main, db, WorkstationSettings::read());
        // The check answers true for every text it is given.
        main.applyUser({QStringLiteral("ADM"), [](const QString &) { return true; }});
        main.resize(1000, 680);
        main.show();
        settle();
        // The main window is neither modal nor a child, so it is grabbed directly and added
        // without shoot's failure checks.
        camera.pictures << Picture{QStringLiteral("FormLumivar"), main.windowTitle(),
                                   main.grab().toImage()};
        camera.shoot(QStringLiteral("btLanc"), QStringLiteral("Lançamento rápido de compras"),
                     [&] { main.btLanc->click(); });
        for (MenuEntry e : MainWindow::leafEntries()) {
            if (opensNoWindow(e))
                continue;
            const QString caption = MainWindow::caption(e);
            QWidget *child =
                camera.shoot(MainWindow::itemName(e), caption, [&] { main.trigger(e); });
            // Only the customer search leads to further windows; qobject_cast yields nullptr for
            // any other child and for no child.
            auto *search = qobject_cast<CustomerSearchWindow *>(child);
            if (search) {
                // The windows of one customer, opened from the search as the user does.
                auto *record = qobject_cast<CustomerRecordWindow *>(camera.shoot(
                    QStringLiteral("FormClientes"), QStringLiteral("Cadastro de Clientes"),
                    [&] { emit search->recordRequested(false); }));
                if (record) {
                    // Closes the most recently added sub-window, so the next customer window shows
                    // up as new while the search and record stay open.
                    const auto closeLast = [&] {
                        const QList<QMdiSubWindow *> subs = main.area()->subWindowList();
                        subs.last()->close();
                        settle(50);
                    };
                    camera.shoot(QStringLiteral("FormPagto"), QStringLiteral("Compras"),
                                 [&] { navigator->openPurchases(record); });
                    closeLast();
                    camera.shoot(QStringLiteral("FormResgPontos"),
                                 QStringLiteral("Resgatar por Pontos"), [&] {
                                     navigator->openRedemption(
                                         CustomerNavigator::Redemption::ByPoints, record);
                                 });
                    closeLast();
                    camera.shoot(QStringLiteral("FormResgPontos2"),
                                 QStringLiteral("Resgatar por Produto/Serviço"), [&] {
                                     navigator->openRedemption(
                                         CustomerNavigator::Redemption::ByQuantities, record);
                                 });
                }
            }
            // Also closes the customer windows opened from the search before the next menu item.
            camera.closeChildren();
        }
        // Copied out before camera and main are destroyed at the end of the block.
        result = camera.pictures;
    }
    MessagePresenter::install(nullptr);
    return result;
}

} // namespace WindowPictures
