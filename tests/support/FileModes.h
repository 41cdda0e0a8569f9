#pragma once

// The permissions of files, for the tests of the modes the program gives the
// files it writes.

#include <QFile>
#include <QString>

#include <sys/stat.h>

// The process's umask while it lives; the one before after.
class ScopedUmask
{
public:
    explicit ScopedUmask(mode_t mask) : m_before(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_before); }
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    mode_t m_before;
};

// The permission bits of a file (its set-ID and sticky bits with them); -1
// when there is no such file.
inline int ModeOf(const QString &file)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(file).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}
