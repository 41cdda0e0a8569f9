#pragma once

#include "document/Xml.h"

#include <QString>
#include <QStringList>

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
// is named.
//
// Returns the ids put back, in the order of the template.
QStringList RestoreMissingElements(xml::Document &application, const xml::Document &templateXml, int jobCount);

// The notification of the elements put back (a warning): names the first of
// them and how many there were; when putting them back changed the checksum
// of the application (an empty check box contributes to it, an empty text
// does not), it shows the checksum before and after.
QString MissingElementsText(const QStringList &restored, const QString &checksumBefore, const QString &checksumAfter);
