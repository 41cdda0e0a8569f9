#include "document/FileBackup.h"

#include "document/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::filesystem::path toPath(const QString &name)
{
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

bool renameReplacing(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(toPath(from), toPath(to), error);
    return !error;
}

// Makes the renames of the folder durable.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

[[noreturn]] void fail(const QString &fileName, const QString &reason)
{
    throw Exception(QStringLiteral("Nie udało się zapisać pliku wniosku:\r\n%1\r\n\r\n%2\r\n\r\n"
                                   "Poprzedni plik wniosku pozostał bez zmian.")
                        .arg(QDir::toNativeSeparators(fileName), reason));
}

} // namespace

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
    if (target.exists() && !target.isFile())
        fail(fileName, QStringLiteral("Pod tą nazwą istnieje już folder lub inny obiekt, który nie jest plikiem."));

    QTemporaryFile temporary(folder + QLatin1Char('/') + QLatin1Char('.') + target.fileName()
                             + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        fail(fileName, QStringLiteral("Nie można utworzyć pliku w folderze \"%1\" (%2).")
                           .arg(QDir::toNativeSeparators(folder), temporary.errorString()));
    if (temporary.write(bytes) != bytes.size() || !temporary.flush() || ::fsync(temporary.handle()) != 0)
        fail(fileName, QStringLiteral("Zapis danych na dysk nie powiódł się (%1). Sprawdź, czy na dysku jest wolne "
                                      "miejsce.")
                           .arg(temporary.errorString()));
    // The new file gets the old one's permissions, or the usual ones of a
    // document.
    const QFileDevice::Permissions permissions = target.exists()
        ? QFile::permissions(fileName)
        : (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
           | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    temporary.setPermissions(permissions);
    temporary.close();

    // The backup. A failure here leaves the old file where it is; the new one
    // then replaces it in one step, so a good file remains either way.
    const QString backup = BackupFileName(fileName);
    bool movedToBackup = false;
    if (target.exists() && QFileInfo(backup).absoluteFilePath() != target.absoluteFilePath()) {
        QFile::remove(backup);
        movedToBackup = renameReplacing(fileName, backup);
    }

    if (!renameReplacing(temporary.fileName(), fileName)) {
        if (movedToBackup)
            renameReplacing(backup, fileName);
        fail(fileName, QStringLiteral("Nie można zastąpić pliku nową wersją."));
    }
    temporary.setAutoRemove(false);
    syncFolder(folder);
}
