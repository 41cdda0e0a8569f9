#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// The name under which the previous version of a file is kept: the file name
// without its extension (from the last "." of the name on), then ".bak";
// a name without extension gets ".bak" appended.
QString BackupFileName(const QString &fileName);

// Writes bytes as the file fileName (through a link of the user's, as the
// file it leads to) so that a good file always remains. The new text goes to
// a temporary file in the same folder and is flushed to disk; then the
// backup is made as a second link to the old file (a copy where the file
// system has no links) under a hidden name and renamed over the previous
// backup, and one rename puts the new file in the old one's place: at every
// moment the name holds the old or the new file, and the backup name the
// previous backup or the new one. (An old file the user may not read, which
// can be neither linked nor copied, is moved to the backup's name instead.)
// On success the old content is in the backup, the new content under
// fileName with the access of the old file (or of any new file of the user:
// GiveAccessOf), and the hidden files that saves killed midway left behind
// in the folder are removed (RemoveOwnLeftovers). On any failure (a full
// disk, a folder without write access, a file-size limit) the old file is
// still under its name and an Exception with a Polish message is thrown,
// which tells the real reason and what the user can do. A name of the
// program's own hidden files (OwnTemporaryFile) is refused.
void WriteFileKeepingBackup(const QString &fileName, const QByteArray &bytes);

// The reason of a failed file operation (an errno value) in Polish: the
// system's own text where it speaks Polish, else a sentence of ours for the
// common faults and the error's number for the rest. Lower case, to stand
// inside a sentence.
QString SystemErrorText(int error);

// A file of this program being written under a hidden name beside the file it
// is to become: a dot, the target's name, ".formulant-" and six letters or
// digits. The marker is the program's own, so no other program's file (an
// editor's backup, a copy tool's file in transfer) bears such a name. The
// file is held under a shared advisory lock (flock) from before its first
// byte until it is renamed into place or removed, so that no clean-up takes
// it for a leftover while it is written. It is removed when destroyed,
// unless it was renamed into place and Release() was called.
class OwnTemporaryFile
{
public:
    enum class Naming {
        // Named from the start, for a writer that opens the file by name.
        AtOnce,
        // Made without a name where the file system allows it, and given
        // its hidden name by GiveName() once written: a write killed before
        // leaves nothing behind.
        WhenWritten,
    };
    OwnTemporaryFile(const QString &folder, const QString &targetName, Naming naming = Naming::AtOnce);
    ~OwnTemporaryFile();
    OwnTemporaryFile(const OwnTemporaryFile &) = delete;
    OwnTemporaryFile &operator=(const OwnTemporaryFile &) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // The errno of a file that could not be made.
    int Error() const { return m_error; }
    int Descriptor() const { return m_fd; }
    const QByteArray &EncodedName() const { return m_name; }
    QString FileName() const;
    // Whether the file lost its name while open (something removed it).
    bool WasRemoved() const;
    // The file has taken its target's name: closed, not removed.
    void Release();
    // Gives a file made without a name its hidden name (at once true for one
    // that has it); false, with Error(), when it cannot be linked.
    bool GiveName();

private:
    QByteArray m_pattern;
    QByteArray m_name;
    int m_fd = -1;
    int m_error = 0;
    bool m_unnamed = false;
};

// Which leftovers of the targets named a clean-up may remove.
enum class LeftoverRule {
    // Those that nobody holds locked and that were written into or are an
    // hour old: a write dies holding its lock, and one that has just made
    // its file may not have locked it yet, but has written nothing.
    Unlocked,
    // Every one nobody holds locked: the folder is private to one writer
    // that is known to be gone.
    WriterGone,
};

// Removes from folder the hidden files that writes of this program killed
// midway left behind: only names of OwnTemporaryFile's pattern, only plain
// files of this user that nobody holds locked. Those for one of targetNames
// (for any target where the list is empty) go as the rule allows; those for
// other targets, which a Save As under another name killed midway may have
// left, go once an hour old. Returns how many were removed.
int RemoveOwnLeftovers(const QString &folder, const QStringList &targetNames,
                       LeftoverRule rule = LeftoverRule::Unlocked);

// The mode of a new file of the user: 0666 less the process's umask, as
// every program's new file gets.
mode_t NewFileMode();

// Gives the file open as fd, made private to its writer, the access of the
// file named model, which it replaces or copies: its owner and group where
// the user may give them (else the group may do no more than anyone), its
// mode, and its access list where the group was kept, never the list the
// folder gives its new files; or, without such a file, that of a new file of
// the user (NewFileMode). As far as the file system allows: one without
// modes (a memory card's) keeps its own.
void GiveAccessOf(int fd, const QString &model);

// Makes a write past the process's file-size limit (ulimit -f) fail with
// EFBIG, which every save and export reports in Polish, in place of the
// signal that would end the program with its unsaved application.
void KeepRunningPastTheFileSizeLimit();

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
