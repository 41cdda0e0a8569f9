#pragma once

#include "document/UserMessages.h"

#include <QString>

#include <memory>

class QFileDialog;
class QMessageBox;
class QWidget;

// Everything that talks to the desktop sits behind one of these small
// interfaces, so that tests can drive the window without a person.

struct FileDialogRequest
{
    QString title;
    QString folder; // where the dialog opens; the user's home when empty
    QString defaultSuffix = QStringLiteral("rvx");
    QString initialName = QStringLiteral("Wniosek");
    QString filter = QStringLiteral("Wniosek RVX (*.rvx)");
};

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // The chosen file, or an empty text when the user cancelled.
    virtual QString openFileName(QWidget *parent, const FileDialogRequest &request) = 0;
    virtual QString saveFileName(QWidget *parent, const FileDialogRequest &request) = 0;
};

class Shell
{
public:
    virtual ~Shell() = default;
    // Opens a web page or a file with the desktop's program; on failure
    // returns false and a Polish description.
    virtual bool open(const QString &target, QString &errorText) = 0;
};

class Sounds
{
public:
    virtual ~Sounds() = default;
    virtual void beep() = 0;          // refusal, error
    virtual void notification() = 0; // a notification or a balloon appears
    virtual void navigation() = 0;    // a page or chapter is reached
};

class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual bool hasText() const = 0;
};

// The set of services the main window uses.
struct Desktop
{
    UserMessages *messages = nullptr;
    FileDialogs *files = nullptr;
    Shell *shell = nullptr;
    Sounds *sounds = nullptr;
    Clipboard *clipboard = nullptr;
};

// The box the real desktop asks with: Polish buttons with their keyboard
// letters ("&Tak", "&Nie"), Esc for Cancel (or No or OK where there is no
// Cancel), Enter for the default. The answer of a box once it is closed.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget *parent, MessageKind kind, const QString &text,
                                            MessageButtons buttons, MessageButton defaultButton);
MessageButton AnswerOf(const QMessageBox &box, MessageButtons buttons);

// Sets a file dialog up as the request asks: caption, filter, suffix, the
// folder it opens in and the name it proposes.
void SetUpFileDialog(QFileDialog &dialog, const FileDialogRequest &request);

// The real desktop: Qt's message boxes and file dialogs, xdg-open, the
// desktop's sounds and clipboard. Lives for the whole program.
Desktop &realDesktop();
