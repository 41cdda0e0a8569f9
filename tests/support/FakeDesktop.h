#pragma once

#include "ui/desktop/Desktop.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <functional>
#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Records every message box and answers from a script (default: the box's
// default button, or OK).
class FakeMessages : public UserMessages
{
public:
    struct Shown
    {
        MessageKind kind;
        QString text;
        MessageButtons buttons;
    };
    QList<Shown> shown;
    std::deque<MessageButton> answers;
    // Runs while a box is open, as a modal box runs the event loop.
    std::function<void()> whileShown;

    MessageButton ask(MessageKind kind, const QString &text, MessageButtons buttons, MessageButton defaultButton) override
    {
        shown.append({kind, text, buttons});
        if (whileShown)
            whileShown();
        if (!answers.empty()) {
            const MessageButton a = answers.front();
            answers.pop_front();
            return a;
        }
        return defaultButton != MessageButton::None ? defaultButton : MessageButton::Ok;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Shown &s : shown)
            out << s.text;
        return out;
    }
};

// Answers file dialogs from a script; an empty answer is a cancel.
class FakeFileDialogs : public FileDialogs
{
public:
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    int openAsked = 0;
    int saveAsked = 0;
    FileDialogRequest lastRequest;

    QString openFileName(QWidget *, const FileDialogRequest &request) override
    {
        ++openAsked;
        lastRequest = request;
        return take(openAnswers);
    }
    QString saveFileName(QWidget *, const FileDialogRequest &request) override
    {
        ++saveAsked;
        lastRequest = request;
        return take(saveAnswers);
    }

private:
    static QString take(std::deque<QString> &answers)
    {
        if (answers.empty())
            return QString();
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

class FakeShell : public Shell
{
public:
    QStringList opened;
    bool succeed = true;
    QString failure = QStringLiteral("Określony plik nie został znaleziony.");
    bool open(const QString &target, QString &errorText) override
    {
        opened << target;
        errorText = succeed ? QString() : failure;
        return succeed;
    }
};

class FakeSounds : public Sounds
{
public:
    int beeps = 0;
    int notifications = 0;
    int navigations = 0;
    void beep() override { ++beeps; }
    void notification() override { ++notifications; }
    void navigation() override { ++navigations; }
};

class FakeClipboard : public Clipboard
{
public:
    bool text = false;
    bool hasText() const override { return text; }
};

// One set of fakes, wired into a Desktop.
struct FakeDesktop
{
    FakeMessages messages;
    FakeFileDialogs files;
    FakeShell shell;
    FakeSounds sounds;
    FakeClipboard clipboard;
    Desktop desktop{&messages, &files, &shell, &sounds, &clipboard};
};

class TMain;

// Lets the events waiting and the idle passes they bring run until the
// window has nothing more to do: three turns of the event loop without a pass.
void SettleWindow(TMain &main);

// A QApplication for GoogleTest programs that drive widgets; call once in main.
int RunWidgetTests(int argc, char **argv);
