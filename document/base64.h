#pragma once

#include <QByteArray>

// Base64 of the standard alphabet with "=" padding and no line breaks.
QByteArray EncodeBase64(const QByteArray &data);

// Lenient decoder: blanks, CR and LF are skipped, reading stops at the first
// "=", any other character outside the alphabet counts as "A".
QByteArray DecodeBase64(const QByteArray &text);
