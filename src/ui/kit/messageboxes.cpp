#include "ui/kit/messageboxes.h"

#include "ui/kit/messagepresenter.h"

#include "db/database.h"
#include "domain/points/serveraway.h"
#include "foundation/workstationsettings.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace RotinasGerais {

namespace {
// With the offline counter on, a failure because the server is away says so plainly and
// points to quick entry. A write that waited too long for a row keeps its own words:
// the row may be held by another workstation.
QString plain(const QString &text) {
    // A window that could not read what it opens with says it could not connect.
    const bool away = text == Db::ConnectionLostMessage || text == MsgSemConexao;
    if (!away || !WorkstationSettings::read().offlineCounter)
        return text;
    return Offline::NeedsServerMessage;
}

MessageBoxRequest::Answer box(const QString &caption, const QString &text,
                              MessageBoxRequest::Icon icon, MessageBoxRequest::Buttons buttons,
                              MessageBoxRequest::Answer def, QWidget *owner) {
    MessageBoxRequest r;
    r.caption = caption;
    r.text = plain(text);
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = def;
    r.owner = owner;
    return MessagePresenter::current().show(r);
}
} // namespace

void MensagemInfo(const QString &text, QWidget *owner) {
    box(QStringLiteral("Mensagem"), text, MessageBoxRequest::Information, MessageBoxRequest::Ok,
        MessageBoxRequest::AnswerOk, owner);
}

void MensagemErro(const QString &text, QWidget *owner) {
    box(QStringLiteral("Mensagem"), text, MessageBoxRequest::Error, MessageBoxRequest::Ok,
        MessageBoxRequest::AnswerOk, owner);
}

bool ConfirmaExclusao(QWidget *owner) {
    return box(QStringLiteral("Exclusão"), QStringLiteral("Deseja excluir esse registro ?"),
               MessageBoxRequest::Question, MessageBoxRequest::YesNo, MessageBoxRequest::AnswerNo,
               owner) == MessageBoxRequest::AnswerYes;
}

bool Confirma(const QString &question, QWidget *owner) {
    return box(QStringLiteral("Confirmação"), question, MessageBoxRequest::Question,
               MessageBoxRequest::YesNo, MessageBoxRequest::AnswerNo,
               owner) == MessageBoxRequest::AnswerYes;
}

void ErroBox(const QString &text, QWidget *owner) {
    box(QStringLiteral("Erro!"), text, MessageBoxRequest::Error, MessageBoxRequest::Ok,
        MessageBoxRequest::AnswerOk, owner);
}

void ErroRegistro(const QString &caption, const QString &dbMessage, QWidget *owner) {
    if (plain(dbMessage) != dbMessage) {
        ErroGeral(dbMessage, owner);
        return;
    }
    box(caption, QStringLiteral("ERRO  : \"") + dbMessage + QStringLiteral("\" ;"),
        MessageBoxRequest::NoIcon, MessageBoxRequest::Ok, MessageBoxRequest::AnswerOk, owner);
}

void ErroGeral(const QString &text, QWidget *owner) {
    box(QStringLiteral("Lumivar"), text, MessageBoxRequest::Error, MessageBoxRequest::Ok,
        MessageBoxRequest::AnswerOk, owner);
}

QString MensagemFalhaURL(int code) {
    switch (code) {
    case 0:
        return QStringLiteral("Memória Insuficiente para acessar URL");
    case 2:
        return QStringLiteral("Endereço URL não encontrado");
    case 3:
        return QStringLiteral("Diretório não encontrado");
    case 11:
        return QStringLiteral("Formato inválido de Arquivo");
    default:
        return QStringLiteral("Erro No.:%1 em AcessarURL").arg(code);
    }
}

void AcessarURL(QWidget *owner, const QString &address) {
    const QString a = address.trimmed();
    QUrl url;
    int failure = 2;
    if (a.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive)) {
        url = QUrl(QStringLiteral("mailto:") + a.mid(7).trimmed());
    } else if (QFileInfo(a).isAbsolute()) {
        if (!QFileInfo::exists(a))
            failure = QFileInfo(a).dir().exists() ? 2 : 3;
        else
            url = QUrl::fromLocalFile(a);
    } else {
        url = QUrl::fromUserInput(a);
    }
    if (url.isValid() && !url.isEmpty()) {
        if (QDesktopServices::openUrl(url))
            return;
        failure = 31; // no handler associated with the address
    }
    box(QStringLiteral("Erro AcessarURL"), MensagemFalhaURL(failure), MessageBoxRequest::NoIcon,
        MessageBoxRequest::Ok, MessageBoxRequest::AnswerOk, owner);
}

void AjustaCapsLock(bool) {
    // Qt offers no portable way to read or toggle Caps Lock; the fields that would
    // rely on it convert their text to upper case themselves.
}

} // namespace RotinasGerais
