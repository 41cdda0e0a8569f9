#pragma once

// The permissions of files, for the tests of the modes the program gives the
// files it writes.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cstdint>

#include <sys/stat.h>
#include <sys/xattr.h>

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

// Puts an empty file of the given permissions under the name, as a file
// written over; false when it cannot.
inline bool MakeEmptyFile(const QString &file, int mode)
{
    QFile made(file);
    if (!made.open(QIODevice::WriteOnly))
        return false;
    made.close();
    return ::chmod(QFile::encodeName(file).constData(), mode_t(mode)) == 0;
}

// An access list (the system's own form of it, as the attribute
// "system.posix_acl_access" of a file or "system.posix_acl_default" of a
// folder holds it) that lets the user of the given id read the file besides
// its owner, who reads and writes it.
inline QByteArray AccessListReadableBy(uint32_t user)
{
    const auto entry = [](uint16_t tag, uint16_t permissions, uint32_t id) {
        QByteArray bytes(8, '\0');
        qToLittleEndian(tag, bytes.data());
        qToLittleEndian(permissions, bytes.data() + 2);
        qToLittleEndian(id, bytes.data() + 4);
        return bytes;
    };
    constexpr uint32_t kNone = 0xFFFFFFFF;
    QByteArray list(4, '\0');
    qToLittleEndian(uint32_t(2), list.data());
    return list + entry(0x01, 6, kNone) + entry(0x02, 4, user) + entry(0x04, 0, kNone) + entry(0x10, 4, kNone)
        + entry(0x20, 0, kNone);
}

// A file's access list; empty when it has none beyond its mode.
inline QByteArray AccessListOf(const QString &file)
{
    QByteArray list(256, '\0');
    const ssize_t size = ::getxattr(QFile::encodeName(file).constData(), "system.posix_acl_access", list.data(), 256);
    return size > 0 ? list.left(size) : QByteArray();
}

// Gives a folder a default access list, which the files made in it take on;
// false where the file system keeps no access lists.
inline bool SetDefaultAccessList(const QString &folder, const QByteArray &list)
{
    return ::setxattr(QFile::encodeName(folder).constData(), "system.posix_acl_default", list.constData(),
                      size_t(list.size()), 0)
        == 0;
}
