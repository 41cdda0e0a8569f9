#pragma once

#include "document/Severity.h"

#include <QStyle>

// The picture of a note of the given kind, the same on the notification
// strip, the balloon and the verification's result list.
inline QStyle::StandardPixmap SeverityPicture(Severity kind)
{
    switch (kind) {
    case Severity::Error: return QStyle::SP_MessageBoxCritical;
    case Severity::Warning: return QStyle::SP_MessageBoxWarning;
    default: return QStyle::SP_MessageBoxInformation;
    }
}
