#include "document/FileBackup.h"

#include "document/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <clocale>
#include <cstring>

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void (*saveStepHook)(SaveStep) = nullptr;

void reached(SaveStep step)
{
    if (saveStepHook)
        saveStepHook(step);
}

QByteArray encoded(const QString &name)
{
    return QFile::encodeName(name);
}

// Makes the renames and links of the folder durable.
void syncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, p, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += written;
        left -= written;
    }
    return true;
}

// The hidden name of a file being written: a dot, the file's own name, a dot
// and six random letters or digits (mkostemp's pattern). Saves and backups
// killed midway leave files of this form behind.
QByteArray hiddenTemporaryPattern(const QString &folder, const QString &fileName)
{
    return encoded(folder + QLatin1Char('/') + QLatin1Char('.') + fileName) + ".XXXXXX";
}

// The backup as a second name of the old file, so that the file's own name
// keeps the old application until the new one replaces it in one rename.
// Where the file system has no links, a copy. The new backup is made under a
// hidden name and renamed over the old one, so the backup name holds the
// older backup or the new one at every moment. A backup that cannot be made
// is no reason to refuse the save.
void makeBackup(const QString &fileName, const QString &backup)
{
    const QFileInfo info(backup);
    QByteArray temporary = hiddenTemporaryPattern(info.absolutePath(), info.fileName());
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    ::close(fd);
    // The unique name is ours; the link needs it free.
    ::unlink(temporary.constData());
    const QString temporaryName = QFile::decodeName(temporary);
    if (::link(encoded(fileName).constData(), temporary.constData()) != 0 && !QFile::copy(fileName, temporaryName)) {
        ::unlink(temporary.constData());
        return;
    }
    reached(SaveStep::BackupWritten);
    if (::rename(temporary.constData(), encoded(backup).constData()) != 0) {
        ::unlink(temporary.constData());
        return;
    }
    reached(SaveStep::BackupMade);
}

// Hidden files that saves and backups of this file killed midway left in its
// folder: only names of the program's own pattern for the file or its
// backup, and only plain files.
void removeLeftovers(const QString &folder, const QString &fileName, const QString &backupName)
{
    const QString letters = QStringLiteral("\\.[A-Za-z0-9]{6}$");
    const QRegularExpression own(QStringLiteral("^\\.(?:%1|%2)").arg(QRegularExpression::escape(fileName),
                                                                      QRegularExpression::escape(backupName))
                                 + letters);
    const QDir dir(folder);
    for (const QString &entry : dir.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!own.match(entry).hasMatch())
            continue;
        struct stat status {};
        const QByteArray path = encoded(dir.filePath(entry));
        if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode))
            ::unlink(path.constData());
    }
}

[[noreturn]] void fail(const QString &fileName, bool hadPrevious, const QString &reason)
{
    QString message = QStringLiteral("Nie udało się zapisać pliku wniosku:\r\n%1\r\n\r\n%2")
                          .arg(QDir::toNativeSeparators(fileName), reason);
    if (hadPrevious)
        message += QStringLiteral("\r\n\r\nPoprzedni plik wniosku pozostał bez zmian.");
    throw Exception(message);
}

} // namespace

void SetSaveStepHookForTests(void (*hook)(SaveStep))
{
    saveStepHook = hook;
}

QString SystemErrorText(int error)
{
    // The system's own words where it speaks Polish, that is where its text
    // differs from the untranslated one.
    const char *messages = std::setlocale(LC_MESSAGES, nullptr);
    if (messages && std::strncmp(messages, "pl", 2) == 0) {
        char buffer[256];
        const QString local = QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
        QString untranslated;
        if (locale_t plain = newlocale(LC_ALL_MASK, "C", locale_t(0))) {
            untranslated = QString::fromLocal8Bit(strerror_l(error, plain));
            freelocale(plain);
        }
        if (!local.isEmpty() && local != untranslated)
            return local;
    }
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("na dysku zabrakło wolnego miejsca");
    case EACCES:
    case EPERM:
        return QStringLiteral("brak uprawnień do zapisu w tym miejscu");
    case EROFS:
        return QStringLiteral("dysk lub folder jest tylko do odczytu");
    case EFBIG:
        return QStringLiteral("plik przekroczył największy rozmiar, na jaki pozwala system");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("folder nie istnieje");
    default: {
        const char *name = strerrorname_np(error);
        return name ? QStringLiteral("błąd systemu nr %1, %2").arg(error).arg(QLatin1String(name))
                    : QStringLiteral("błąd systemu nr %1").arg(error);
    }
    }
}

QString BackupFileName(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= 0 ? name.left(dot) : name;
    const QString folder = fileName.left(fileName.size() - name.size());
    return folder + base + QStringLiteral(".bak");
}

void WriteFileKeepingBackup(const QString &fileName, const QByteArray &bytes)
{
    const QFileInfo target(fileName);
    const QString folder = target.absolutePath();
    struct stat previous {};
    const bool exists = ::stat(encoded(fileName).constData(), &previous) == 0;
    if (exists && !S_ISREG(previous.st_mode))
        fail(fileName, false,
             QStringLiteral("Pod tą nazwą istnieje już folder lub inny obiekt, który nie jest plikiem."));

    // The new text goes to a hidden file of the same folder (a rename never
    // crosses file systems) and onto the disk before any name changes.
    QByteArray temporary = hiddenTemporaryPattern(folder, target.fileName());
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        fail(fileName, exists,
             QStringLiteral("Nie można utworzyć pliku w folderze \"%1\" (%2).")
                 .arg(QDir::toNativeSeparators(folder), SystemErrorText(errno)));
    // The new file gets the old one's permissions, or the usual ones of a
    // document.
    const mode_t mode = exists ? (previous.st_mode & 07777) : 0644;
    bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.constData());
        fail(fileName, exists,
             QStringLiteral("Zapis danych na dysk nie powiódł się (%1). Sprawdź, czy na dysku jest wolne miejsce.")
                 .arg(SystemErrorText(error)));
    }
    reached(SaveStep::TemporaryWritten);

    // A file whose name is its own backup name is replaced, never deleted.
    const QString backup = BackupFileName(fileName);
    if (exists && QFileInfo(backup).absoluteFilePath() != target.absoluteFilePath())
        makeBackup(fileName, backup);

    if (::rename(temporary.constData(), encoded(fileName).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        fail(fileName, exists, QStringLiteral("Nie można zastąpić pliku nową wersją (%1).").arg(SystemErrorText(error)));
    }
    reached(SaveStep::Replaced);
    syncFolder(folder);
    removeLeftovers(folder, target.fileName(), QFileInfo(backup).fileName());
}
