#pragma once

#include <QString>

class QWidget;

// Every message box of the program goes through one presenter, so that tests can
// replace the real boxes with a scripted one that records what would be shown.
struct MessageBoxRequest {
    enum Icon { NoIcon, Information, Warning, Error, Question };
    // RetryQuit: "Tentar de novo" answers Yes, "Sair" No.
    // RetryContingencyQuit: the same, and "Contingência" answers Ok.
    enum Buttons { Ok, YesNo, OkCancel, RetryQuit, RetryContingencyQuit };
    enum Answer { AnswerOk, AnswerYes, AnswerNo, AnswerCancel };

    QString caption;
    QString text;
    Icon icon = NoIcon;
    Buttons buttons = Ok;
    Answer defaultButton = AnswerOk;
    QWidget *owner = nullptr;
};

class MessagePresenter {
  public:
    virtual ~MessagePresenter() = default;
    virtual MessageBoxRequest::Answer show(const MessageBoxRequest &request) = 0;

    // The presenter in use; the real one (QMessageBox) unless a test installed another.
    static MessagePresenter &current();
    // Installs p (not owned) as the presenter; nullptr restores the real one.
    static void install(MessagePresenter *p);
};

class QtMessagePresenter : public MessagePresenter {
  public:
    MessageBoxRequest::Answer show(const MessageBoxRequest &request) override;
};
