#include "document/ApplicationChecks.h"

#include "document/XmlFields.h"
#include "document/XmlIterator.h"

#include <QByteArray>

#include <libxml/tree.h>

ApplicationFindings::ApplicationFindings(const xml::Document &application)
{
    _xmlNode *root = application.documentElement().raw();
    OverlongTextFinder overlong;
    // The texts are measured from the document element on, the elements
    // below it are read for the rest; the walk goes on past the first
    // fault of each kind for the faults of the others.
    WalkTree(
        root,
        [&](_xmlNode *node) {
            overlong.enter(node);
            if (node != root && node->type == XML_ELEMENT_NODE)
                readElement(xml::Node(node));
            return false;
        },
        [&](_xmlNode *node) {
            overlong.leave(node);
            return false;
        });
    m_overlongText = overlong.found();
    if (!m_checksumFailure)
        m_checksum = m_checksumBuilder.text();
}

void ApplicationFindings::readElement(xml::Node element)
{
    QByteArray attribute;
    if (!m_tableFault && FindAttribute(element.raw(), "id", attribute))
        m_tableFault = TableFaultOf(element, attribute);
    if (!FindAttribute(element.raw(), "crc", attribute))
        return;
    if (!m_unreadableValue && HoldsUnreadableChecksumValue(element, attribute))
        m_unreadableValue = element;
    // The checksum stops where ComputeChecksum would throw; the rest of the
    // walk still looks for the faults reported before it.
    if (!m_checksumFailure) {
        try {
            m_checksumBuilder.add(element, attribute);
        } catch (...) {
            m_checksumFailure = std::current_exception();
        }
    }
}

QString ApplicationFindings::checksum() const
{
    if (m_checksumFailure)
        std::rethrow_exception(m_checksumFailure);
    return m_checksum;
}
