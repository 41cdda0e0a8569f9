#include "document/FileBackup.h"

#include "document/Errors.h"
#include "document/XmlPrecheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

// The start of the hidden names of files being written for a target: a dot,
// the target's name and the program's marker. A name too long for the file
// system gives up characters at its end, so that a file of a name near the
// limit can still be saved.
const QByteArray kMarker = QByteArrayLiteral(".formulant-");
constexpr qsizetype kRandomLetters = 6;
constexpr qsizetype kLongestName = NAME_MAX;

QByteArray ownPrefix(const QString &targetName)
{
    QString name = QLatin1Char('.') + targetName;
    QByteArray prefix = encoded(name);
    while (prefix.size() + kMarker.size() + kRandomLetters > kLongestName && name.size() > 1) {
        name.chop(name.size() > 2 && name.back().isLowSurrogate() ? 2 : 1);
        prefix = encoded(name);
    }
    return prefix + kMarker;
}

// A name of the pattern (ending in six X) with six random letters or digits
// in their place, as mkostemp would choose them.
QByteArray withRandomLetters(const QByteArray &pattern)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = pattern;
    for (qsizetype i = name.size() - kRandomLetters; i < name.size(); ++i)
        name[i] = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

// Gives the open file fd a second name of the pattern: a name that no file
// had, so that nothing but the file itself ever stands under it. False, with
// errno, when the file cannot be linked.
bool linkUnderOwnName(int fd, const QByteArray &pattern, QByteArray &name)
{
    const QByteArray held = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = withRandomLetters(pattern);
        if (::linkat(AT_FDCWD, held.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool isRandomPart(QByteArrayView letters)
{
    if (letters.size() != kRandomLetters)
        return false;
    for (char c : letters)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

bool isOwnName(QByteArrayView name, const QList<QByteArray> &prefixes)
{
    if (name.size() <= kMarker.size() + kRandomLetters || !isRandomPart(name.last(kRandomLetters)))
        return false;
    const QByteArrayView head = name.chopped(kRandomLetters);
    if (prefixes.isEmpty())
        return head.startsWith('.') && head.endsWith(kMarker) && head.size() > kMarker.size() + 1;
    for (const QByteArray &prefix : prefixes)
        if (head == prefix)
            return true;
    return false;
}

// The backup as a second name of the old file, so that the file's own name
// keeps the old application until the new one replaces it in one rename.
// Where the file system has no links, a copy. The new backup is made under a
// hidden name and renamed over the old one, so the backup name holds the
// older backup or the new one at every moment. The old file is held under a
// shared lock while its hidden second name exists, so that no other save's
// clean-up removes that name midway. A file the user may replace but not
// read (a colleague's private file in a shared folder), of which neither a
// link nor a copy can be made, is itself moved to the backup's name: for a
// moment no file has the name, but the old one is never lost. True when the
// old file was moved so. A backup that cannot be made is no reason to
// refuse the save.
bool makeBackup(const QString &fileName, const QString &backup)
{
    const int source = ::open(encoded(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (source < 0) {
        if (errno != EACCES || ::rename(encoded(fileName).constData(), encoded(backup).constData()) != 0)
            return false;
        reached(SaveStep::BackupMade);
        return true;
    }
    // Another program may hold the file locked; the backup is made all the
    // same.
    ::flock(source, LOCK_SH | LOCK_NB);
    const QFileInfo info(backup);
    // The hidden name is made as the link itself, never first as an empty
    // file: a save killed in between would leave that file, which no
    // clean-up could tell from a save's file just made. The link is of the
    // very file held locked, not of whatever its name holds now.
    const QByteArray pattern = encoded(info.absolutePath() + QLatin1Char('/')) + ownPrefix(info.fileName()) + "XXXXXX";
    QByteArray temporary;
    bool made = linkUnderOwnName(source, pattern, temporary);
    if (!made && errno != EEXIST) {
        // A copy, locked before its first byte and named once whole,
        // readable by those who could read the old file.
        OwnTemporaryFile copy(info.absolutePath(), info.fileName(), OwnTemporaryFile::Naming::WhenWritten);
        made = copy.IsOpen();
        if (made)
            GiveAccessOf(copy.Descriptor(), fileName);
        char buffer[65536];
        for (ssize_t n; made && (n = ::read(source, buffer, sizeof buffer)) != 0;)
            made = n > 0 ? writeAll(copy.Descriptor(), QByteArray::fromRawData(buffer, n)) : errno == EINTR;
        made = made && ::fsync(copy.Descriptor()) == 0 && copy.GiveName();
        if (made) {
            reached(SaveStep::BackupWritten);
            if (::rename(copy.EncodedName().constData(), encoded(backup).constData()) == 0) {
                copy.Release();
                reached(SaveStep::BackupMade);
            }
        }
        ::close(source);
        return false;
    }
    if (made) {
        reached(SaveStep::BackupWritten);
        if (::rename(temporary.constData(), encoded(backup).constData()) == 0)
            reached(SaveStep::BackupMade);
        else
            ::unlink(temporary.constData());
    }
    ::close(source);
    return false;
}

// The age at which an unlocked leftover is surely dead: a save that has
// just made its file may not have locked it yet, and one that writes where
// locks do not reach the other machines (a network folder) holds none, but
// none of them lasts an hour.
constexpr time_t kOldEnough = 3600;

time_t secondsSince(const timespec &moment)
{
    return std::time(nullptr) - moment.tv_sec;
}

// How long ago a leftover was last written, or for a second name of a file
// (a backup being made as a link of the old file, whose text may be years
// old) since that name was made, when the file's status last changed.
time_t ageOf(const struct stat &file)
{
    const time_t written = secondsSince(file.st_mtim);
    return file.st_nlink > 1 ? std::min(written, secondsSince(file.st_ctim)) : written;
}

// What the user can do about a failed write of a file of the given size,
// as one sentence; empty where there is nothing to say beyond the reason.
QString whatToDo(int error, qint64 size)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("Sprawdź, czy na dysku jest wolne miejsce.");
    case EDQUOT:
        return QStringLiteral("Limit miejsca na dysku przydzielony temu użytkownikowi jest wyczerpany: usuń zbędne pliki "
                              "lub zapisz wniosek w innym miejscu.");
    case EFBIG: {
        // Past the process's own limit of a file's size (ulimit -f), which
        // says nothing of the free space; else past what the file system
        // holds in one file.
        rlimit limit {};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && qint64(limit.rlim_cur) < size)
            return QStringLiteral("Plik wniosku ma %1, a limit rozmiaru pliku ustawiony dla programu (ulimit -f) "
                                  "pozwala zapisać najwyżej %2. Uruchom program bez tego limitu lub z większym i zapisz "
                                  "wniosek ponownie.")
                .arg(xml::BytesText(size), xml::BytesText(qint64(limit.rlim_cur)));
        return QStringLiteral("System plików tego dysku nie przyjmuje tak dużych plików: zapisz wniosek na innym dysku.");
    }
    case EIO:
        return QStringLiteral("Dysk może być uszkodzony lub odłączony: zapisz wniosek na innym dysku.");
    case EROFS:
    case EACCES:
    case EPERM:
        return QStringLiteral("Zapisz wniosek w innym miejscu.");
    default:
        return QString();
    }
}

// The reason of a failed step in a sentence: what failed, the system's
// reason and what the user can do.
QString failedBecause(const QString &what, int error, qint64 size)
{
    const QString advice = whatToDo(error, size);
    return QStringLiteral("%1 (%2).").arg(what, SystemErrorText(error))
        + (advice.isEmpty() ? QString() : QLatin1Char(' ') + advice);
}

[[noreturn]] void fail(const QString &fileName, bool hadPrevious, const QString &reason)
{
    QString message = QStringLiteral("Nie udało się zapisać pliku wniosku:\r\n%1\r\n\r\n%2")
                          .arg(QDir::toNativeSeparators(fileName), reason);
    if (hadPrevious)
        message += QStringLiteral("\r\n\r\nPoprzedni plik wniosku pozostał bez zmian.");
    throw Exception(message);
}

// Nothing to do: the write that went past the limit fails with EFBIG once
// the signal is handled.
void fileSizeLimitReached(int) {}

// The file a save under fileName writes: fileName itself, or, where that is
// a link of the user's, the file the link leads to, so that the file the
// user keeps elsewhere is the one saved and the link stays. A link to
// nothing is replaced, and so is a link of another user: followed, it could
// lead the save onto any file the user may write (one put into /tmp, or into
// a folder of its maker's own, for the superuser to save through).
QString savedFileOf(const QString &fileName)
{
    const QByteArray name = encoded(fileName);
    struct stat link {};
    if (::lstat(name.constData(), &link) != 0 || !S_ISLNK(link.st_mode) || link.st_uid != ::geteuid())
        return fileName;
    // Followed by the system, which keeps its own rules on links, and named
    // as it found it.
    const int fd = ::open(name.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return fileName;
    char found[PATH_MAX];
    const QByteArray held = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t size = ::readlink(held.constData(), found, sizeof found);
    ::close(fd);
    return size > 0 && size < ssize_t(sizeof found) ? QFile::decodeName(QByteArray(found, size)) : fileName;
}

} // namespace

OwnTemporaryFile::OwnTemporaryFile(const QString &folder, const QString &targetName, Naming naming)
    : m_pattern(encoded(folder + QLatin1Char('/')) + ownPrefix(targetName) + "XXXXXX")
{
    // Without a name until written where the file system allows it: a
    // write killed before it has left nothing behind.
    if (naming == Naming::WhenWritten && ::access("/proc/self/fd", X_OK) == 0) {
        m_fd = ::open(encoded(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            m_unnamed = true;
            while (::flock(m_fd, LOCK_SH) != 0 && errno == EINTR) {
            }
            return;
        }
    }
    m_name = m_pattern;
    m_fd = ::mkostemp(m_name.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    // A clean-up that gets in between the file's making and this lock finds
    // it empty and new, and leaves it.
    while (::flock(m_fd, LOCK_SH) != 0 && errno == EINTR) {
    }
}

OwnTemporaryFile::~OwnTemporaryFile()
{
    if (m_fd < 0)
        return;
    if (!m_unnamed)
        ::unlink(m_name.constData());
    ::close(m_fd);
}

bool OwnTemporaryFile::GiveName()
{
    if (!m_unnamed)
        return true;
    if (!linkUnderOwnName(m_fd, m_pattern, m_name)) {
        m_error = errno;
        m_name.clear();
        return false;
    }
    m_unnamed = false;
    return true;
}

QString OwnTemporaryFile::FileName() const
{
    return QFile::decodeName(m_name);
}

bool OwnTemporaryFile::WasRemoved() const
{
    struct stat status {};
    return m_fd >= 0 && ::fstat(m_fd, &status) == 0 && status.st_nlink == 0;
}

void OwnTemporaryFile::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

mode_t NewFileMode()
{
    // Read without changing it: umask() can only be read by setting it,
    // which for that moment would hold for every thread.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            bool ok = false;
            const uint mask = line.startsWith("Umask:") ? line.mid(6).trimmed().toUInt(&ok, 8) : 0;
            if (ok)
                return 0666 & ~static_cast<mode_t>(mask);
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void GiveAccessOf(int fd, const QString &model)
{
    const QByteArray path = encoded(model);
    struct stat old {};
    if (::stat(path.constData(), &old) != 0 || !S_ISREG(old.st_mode)) {
        ::fchmod(fd, NewFileMode());
        return;
    }
    // A file made in a folder with a default access list took that list on:
    // it goes, so that the file gives no one access the old file did not,
    // and the old file's own list, where there is one, takes its place.
    static const char kAccessList[] = "system.posix_acl_access";
    ::fremovexattr(fd, kAccessList);
    // Only the superuser can give a file away; anyone may give a file of
    // theirs a group they belong to. The owner and group go first, since a
    // change of them clears bits of the mode.
    struct stat made {};
    if (::fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)
        && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        ::fchown(fd, uid_t(-1), old.st_gid);
    const bool groupKept = ::fstat(fd, &made) == 0 && made.st_gid == old.st_gid;
    mode_t mode = old.st_mode & 07777;
    // A group the file could not keep is the user's own: its members may do
    // no more with the file than anyone.
    if (!groupKept)
        mode = (mode & ~mode_t(0070)) | ((mode & 0007) << 3);
    ::fchmod(fd, mode);
    // The users and groups named in the old file's access list keep their
    // access; only where the group was kept, as the list's group entry
    // speaks of the file's group.
    const ssize_t size = groupKept ? ::getxattr(path.constData(), kAccessList, nullptr, 0) : -1;
    if (size > 0) {
        QByteArray list(size, Qt::Uninitialized);
        const ssize_t read = ::getxattr(path.constData(), kAccessList, list.data(), size_t(list.size()));
        if (read > 0)
            ::fsetxattr(fd, kAccessList, list.constData(), size_t(read), 0);
    }
}

int RemoveOwnLeftovers(const QString &folder, const QStringList &targetNames, LeftoverRule rule)
{
    QList<QByteArray> prefixes;
    for (const QString &target : targetNames)
        prefixes << ownPrefix(target);
    DIR *dir = ::opendir(encoded(folder).constData());
    if (!dir)
        return 0;
    const int at = ::dirfd(dir);
    const uid_t user = ::geteuid();
    int removed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (!isOwnName(name, {}))
            continue;
        const bool ofTarget = prefixes.isEmpty() || isOwnName(name, prefixes);
        struct stat named {};
        if (::fstatat(at, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)
            || named.st_uid != user)
            continue;
        const int fd = ::openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A write holds its file locked while it lives; the lock is taken
        // only to see that nobody holds it, and kept while the name goes.
        struct stat held {};
        const bool unlocked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0
            && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
        const bool old = unlocked && ageOf(held) >= kOldEnough;
        const bool dead = ofTarget ? unlocked && (rule == LeftoverRule::WriterGone || held.st_size > 0 || old) : old;
        if (dead && ::unlinkat(at, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

void KeepRunningPastTheFileSizeLimit()
{
    // A handler of its own rather than SIG_IGN: the programs this one starts
    // (the spreadsheet, the print system) get the default back on exec.
    struct sigaction action {};
    action.sa_handler = fileSizeLimitReached;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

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
        // It stands inside a sentence: "Brak dostępu" starts with a small
        // letter there, a word of capitals ("RPC") keeps them.
        if (!local.isEmpty() && local != untranslated)
            return local.size() > 1 && local.at(1).isLower() ? local.at(0).toLower() + local.mid(1) : local;
    }
    switch (error) {
    case ENOSPC:
        return QStringLiteral("na dysku zabrakło wolnego miejsca");
    case EDQUOT:
        return QStringLiteral("przekroczony limit miejsca na dysku");
    case EIO:
        return QStringLiteral("błąd zapisu lub odczytu dysku");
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

void WriteFileKeepingBackup(const QString &requestedName, const QByteArray &bytes)
{
    const QString fileName = savedFileOf(requestedName);
    const QFileInfo target(fileName);
    const QString folder = target.absolutePath();
    struct stat previous {};
    const bool exists = ::stat(encoded(fileName).constData(), &previous) == 0;
    if (exists && !S_ISREG(previous.st_mode))
        fail(fileName, false,
             QStringLiteral("Pod tą nazwą istnieje już folder lub inny obiekt, który nie jest plikiem."));
    // Such a name is what the clean-up of every save in the folder takes for
    // a leftover of a killed one (a user who recovers the application from
    // one and saves it where it is would lose it an hour later).
    if (isOwnName(encoded(target.fileName()), {}))
        fail(fileName, exists,
             QStringLiteral("Nazwy tej postaci (kropka, nazwa pliku, „.formulant-” i sześć liter lub cyfr) program "
                            "nadaje plikom, które dopiero zapisuje, i usuwa je jako pozostałości przerwanego zapisu. "
                            "Zapisz wniosek pod inną nazwą (polecenie „Zapisz wniosek jako...”)."));

    // The new text goes to a hidden file of the same folder (a rename never
    // crosses file systems) and onto the disk before any name changes.
    OwnTemporaryFile temporary(folder, target.fileName(), OwnTemporaryFile::Naming::WhenWritten);
    const QString cannotMake = QStringLiteral("Nie można utworzyć pliku w folderze \"%1\"").arg(QDir::toNativeSeparators(folder));
    if (!temporary.IsOpen())
        fail(fileName, exists, failedBecause(cannotMake, temporary.Error(), bytes.size()));
    // Private while it is written, the new file then gets the access of the
    // one it replaces, or that of any new file of the user, before anyone
    // else could open it.
    const int fd = temporary.Descriptor();
    bool written = writeAll(fd, bytes);
    if (written)
        GiveAccessOf(fd, fileName);
    written = written && ::fsync(fd) == 0;
    if (!written) {
        const int error = errno;
        fail(fileName, exists,
             failedBecause(QStringLiteral("Zapis danych na dysk nie powiódł się"), error, bytes.size()));
    }
    if (!temporary.GiveName())
        fail(fileName, exists, failedBecause(cannotMake, temporary.Error(), bytes.size()));
    reached(SaveStep::TemporaryWritten);

    // A file whose name is its own backup name is replaced, never deleted.
    const QString backup = BackupFileName(fileName);
    const bool moved = exists && QFileInfo(backup).absoluteFilePath() != target.absoluteFilePath()
        && makeBackup(fileName, backup);

    if (::rename(temporary.EncodedName().constData(), encoded(fileName).constData()) != 0) {
        const int error = errno;
        // The old file moved to the backup's name goes back under its own.
        if (moved)
            ::rename(encoded(backup).constData(), encoded(fileName).constData());
        // The folder is there, but the new file was taken away under its
        // hidden name: told as it was, not as a missing folder.
        if (error == ENOENT && temporary.WasRemoved() && QFileInfo(folder).isDir())
            fail(fileName, exists,
                 QStringLiteral("Nie można zastąpić pliku nową wersją (plik tymczasowy \"%1\" został usunięty w "
                                "trakcie zapisu).")
                     .arg(QDir::toNativeSeparators(temporary.FileName())));
        fail(fileName, exists,
             failedBecause(QStringLiteral("Nie można zastąpić pliku nową wersją"), error, bytes.size()));
    }
    temporary.Release();
    reached(SaveStep::Replaced);
    syncFolder(folder);
    RemoveOwnLeftovers(folder, {target.fileName(), QFileInfo(backup).fileName()});
}
