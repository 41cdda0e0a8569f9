#pragma once

#include <QString>

// Message boxes, as the document and the printing layer see them. The main
// window implements this with real dialogs; tests implement it with a fake
// that records what was asked and answers from a script.
enum class MessageKind { Plain, Information, Warning, Error, Confirmation };

enum MessageButton : int {
    MbNone = 0,
    MbOk = 1,
    MbYes = 2,
    MbNo = 4,
    MbCancel = 8,
};

class UserMessages
{
public:
    virtual ~UserMessages() = default;

    // Shows text with the given buttons (a combination of MessageButton) and
    // returns the button chosen; closing the box counts as Cancel (or OK
    // where there is no Cancel).
    virtual MessageButton ask(MessageKind kind, const QString &text, int buttons, MessageButton defaultButton) = 0;

    void show(MessageKind kind, const QString &text) { ask(kind, text, MbOk, MbOk); }
    void showError(const QString &text) { show(MessageKind::Error, text); }
};

// The process-wide message sink. Until the main window installs its own, the
// messages go to the standard error stream and every question is declined.
UserMessages &userMessages();
void setUserMessages(UserMessages *messages);
