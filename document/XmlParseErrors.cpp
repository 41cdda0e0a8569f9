/*
 * Turns the first fatal libxml2 error, as copied into an XmlParseFailure, into a Polish message.
 * sentenceFor chooses the sentence from the error code, filling in the tag names and line number
 * the parser attached. isUnfinished picks out the codes that, at the end of the text, mean the
 * text was cut short. XmlParseFailureMessage prefixes those with a sentence about the premature
 * end. XmlErrorAt then puts the line and column in front. A code with no sentence of its own gets
 * a generic sentence that carries its number.
 */
#include "document/XmlParseErrors.h"

#include <libxml/xmlerror.h>

namespace {

QString sentenceFor(const XmlParseFailure &f)
{
    // Several codes share one sentence. An empty document and a text without a start tag both say
    // the text is not XML at all.
    switch (f.code) {
    case XML_ERR_DOCUMENT_EMPTY:
    case XML_ERR_DOCUMENT_START:
        return QStringLiteral("Tekst nie jest dokumentem XML: brak znacznika otwierającego „<”.");
    case XML_ERR_DOCUMENT_END:
        return QStringLiteral("Po zamknięciu głównego elementu dokumentu jest dalsza treść.");
    case XML_ERR_RESERVED_XML_NAME:
        return QStringLiteral("Deklaracja XML („<?xml … ?>”) może stać tylko na samym początku dokumentu.");

    case XML_ERR_TAG_NAME_MISMATCH:
        return QStringLiteral("Znacznik zamykający </%1> nie pasuje do znacznika <%2> otwartego w wierszu %3.")
            .arg(f.second, f.first)
            .arg(f.number);
    case XML_ERR_TAG_NOT_FINISHED:
        return QStringLiteral("Dokument kończy się, zanim zamknięto znacznik <%1> otwarty w wierszu %2.")
            .arg(f.first)
            .arg(f.number);
    case XML_ERR_GT_REQUIRED:
        // The tag is named only when the parser attached a name; otherwise the sentence is
        // generic.
        if (!f.first.isEmpty())
            return QStringLiteral("Znacznik <%1> nie jest zakończony znakiem „>”.").arg(f.first);
        return QStringLiteral("Brak znaku „>” kończącego znacznik.");
    case XML_ERR_LTSLASH_REQUIRED:
        return QStringLiteral("Brak znacznika zamykającego („</”).");
    case XML_ERR_NAME_REQUIRED:
        return QStringLiteral("W tym miejscu brak wymaganej nazwy elementu, atrybutu lub encji.");

    case XML_ERR_ATTRIBUTE_NOT_STARTED:
        return QStringLiteral("Wartość atrybutu musi być ujęta w cudzysłów lub apostrofy.");
    case XML_ERR_ATTRIBUTE_NOT_FINISHED:
        return QStringLiteral("Wartość atrybutu nie jest zamknięta cudzysłowem lub apostrofem.");
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
        return QStringLiteral("Atrybut %1 nie ma wartości.").arg(f.first);
    case XML_ERR_ATTRIBUTE_REDEFINED:
        return QStringLiteral("Atrybut %1 występuje w jednym znaczniku dwa razy.").arg(f.first);
    case XML_ERR_LT_IN_ATTRIBUTE:
        return QStringLiteral("Wartość atrybutu zawiera niedozwolony znak „<” (zapisuje się go jako „&lt;”).");
    case XML_ERR_SPACE_REQUIRED:
        return QStringLiteral("Brak wymaganego odstępu, np. między atrybutami.");

    case XML_ERR_COMMENT_NOT_FINISHED:
        return QStringLiteral("Komentarz nie jest zakończony znakami „-->”.");
    case XML_ERR_HYPHEN_IN_COMMENT:
        return QStringLiteral("Komentarz zawiera niedozwolony ciąg „--”.");
    case XML_ERR_CDATA_NOT_FINISHED:
        return QStringLiteral("Sekcja CDATA nie jest zakończona znakami „]]>”.");
    case XML_ERR_MISPLACED_CDATA_END:
        return QStringLiteral("Ciąg „]]>” jest niedozwolony w treści dokumentu.");
    case XML_ERR_PI_NOT_STARTED:
    case XML_ERR_PI_NOT_FINISHED:
        return QStringLiteral("Instrukcja przetwarzania nie jest zakończona znakami „?>”.");
    case XML_ERR_DOCTYPE_NOT_FINISHED:
        return QStringLiteral("Deklaracja typu dokumentu (DOCTYPE) nie jest poprawnie zakończona.");
    case XML_ERR_XMLDECL_NOT_STARTED:
    case XML_ERR_XMLDECL_NOT_FINISHED:
    case XML_ERR_VERSION_MISSING:
    case XML_ERR_UNKNOWN_VERSION:
        return QStringLiteral("Nieprawidłowa deklaracja XML („<?xml … ?>”).");

    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_ENCODING:
        return QStringLiteral("Tekst zawiera znak niedozwolony w XML albo bajty, które nie są znakami w kodowaniu "
                              "UTF-8.");
    case XML_ERR_UNSUPPORTED_ENCODING:
    case XML_ERR_UNKNOWN_ENCODING:
    case XML_ERR_ENCODING_NAME:
        return QStringLiteral("Nieprawidłowa deklaracja kodowania znaków; dokumenty XML programu są zapisane w "
                              "kodowaniu UTF-8.");
    case XML_ERR_INVALID_CHARREF:
    case XML_ERR_INVALID_DEC_CHARREF:
    case XML_ERR_INVALID_HEX_CHARREF:
    case XML_ERR_CHARREF_AT_EOF:
    case XML_ERR_CHARREF_IN_PROLOG:
    case XML_ERR_CHARREF_IN_EPILOG:
        return QStringLiteral("Nieprawidłowe odwołanie do znaku („&#…;”).");
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
        return QStringLiteral("Odwołanie do encji nie jest zakończone średnikiem; sam znak „&” zapisuje się jako "
                              "„&amp;”.");
    // The code is shown as a number, so an error without its own sentence is still told apart from
    // the others.
    default:
        return QStringLiteral("Tekst nie jest poprawnie zbudowanym dokumentem XML (błąd nr %1).").arg(f.code);
    }
}

// Errors of a construct that was begun and not finished: at the end of the
// text they mean that the text was cut short.
bool isUnfinished(int code)
{
    // TAG_NOT_FINISHED is not listed here because its own sentence already says that the document
    // ends too soon.
    switch (code) {
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
    case XML_ERR_ATTRIBUTE_NOT_FINISHED:
    case XML_ERR_GT_REQUIRED:
    case XML_ERR_LTSLASH_REQUIRED:
    case XML_ERR_NAME_REQUIRED:
    case XML_ERR_SPACE_REQUIRED:
    case XML_ERR_COMMENT_NOT_FINISHED:
    case XML_ERR_CDATA_NOT_FINISHED:
    case XML_ERR_PI_NOT_STARTED:
    case XML_ERR_PI_NOT_FINISHED:
    case XML_ERR_DOCTYPE_NOT_FINISHED:
    case XML_ERR_XMLDECL_NOT_FINISHED:
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
    case XML_ERR_CHARREF_AT_EOF:
        return true;
    default:
        return false;
    }
}

} // namespace

QString XmlErrorAt(int line, int column, const QString &sentence)
{
    return QStringLiteral("Nieprawidłowy dokument XML: błąd w wierszu %1, w kolumnie %2. %3").arg(line).arg(column).arg(sentence);
}

QString XmlParseFailureMessage(const XmlParseFailure &failure)
{
    // For example, a text that ends right after "<a href=" fails at its end with
    // ATTRIBUTE_NOT_STARTED. The quoting sentence is then preceded by "Dokument kończy się
    // przedwcześnie.", whereas the same error in mid-text gets the quoting sentence alone.
    QString sentence = sentenceFor(failure);
    // A text cut short fails on whatever construct it ended in; the cut is
    // what the user must hear about.
    if (failure.atEnd && isUnfinished(failure.code))
        sentence = QStringLiteral("Dokument kończy się przedwcześnie. ") + sentence;
    return XmlErrorAt(failure.line, failure.column, sentence);
}
