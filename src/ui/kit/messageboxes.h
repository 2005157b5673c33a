#pragma once

#include "foundation/rotinasgerais.h"

#include <QString>

class QWidget;

// The standard boxes every window shows; they all go through the message presenter.
namespace RotinasGerais {

void MensagemInfo(const QString &text, QWidget *owner = nullptr);
void MensagemErro(const QString &text, QWidget *owner = nullptr);
bool ConfirmaExclusao(QWidget *owner = nullptr);
bool Confirma(const QString &question, QWidget *owner = nullptr);

// The error box of the start-up and of windows whose queries cannot be opened.
void ErroBox(const QString &text, QWidget *owner = nullptr);
// The record error box of the maintenance windows: caption names the operation,
// text is ERRO  : "<database message>" ;
void ErroRegistro(const QString &caption, const QString &dbMessage, QWidget *owner = nullptr);
// The application's general error message for anything unexpected.
void ErroGeral(const QString &text, QWidget *owner = nullptr);

inline const QString CaptionIncluir = QStringLiteral("Impossível Incluir Registro");
inline const QString CaptionAlterar = QStringLiteral("Impossível Alterar o Registro");
inline const QString CaptionGravar = QStringLiteral("Impossível Gravar o Registro");
inline const QString CaptionExcluir = QStringLiteral("Impossível Excluir o Registro");
inline const QString MsgSemConexao = QStringLiteral("Não foi possível conectar o Banco de Dados!");

// Opens an address (web page, file, folder or "mailto: ...") with the desktop's handler.
void AcessarURL(QWidget *owner, const QString &address);
// Message for a failure code of the shell opener.
QString MensagemFalhaURL(int code);

// Switches Caps Lock on or off where the platform lets a program do it; no-op elsewhere.
void AjustaCapsLock(bool on);

} // namespace RotinasGerais
