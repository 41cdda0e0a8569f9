#pragma once

// Hostile application files for the benchmarks of opening: each must be
// refused quickly and without much memory. They are written in pieces, so
// that writing them adds nothing worth counting to the process's memory.

#include <QString>

// One entity of 100 KB, referred to 4000 times from values the checksum
// reads: expanded on reading, 400 MB of text.
void WriteEntityBomb(const QString &fileName);

// 40 000 attributes on one tag: libxml2 checks each against all before it.
void WriteManyAttributes(const QString &fileName);

// The largest file allowed (xml::kMaxDocumentBytes), made of the smallest
// tags: parsed, about 2 GB of nodes.
void WriteLargestAllowed(const QString &fileName);

// A file within every limit of the look before parsing, as heavy for the
// parser as those limits allow: just under a million tags and attributes,
// the rest text up to the largest size allowed. It is no application (no
// checksum), so opening it fails after parsing.
void WriteHeaviestAccepted(const QString &fileName);
