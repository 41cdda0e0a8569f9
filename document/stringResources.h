/*
 * Holds, as QString constants in namespace sr, the element, attribute and value names of the
 * program's XML documents. Each is an inline variable, so every file that includes the header
 * shares one object instead of keeping a copy per translation unit.
 */
#pragma once

#include <QString>

// The XML vocabulary shared by every reader and writer of the program's XML
// documents. No other file spells these names.
namespace sr {

inline const QString Id = QStringLiteral("id");
inline const QString Class = QStringLiteral("class");
inline const QString Tr = QStringLiteral("tr");
inline const QString Td = QStringLiteral("td");
inline const QString Th = QStringLiteral("th");
inline const QString Input = QStringLiteral("input");
inline const QString Textarea = QStringLiteral("textarea");
inline const QString Rows = QStringLiteral("rows");
inline const QString Value = QStringLiteral("value");
inline const QString Crc = QStringLiteral("crc");

// These names keep their prefix and mixed case exactly as written, and QString equality compares
// them case-sensitively.
inline const QString TEMPL_grid = QStringLiteral("TEMPL_grid");
inline const QString TEMPL_repeatable = QStringLiteral("TEMPL_repeatable");
inline const QString TEMPL_Radio = QStringLiteral("TEMPL_Radio");
inline const QString TEMPL_cash = QStringLiteral("TEMPL_cash");
inline const QString TEMPL_date = QStringLiteral("TEMPL_date");
inline const QString TEMPL_email = QStringLiteral("TEMPL_email");
inline const QString TEMPL_homesite = QStringLiteral("TEMPL_homesite");
inline const QString TEMPL_telefon = QStringLiteral("TEMPL_telefon");
inline const QString TEMPL_kierunkowy = QStringLiteral("TEMPL_kierunkowy");

inline const QString ChaptersB_Container = QStringLiteral("ChaptersB_Container");
inline const QString ChapterB_Template = QStringLiteral("ChapterB_Template");
inline const QString Zadania_Count = QStringLiteral("Zadania_Count");

// Value encoding flags.
inline const QString ValueEncoding = QStringLiteral("value_encoding");
inline const QString Encoding = QStringLiteral("encoding");
inline const QString Base64 = QStringLiteral("base64");

} // namespace sr
