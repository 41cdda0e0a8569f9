#include "ui/desktop/Desktop.h"

#include "document/LineBreaks.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace {

class QtMessageBoxes : public UserMessages
{
public:
    MessageButton ask(MessageKind kind, const QString &text, MessageButtons buttons, MessageButton defaultButton) override
    {
        const std::unique_ptr<QMessageBox> box =
            MakeMessageBox(QApplication::activeWindow(), kind, text, buttons, defaultButton);
        box->exec();
        return AnswerOf(*box, buttons);
    }
};

class QtFileDialogs : public FileDialogs
{
public:
    QString openFileName(QWidget *parent, const FileDialogRequest &request) override
    {
        return run(parent, request, QStringLiteral("Otwórz wniosek"), QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
    }
    QString saveFileName(QWidget *parent, const FileDialogRequest &request) override
    {
        return run(parent, request, QStringLiteral("Zapisz wniosek"), QFileDialog::AcceptSave, QFileDialog::AnyFile);
    }

private:
    static QString run(QWidget *parent, const FileDialogRequest &request, const QString &defaultTitle,
                       QFileDialog::AcceptMode accept, QFileDialog::FileMode mode)
    {
        QFileDialog dialog(parent, defaultTitle);
        dialog.setAcceptMode(accept);
        dialog.setFileMode(mode);
        SetUpFileDialog(dialog, request);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    }
};

// Opens a page or file with xdg-open and reads its exit code, since Qt's own
// opener reports success even when nothing can open the target. The exit
// codes of xdg-open are told with the nearest texts of the program's shell
// errors.
class XdgShell : public Shell
{
public:
    bool open(const QString &target, QString &errorText) override
    {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty()) {
            errorText = kNoProgram;
            return false;
        }
        auto *process = new QProcess;
        process->start(opener, {target});
        if (!process->waitForStarted(5000)) {
            delete process;
            errorText = QStringLiteral("System operacyjnemu brakuje obecnie pamięci lub zasobów.");
            return false;
        }
        if (!process->waitForFinished(kAnswerWithinMs)) {
            // Some openers stay until the program they started ends: the
            // page is being shown. The opener finishes on its own.
            QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
            errorText.clear();
            return true;
        }
        const bool crashed = process->exitStatus() != QProcess::NormalExit;
        const int code = process->exitCode();
        delete process;
        switch (crashed ? -1 : code) {
        case 0:
            errorText.clear();
            return true;
        case 1: // the command line was not understood
            errorText = QStringLiteral("Powiązanie nazwy pliku jest niekompletne lub nieprawidłowe.");
            return false;
        case 2: // the file does not exist
            errorText = QStringLiteral("Określony plik nie został znaleziony.");
            return false;
        case 3: // no program for it
            errorText = kNoProgram;
            return false;
        default: // 4: the program that was to open it failed
            errorText = QStringLiteral("Nieznany błąd w trakcie wykonywania ShellExecute()!");
            return false;
        }
    }

private:
    static constexpr int kAnswerWithinMs = 3000;
    const QString kNoProgram = QStringLiteral("Nie aplikacji powiązanej z rozszerzeniem nazwy danego pliku.");
};

// The desktop's event sounds where a player for the freedesktop sound theme
// exists; otherwise the system beep for refusals and silence for the rest.
class DesktopSounds : public Sounds
{
public:
    void beep() override { QApplication::beep(); }
    void notification() override { play(QStringLiteral("message")); }
    void navigation() override { play(QStringLiteral("dialog-information")); }

private:
    void play(const QString &id)
    {
        if (m_player.isNull())
            m_player = QStandardPaths::findExecutable(QStringLiteral("canberra-gtk-play"));
        if (m_player.isEmpty()) {
            m_player = QStringLiteral("-");
            return;
        }
        if (m_player != QLatin1String("-"))
            QProcess::startDetached(m_player, {QStringLiteral("--id=") + id});
    }
    QString m_player;
};

class SystemClipboard : public Clipboard
{
public:
    bool hasText() const override
    {
        const QMimeData *data = QApplication::clipboard()->mimeData();
        return data && data->hasText();
    }
};

const char *const kButtonProperty = "messageButton";

// What a title bar holds beside its title: the window's icon and three
// buttons, with their margins.
const int kTitleBarDecorations = 130;

// The window manager writes a box's title in its own font, mostly bolder
// and larger than the box's, beside its icon and its buttons: a box with a
// short text ("Dokument zapisany!") is made wide enough for the title to show
// whole rather than cut to "For…RVX".
void keepTitleWhole(QMessageBox &box)
{
    QFont font = box.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    const int titleBar = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleBarDecorations;
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(titleBar, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 0, 1,
                      grid->columnCount());
}

} // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget *parent, MessageKind kind, const QString &text,
                                            MessageButtons buttons, MessageButton defaultButton)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(QApplication::applicationName());
    box->setText(ToLf(text));
    switch (kind) {
    case MessageKind::Information: box->setIcon(QMessageBox::Information); break;
    case MessageKind::Warning: box->setIcon(QMessageBox::Warning); break;
    case MessageKind::Error: box->setIcon(QMessageBox::Critical); break;
    case MessageKind::Confirmation: box->setIcon(QMessageBox::Question); break;
    case MessageKind::Plain: box->setIcon(QMessageBox::NoIcon); break;
    }
    // Button texts are set explicitly: they are Polish whatever Qt's
    // translation says, with the letters a Polish desktop answers with.
    struct Entry
    {
        MessageButton button;
        QMessageBox::ButtonRole role;
        const char *text;
    };
    const Entry entries[] = {
        {MessageButton::Yes, QMessageBox::YesRole, "&Tak"},
        {MessageButton::No, QMessageBox::NoRole, "&Nie"},
        {MessageButton::Ok, QMessageBox::AcceptRole, "OK"},
        {MessageButton::Cancel, QMessageBox::RejectRole, "Anuluj"},
    };
    QAbstractButton *escape = nullptr;
    for (const Entry &e : entries) {
        if (!(buttons & e.button))
            continue;
        QPushButton *b = box->addButton(QString::fromUtf8(e.text), e.role);
        b->setProperty(kButtonProperty, int(e.button));
        if (e.button == defaultButton)
            box->setDefaultButton(b);
        // Esc answers Cancel, or No or OK where there is no Cancel.
        if (e.button == MessageButton::Cancel
            || (!(buttons & MessageButton::Cancel) && (e.button == MessageButton::No || e.button == MessageButton::Ok)))
            escape = b;
    }
    if (escape)
        box->setEscapeButton(escape);
    keepTitleWhole(*box);
    return box;
}

void SetUpFileDialog(QFileDialog &dialog, const FileDialogRequest &request)
{
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Never the program's working folder, which means nothing to the user.
    dialog.setDirectory(request.folder.isEmpty() ? QDir::homePath() : request.folder);
    dialog.selectFile(request.initialName);
}

MessageButton AnswerOf(const QMessageBox &box, MessageButtons buttons)
{
    if (QAbstractButton *clicked = box.clickedButton(); clicked && clicked->property(kButtonProperty).isValid())
        return MessageButton(clicked->property(kButtonProperty).toInt());
    // Closed without a button.
    if (buttons & MessageButton::Cancel)
        return MessageButton::Cancel;
    return (buttons & MessageButton::No) ? MessageButton::No : MessageButton::Ok;
}

Desktop &realDesktop()
{
    static QtMessageBoxes messages;
    static QtFileDialogs files;
    static XdgShell shell;
    static DesktopSounds sounds;
    static SystemClipboard clipboard;
    static Desktop desktop{&messages, &files, &shell, &sounds, &clipboard};
    return desktop;
}
