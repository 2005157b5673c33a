/*
 * A MessagePresenter for tests that installs itself when it is built and installs nullptr when it
 * goes. show() appends every request to shown before answering. Tests queue answers with yes(),
 * no(), ok() or answer() and then inspect texts(), lastText() or lastCaption(). clear() empties
 * only the record, not the queued answers.
 */
#pragma once

#include "ui/kit/messagepresenter.h"

#include <QList>

// Records every box the program would show and answers from a script
// (Yes/No boxes take the next scripted answer, default No; OK boxes answer OK).
class ScriptedPresenter : public MessagePresenter {
  public:
    ScriptedPresenter() { MessagePresenter::install(this); }
    ~ScriptedPresenter() override { MessagePresenter::install(nullptr); }

    MessageBoxRequest::Answer show(const MessageBoxRequest &r) override {
        shown.append(r);
        if (r.buttons == MessageBoxRequest::Ok)
            return MessageBoxRequest::AnswerOk;
        // Once the script is used up, an OkCancel box gets Cancel and any other box that is not Ok
        // gets No. Queued answers are taken in order, even one that does not match the box's
        // buttons.
        if (answers.isEmpty())
            return r.buttons == MessageBoxRequest::OkCancel ? MessageBoxRequest::AnswerCancel
                                                            : MessageBoxRequest::AnswerNo;
        return answers.takeFirst();
    }

    void answer(MessageBoxRequest::Answer a) { answers.append(a); }
    void yes() { answer(MessageBoxRequest::AnswerYes); }
    void no() { answer(MessageBoxRequest::AnswerNo); }
    void ok() { answer(MessageBoxRequest::AnswerOk); }
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    QString lastCaption() const { return shown.isEmpty() ? QString() : shown.last().caption; }
    QStringList texts() const {
        QStringList r;
        for (const auto &m : shown)
            r << m.text;
        return r;
    }
    void clear() { shown.clear(); }

    QList<MessageBoxRequest> shown;
    QList<MessageBoxRequest::Answer> answers;
};
