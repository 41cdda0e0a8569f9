#pragma once

#include <QByteArray>
#include <QString>

// The name under which the previous version of a file is kept: the file name
// without its extension (from the last "." of the name on), then ".bak";
// a name without extension gets ".bak" appended.
QString BackupFileName(const QString &fileName);

// Writes bytes as the file fileName so that a good file always remains. The
// new text goes to a temporary file in the same folder and is flushed to
// disk; only then is the old file moved to its backup name and the new one
// moved into place. On success the old content is in the backup and the new
// content under fileName. On any failure (a full disk, a folder without write
// access) the old file is still under its name and an Exception with a
// Polish message is thrown.
void WriteFileKeepingBackup(const QString &fileName, const QByteArray &bytes);
