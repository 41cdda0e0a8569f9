#pragma once

#include <QByteArray>
#include <QString>

// The name under which the previous version of a file is kept: the file name
// without its extension (from the last "." of the name on), then ".bak";
// a name without extension gets ".bak" appended.
QString BackupFileName(const QString &fileName);

// Writes bytes as the file fileName so that a good file always remains. The
// new text goes to a temporary file in the same folder and is flushed to
// disk; then the backup is made as a second link to the old file (a copy
// where the file system has no links) under a hidden name and renamed over
// the previous backup, and one rename puts the new file in the old one's
// place: at every moment the name holds the old or the new file, and the
// backup name the previous backup or the new one. On success the old content
// is in the backup, the new content under fileName, and the hidden files
// that earlier saves of this file killed midway left behind (".name.XXXXXX"
// and ".backup.XXXXXX", six letters or digits) are removed. On any failure (a
// full disk, a folder without write access) the old file is still under its
// name and an Exception with a Polish message is thrown, which tells the
// system's reason.
void WriteFileKeepingBackup(const QString &fileName, const QByteArray &bytes);

// The reason of a failed file operation (an errno value) in Polish: the
// system's own text where it speaks Polish, else a sentence of ours for the
// common faults and the error's number for the rest. Lower case, to stand
// inside a sentence.
QString SystemErrorText(int error);

// The steps of WriteFileKeepingBackup after which a crash may stop it.
enum class SaveStep {
    TemporaryWritten, // the new text is on disk under a hidden name
    BackupWritten,    // the new backup is there under a hidden name
    BackupMade,       // the backup holds the old file
    Replaced,         // the name holds the new file
};

// Test use only: called after each step of a save, so that a test can end
// the process there as a crash would; nullptr for none.
void SetSaveStepHookForTests(void (*hook)(SaveStep));
