/*
 * Checks that BusyCursor shows the wait cursor while it is alive and leaves no override cursor
 * behind. The cursor is released at the end of a scope, by release() before that, around a
 * callable run through during(), and when that callable throws. A second check shows a message box
 * during a busy stretch and reads the cursor from a zero-delay timer that fires once the box's
 * modal loop runs.
 */
#include "ui/kit/busycursor.h"
#include "ui/kit/messagepresenter.h"

#include <QTimer>
#include <QtTest>
#include <stdexcept>

class TstBusyCursor : public QObject {
    Q_OBJECT
  private slots:
    void restoredOnEveryWayOut_data();
    void restoredOnEveryWayOut();
    void boxShowsTheArrow();
};

namespace {
// No override cursor is read as the plain arrow, so the checks compare one value in either case.
Qt::CursorShape shape() {
    return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                          : Qt::ArrowCursor;
}
} // namespace

void TstBusyCursor::restoredOnEveryWayOut_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("end of scope") << 0;
    QTest::newRow("released early, then end of scope") << 1;
    QTest::newRow("around a piece of work") << 2;
    QTest::newRow("work that throws") << 3;
}

void TstBusyCursor::restoredOnEveryWayOut() {
    QFETCH(int, way);
    Qt::CursorShape during = Qt::ArrowCursor;
    try {
        if (way == 0 || way == 1) {
            BusyCursor busy;
            during = shape();
            if (way == 1)
                busy.release();
        } else {
            // The callable's result must come back through during(). In row 3 the throw must still
            // undo the cursor before the catch below sees it.
            const int r = BusyCursor::during([&] {
                during = shape();
                if (way == 3)
                    throw std::runtime_error("falhou");
                return 7;
            });
            QCOMPARE(r, 7);
        }
    } catch (const std::runtime_error &) {
    }
    // during was read inside the busy span, so a wait cursor there and no override afterwards
    // shows the cursor was both set and restored.
    QCOMPARE(during, Qt::WaitCursor);
    QVERIFY(!QApplication::overrideCursor());
}

// A message asked for in the middle of a long operation is read with the normal arrow,
// and the operation's wait cursor comes back after it.
void TstBusyCursor::boxShowsTheArrow() {
    BusyCursor busy;
    Qt::CursorShape whileAsking = Qt::WaitCursor;
    // This fires inside the box's modal loop. It records the cursor the box shows, then closes the
    // box so that show() returns.
    QTimer::singleShot(0, [&whileAsking] {
        whileAsking = shape();
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    MessageBoxRequest r;
    r.caption = QStringLiteral("Mensagem");
    r.text = QStringLiteral("Texto");
    MessagePresenter::current().show(r);
    QCOMPARE(whileAsking, Qt::ArrowCursor);
    QCOMPARE(shape(), Qt::WaitCursor);
}

QTEST_MAIN(TstBusyCursor)
#include "tst_busycursor.moc"
