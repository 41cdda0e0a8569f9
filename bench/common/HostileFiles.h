#pragma once

// Hostile application files for the benchmarks of opening: each must be
// refused quickly and without much memory. They are written in pieces, so
// that writing them adds nothing worth counting to the process's memory.

#include <QString>
#include <QtGlobal>

// One entity of 100 KB, referred to 4000 times from values the checksum
// reads: expanded on reading, 400 MB of text.
void WriteEntityBomb(const QString &fileName);

// 40 000 attributes on one tag: libxml2 checks each against all before it.
void WriteManyAttributes(const QString &fileName);

// The largest file allowed (xml::kMaxDocumentBytes), made of the smallest
// tags: parsed, about 2 GB of nodes.
void WriteLargestAllowed(const QString &fileName);

// An application that opens (its checksum is right) and is as heavy for the
// parser as the limits allow: tags of attributesPerTag attributes each, just
// under the most tags and attributes (or attributes alone), then text up to
// the largest size allowed, each piece as long as a value may be, in
// elements that no field reads.
void WriteHeaviestAccepted(const QString &fileName, int attributesPerTag = 8);

// Where a heavy file spreads its names: each tag a name of its own
// (<t0000001/>), each tag one attribute of a name of its own
// (<t a0000001=""/>), or both.
enum class NameShape
{
    TagNames,
    AttributeNames,
    TagAndAttributeNames,
};

// A small application with count tags of that shape after its last element,
// their names all different or all the same (the baseline of the same size
// and count).
void WriteManyNames(const QString &fileName, NameShape shape, int count, bool different);

// An application as heavy in tags as the limits allow, each tag followed by
// text, up to the largest size allowed: the most tags a file may hold, each
// a node of its own with a text node beside it.
void WriteTagsWithTextBetween(const QString &fileName);

// A plain file of that size, the baseline of a heavy one: a small
// application followed by texts as long as a value may be, in elements that
// no field reads.
void WritePlainOfSize(const QString &fileName, qint64 bytes);

struct ApplicationShape;

// An application as heavy in values as the limits allow: every value that
// the window shows once the file is open (the applicant's, the attachments'
// and the first task's, every cell of their tables included) as long as a
// value may be, then the values of the further tasks of the shape, until
// the file is as large as allowed.
void WriteHeaviestValues(const QString &fileName, const ApplicationShape &shape);
