#pragma once

#include "document/Checksum.h"
#include "document/TableBounds.h"
#include "document/Xml.h"

#include <QString>

#include <exception>
#include <optional>

// What the open and the save both read of the whole application tree, found
// in one walk over it: the first text longer than a value may be
// (OverlongTextFinder), the first table the grids cannot take
// (TableFaultOf), the first value the checksum cannot read
// (HoldsUnreadableChecksumValue), and the checksum (as ComputeChecksum). The
// tree of a large application has hundreds of thousands of elements and a
// million attributes, and a walk over it costs mostly the reading of each
// of them; one walk reads them once. The open and the save report each
// finding where its own check stood, so that a tree with several faults is
// told of the same one as by the checks one by one. The findings hold while
// the tree is not changed.
class ApplicationFindings
{
public:
    explicit ApplicationFindings(const xml::Document &application);

    xml::Node overlongText() const { return m_overlongText; }
    const std::optional<TableFault> &tableFault() const { return m_tableFault; }
    xml::Node unreadableValue() const { return m_unreadableValue; }
    // The checksum, or the exception ComputeChecksum throws for the tree.
    QString checksum() const;

private:
    void readElement(xml::Node element);

    xml::Node m_overlongText;
    std::optional<TableFault> m_tableFault;
    xml::Node m_unreadableValue;
    ChecksumBuilder m_checksumBuilder;
    QString m_checksum;
    std::exception_ptr m_checksumFailure;
};
