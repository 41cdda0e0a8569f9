#pragma once

// Desktop services for the benchmarks of the window that answer at once:
// No to every question that offers it (nothing is saved or printed on the
// way), the prepared file to every file dialog, and silence for the rest.

#include "ui/desktop/Desktop.h"

#include <QString>

class QuietMessages : public UserMessages
{
public:
    MessageButton ask(MessageKind, const QString &text, MessageButtons buttons, MessageButton) override
    {
        last = text;
        return (buttons & MessageButton::No) ? MessageButton::No : MessageButton::Ok;
    }
    QString last; // the text of the last message, unseen
};

class FixedFiles : public FileDialogs
{
public:
    QString file;
    QString openFileName(QWidget *, const FileDialogRequest &) override { return file; }
    QString saveFileName(QWidget *, const FileDialogRequest &) override { return file; }
};

class NoShell : public Shell
{
public:
    bool open(const QString &, QString &) override { return true; }
};

class NoSounds : public Sounds
{
public:
    void beep() override {}
    void notification() override {}
    void navigation() override {}
};

class NoClipboard : public Clipboard
{
public:
    bool hasText() const override { return false; }
};

struct QuietDesktop
{
    QuietMessages messages;
    FixedFiles files;
    NoShell shell;
    NoSounds sounds;
    NoClipboard clipboard;
    Desktop desktop{&messages, &files, &shell, &sounds, &clipboard};
};
