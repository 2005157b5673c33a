#pragma once

#include <QString>

// The general text routines every layer shares.
namespace RotinasGerais {

bool DataValida(const QString &text);
QString VersaoPrograma(int major, int minor, int release, int build);
QString VersaoPrograma();
QString RemoveCaractere(const QString &text, QChar c);
QString RemoveAcentos(const QString &text);
QString PrimeirasMaiusculas(const QString &text);
QString AlinhaTexto(const QString &text, int width, const QString &alignment);
} // namespace RotinasGerais
