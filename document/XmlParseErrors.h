#pragma once

#include <QString>

// The first fatal error libxml2 reported while parsing a text, copied out of
// the parser: its code (xmlParserErrors), where it stood and the names the
// parser attached to it.
struct XmlParseFailure
{
    int code = 0;
    int line = 0;
    int column = 0;
    int number = 0;  // the parser's first number: the line where a tag began
    QString first;   // the parser's first name: the open tag, the attribute
    QString second;  // the parser's second name: the closing tag
    bool atEnd = false; // the parser had reached the end of the text
};

// The Polish message for a text that libxml2 refused: where the error stands
// and what is wrong, from the error's code only (the parser's own messages
// are English and are never shown).
QString XmlParseFailureMessage(const XmlParseFailure &failure);

// "Nieprawidłowy dokument XML: błąd w wierszu L, w kolumnie C. " + sentence.
QString XmlErrorAt(int line, int column, const QString &sentence);
