#include "document/ApplicationChecks.h"

#include "document/Checksum.h"
#include "document/XmlIterator.h"

#include <QByteArray>

#include <libxml/tree.h>

ApplicationFindings::ApplicationFindings(const xml::Document &application)
{
    const xml::Node root = application.documentElement();
    ChecksumBuilder checksum;
    if (root) {
        QByteArray id;
        QByteArray kind;
        for (xmlNodePtr raw = NextElementBelow(root.raw(), root.raw()); raw; raw = NextElementBelow(root.raw(), raw)) {
            const xml::Node element(raw);
            if (!m_tableFault && FindAttribute(raw, "id", id))
                m_tableFault = TableFaultOf(element, id);
            if (!FindAttribute(raw, "crc", kind))
                continue;
            if (!m_unreadableValue && HoldsUnreadableChecksumValue(element, kind))
                m_unreadableValue = element;
            // The checksum stops where ComputeChecksum would throw; the rest
            // of the walk still looks for the faults reported before it.
            if (!m_checksumFailure) {
                try {
                    checksum.add(element, kind);
                } catch (...) {
                    m_checksumFailure = std::current_exception();
                }
            }
        }
    }
    if (!m_checksumFailure)
        m_checksum = checksum.text();
}

QString ApplicationFindings::checksum() const
{
    if (m_checksumFailure)
        std::rethrow_exception(m_checksumFailure);
    return m_checksum;
}
