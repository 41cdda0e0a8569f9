#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Code page 1250, the byte form of every value in the application file.
// The five unassigned bytes (0x81, 0x83, 0x88, 0x90, 0x98) map to the C1
// control characters of the same number and back, so every byte survives a
// round trip through the program.
namespace Cp1250 {

QString toUnicode(const QByteArray &bytes);

// Characters the code page cannot hold become '?'. Fields never receive such
// characters (the editors refuse them), and the document layer refuses a
// value that holds one before it gets here (Cp1250BytesOfValue).
QByteArray fromUnicode(const QString &text);

bool canEncode(QChar ch);
bool canEncode(const QString &text);

// The one gate for characters the application file cannot store: the text
// without them. A surrogate pair (an emoji) counts as one character and goes
// whole, as does a lone surrogate. When given, `removed` receives each
// character left out once, in the order of the text, and `position` (an index
// into text, such as the caret) moves to the same place in the result.
QString removeUnencodable(const QString &text, QString *removed = nullptr, int *position = nullptr);

} // namespace Cp1250

// Characters the code page cannot hold (each once, as removeUnencodable
// gives them) as a message lists them: each by its code, "U+2028", one with
// a picture of its own also as itself, "漢 (U+6F22)"; of a long list the
// first few and the count of all. `drawn` says whether the text will be shown
// with a picture of a character (a font of the window has one); without it,
// the test the window set with SetCharacterDrawnTest decides.
QString Cp1250CharacterList(const QString &chars, const std::function<bool(char32_t)> &drawn = {});

// Whether the window's fonts have a picture of a character, for the lists of
// characters in messages; the window sets it once it stands. Until then every
// character with a picture of its own counts as drawn.
void SetCharacterDrawnTest(std::function<bool(char32_t)> drawn);

// The balloon hint of every editor that left out typed or pasted characters,
// each named with its code. A character is shown beside its code where the
// balloon can show it: `drawn` says whether the balloon's font (or a font the
// system falls back on) has a picture of it, which only the window knows.
QString Cp1250RefusedText(const QString &chars, const std::function<bool(char32_t)> &drawn);
