#pragma once

#include <QByteArray>
#include <QString>

// Code page 1250, the byte form of every value in the application file.
// The five unassigned bytes (0x81, 0x83, 0x88, 0x90, 0x98) map to the C1
// control characters of the same number and back, so every byte survives a
// round trip through the program.
namespace Cp1250 {

QString toUnicode(const QByteArray &bytes);

// Characters the code page cannot hold become '?'. Fields never receive such
// characters (the editors refuse them), so this only guards foreign input.
QByteArray fromUnicode(const QString &text);

bool canEncode(QChar ch);
bool canEncode(const QString &text);

// The characters of text that the code page cannot hold, each once, in order.
QString unencodableChars(const QString &text);

} // namespace Cp1250
