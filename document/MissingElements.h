#pragma once

#include "document/DocumentView.h"
#include "document/Xml.h"

#include <QString>
#include <QStringList>

#include <vector>

// Opening a file of this program's version whose template elements are not
// all there. Every element with an id of the template has its place in the
// file of the same version (the template is the file format, and files of
// another major, minor or release version are refused before this); a field
// whose element is missing would show in the window, lose what the user
// types there and stop every printout. So what the template has and the file
// lacks is put back from the template, empty, in its template place, and the
// user is told which.
//
// The parts looked at: the elements below the document element, the chapter
// of each of the jobCount tasks (B_n_Chapter) and every attachment the file
// holds, each against its template with the task's numbering. Row and
// chapter templates (class "TEMPL_repeatable") are never put back; a missing
// element is put back whole with what its template holds, and only its own id
// is named. The checksums ("crc", "printout_crc") are never put back: a file
// without a printout's checksum is a file never printed, and the final
// printout records one where there was none (PutBackTemplateElement).
// Attachments missing whole are made again by the document as it adds them.

// One element put back: its id in the file, the id of its template (the
// same outside tasks), the 1-based number of its task (0 outside tasks) and,
// for a whole attachment, the attachment's name as the navigator shows it.
struct RestoredElement
{
    QString id;
    QString templateId;
    int jobNumber = 0;
    QString attachment;
};

// Returns the elements put back, in the order of the template.
std::vector<RestoredElement> RestoreMissingElements(xml::Document &application, const xml::Document &templateXml,
                                                    int jobCount);

// The template's element of the id (outside tasks), put back empty in its
// template place when application lacks it; null when the template has no
// such element or its parent is missing too.
xml::Node PutBackTemplateElement(xml::Document &application, const xml::Document &templateXml, const QString &id);

// How the notification names an element put back: as the user knows it (the
// attachment's name, or the field's caption and that of the part of the page
// it stands in, with the task's number) and by its id in brackets; by the id
// alone where the window has no caption for it.
QString RestoredElementName(const RestoredElement &element, const FieldCaptions &captions);

// The notification of the elements put back (a warning): names the first of
// them, one on a line, and how many there were; when putting them back
// changed the checksum of the application (an empty check box contributes
// to it, an empty text does not), it shows the checksum before and after.
QString MissingElementsText(const QStringList &names, const QString &checksumBefore, const QString &checksumAfter);
