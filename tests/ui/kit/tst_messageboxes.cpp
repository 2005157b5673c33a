#include "hands.h"
#include "ui/kit/keys.h"
#include "ui/kit/messagepresenter.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QtTest>

// The boxes answer the keyboard as the keys table says: Enter takes the chosen button (OK
// on a box that only informs), Esc the one that gives up; from inside a window where
// Enter moves between fields.
class TstMessageBoxes : public QObject {
    Q_OBJECT
  private slots:
    void keysAnswer_data();
    void keysAnswer();
};

void TstMessageBoxes::keysAnswer_data() {
    using R = MessageBoxRequest;
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::newRow("informs: Enter")
        << int(R::Ok) << int(R::AnswerOk) << int(Qt::Key_Return) << int(R::AnswerOk);
    QTest::newRow("informs: keypad Enter")
        << int(R::Ok) << int(R::AnswerOk) << int(Qt::Key_Enter) << int(R::AnswerOk);
    QTest::newRow("informs: Esc") << int(R::Ok) << int(R::AnswerOk) << int(Qt::Key_Escape)
                                  << int(R::AnswerOk);
    QTest::newRow("asks, Yes chosen: Enter")
        << int(R::YesNo) << int(R::AnswerYes) << int(Qt::Key_Return) << int(R::AnswerYes);
    QTest::newRow("asks, No chosen: Enter")
        << int(R::YesNo) << int(R::AnswerNo) << int(Qt::Key_Return) << int(R::AnswerNo);
    QTest::newRow("asks: Esc") << int(R::YesNo) << int(R::AnswerYes) << int(Qt::Key_Escape)
                               << int(R::AnswerNo);
    QTest::newRow("OK or Cancel: Enter")
        << int(R::OkCancel) << int(R::AnswerOk) << int(Qt::Key_Return) << int(R::AnswerOk);
    QTest::newRow("OK or Cancel: Esc")
        << int(R::OkCancel) << int(R::AnswerOk) << int(Qt::Key_Escape) << int(R::AnswerCancel);
    // The box of a start without the server: try again, contingency or leave.
    const int altC = int(Qt::Key_C) | int(Qt::AltModifier);
    QTest::newRow("no server: Enter tries again")
        << int(R::RetryContingencyQuit) << int(R::AnswerYes) << int(Qt::Key_Return)
        << int(R::AnswerYes);
    QTest::newRow("no server: Alt+C, contingency")
        << int(R::RetryContingencyQuit) << int(R::AnswerYes) << altC << int(R::AnswerOk);
    QTest::newRow("no server: Esc leaves") << int(R::RetryContingencyQuit) << int(R::AnswerYes)
                                           << int(Qt::Key_Escape) << int(R::AnswerNo);
}

void TstMessageBoxes::keysAnswer() {
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, key);
    QFETCH(int, answer);
    QDialog window;
    auto *lay = new QVBoxLayout(&window);
    auto *field = new QLineEdit(&window);
    lay->addWidget(field);
    lay->addWidget(new QLineEdit(&window));
    Keys::enterMovesFocus(&window);
    Hands hands(&window);
    QVERIFY(hands.ready());
    field->setFocus();
    MessageBoxRequest r;
    r.caption = QStringLiteral("Mensagem");
    r.text = QStringLiteral("Operação efetuada com sucesso!");
    r.buttons = MessageBoxRequest::Buttons(buttons);
    r.defaultButton = MessageBoxRequest::Answer(defaultButton);
    r.owner = &window;
    bool pressed = false;
    Hands::onNextModal([&](QWidget *box) {
        QVERIFY(qobject_cast<QMessageBox *>(box));
        Hands h(box);
        h.press(key & ~int(Qt::KeyboardModifierMask),
                Qt::KeyboardModifiers(key & int(Qt::KeyboardModifierMask)));
        // A button's letter clicks it as the mouse would, a moment later.
        pressed = QTest::qWaitFor([box] { return !box->isVisible(); }, 1000);
        // A box still open after the key fails the row, not the run.
        if (box->isVisible())
            static_cast<QMessageBox *>(box)->done(0);
    });
    QtMessagePresenter presenter;
    const auto got = presenter.show(r);
    QVERIFY(pressed);
    QCOMPARE(int(got), answer);
}

QTEST_MAIN(TstMessageBoxes)
#include "tst_messageboxes.moc"
