/*
 * MessagePresenter::current() always returns a LoggedPresenter. That presenter logs each box with
 * its caption, icon and text (values stripped by Log::withoutValues). It then hands the request to
 * the presenter given to install(), or, when there is none, to a QtMessagePresenter. For boxes
 * with more than an OK button it also logs the answer. QtMessagePresenter shows a modal
 * QMessageBox under an arrow cursor and maps the clicked button back to an Answer.
 */
#include "ui/kit/messagepresenter.h"

#include "foundation/log.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
// This is not owned here: whoever installs a presenter keeps it alive while it stays installed,
// and installing null brings back the real boxes.
MessagePresenter *installed = nullptr;

// A box asked for during a long operation (its wait cursor still up) shows the normal
// arrow while the user reads and answers it.
struct ArrowWhileAsking {
    // busy is read once, at construction, so the destructor pops only the arrow this object pushed
    // onto the override-cursor stack.
    const bool busy = QApplication::overrideCursor() != nullptr;
    ArrowWhileAsking() {
        if (busy)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileAsking() {
        if (busy)
            QApplication::restoreOverrideCursor();
    }
};

Q_LOGGING_CATEGORY(lcBoxes, "lumivar.caixa")

// Every box reaches the log, whoever shows it: the user's account of "what did it say"
// can be checked afterwards.
class LoggedPresenter : public MessagePresenter {
  public:
    MessageBoxRequest::Answer show(const MessageBoxRequest &r) override {
        static const char *icons[] = {"", " (informação)", " (aviso)", " (erro)", " (pergunta)"};
        const QString text =
            QStringLiteral("\"%1\"%2: %3")
                .arg(r.caption, QString::fromUtf8(icons[r.icon]), Log::withoutValues(r.text));
        // Errors and warnings are logged at warning level, everything else at info.
        if (r.icon == MessageBoxRequest::Error || r.icon == MessageBoxRequest::Warning)
            qCWarning(lcBoxes).noquote() << text;
        else
            qCInfo(lcBoxes).noquote() << text;
        // This static is built on the first box, after the application exists.
        static QtMessagePresenter real;
        const MessageBoxRequest::Answer a = (installed ? *installed : real).show(r);
        static const char *answers[] = {"OK", "Sim", "Não", "Cancelar"};
        // Retry boxes reuse the Answer values: Yes is "try again", Ok is contingency and anything
        // else is quit, just as QtMessagePresenter returns them.
        const bool retry = r.buttons == MessageBoxRequest::RetryQuit ||
                           r.buttons == MessageBoxRequest::RetryContingencyQuit;
        // A box with only OK has a single possible answer, so none is logged.
        if (r.buttons != MessageBoxRequest::Ok)
            qCInfo(lcBoxes).noquote()
                << QStringLiteral("resposta: ") +
                       (retry
                            ? QString::fromUtf8(a == MessageBoxRequest::AnswerYes ? "Tentar de novo"
                                                : a == MessageBoxRequest::AnswerOk ? "Contingência"
                                                                                   : "Sair")
                            : QString::fromUtf8(answers[a]));
        return a;
    }
};
} // namespace

MessagePresenter &MessagePresenter::current() {
    static LoggedPresenter logged;
    return logged;
}

void MessagePresenter::install(MessagePresenter *p) {
    installed = p;
}

MessageBoxRequest::Answer QtMessagePresenter::show(const MessageBoxRequest &r) {
    const ArrowWhileAsking arrow;
    // With no owner the active window is the parent, so the box stays modal over whatever window
    // is in front.
    QMessageBox box(r.owner ? r.owner : QApplication::activeWindow());
    box.setWindowTitle(r.caption);
    box.setText(r.text);
    switch (r.icon) {
    case MessageBoxRequest::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageBoxRequest::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageBoxRequest::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageBoxRequest::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageBoxRequest::NoIcon:
        break;
    }
    // OK is both the default and the Esc button, so closing the box in any way returns AnswerOk.
    if (r.buttons == MessageBoxRequest::Ok) {
        QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
        return MessageBoxRequest::AnswerOk;
    }
    if (r.buttons == MessageBoxRequest::OkCancel) {
        QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        QPushButton *cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        box.setDefaultButton(r.defaultButton == MessageBoxRequest::AnswerOk ? ok : cancel);
        box.setEscapeButton(cancel);
        box.exec();
        // Cancel, Esc or closing the box all give AnswerCancel.
        return box.clickedButton() == ok ? MessageBoxRequest::AnswerOk
                                         : MessageBoxRequest::AnswerCancel;
    }
    const bool retry = r.buttons == MessageBoxRequest::RetryQuit ||
                       r.buttons == MessageBoxRequest::RetryContingencyQuit;
    // The '&' gives each button an Alt+letter key.
    QPushButton *yes = box.addButton(
        retry ? QStringLiteral("&Tentar de novo") : QStringLiteral("&Sim"), QMessageBox::YesRole);
    QPushButton *contingency =
        r.buttons == MessageBoxRequest::RetryContingencyQuit
            ? box.addButton(QStringLiteral("&Contingência"), QMessageBox::AcceptRole)
            : nullptr;
    QPushButton *no = box.addButton(retry ? QStringLiteral("Sai&r") : QStringLiteral("&Não"),
                                    QMessageBox::NoRole);
    // The contingency button is never the default; Enter presses Yes only when the request asks
    // for it, and otherwise No.
    box.setDefaultButton(r.defaultButton == MessageBoxRequest::AnswerYes ? yes : no);
    box.setEscapeButton(no);
    box.exec();
    // Contingency is reported as AnswerOk; any other click that is not Yes, Esc included, gives
    // AnswerNo.
    if (contingency && box.clickedButton() == contingency)
        return MessageBoxRequest::AnswerOk;
    return box.clickedButton() == yes ? MessageBoxRequest::AnswerYes : MessageBoxRequest::AnswerNo;
}
