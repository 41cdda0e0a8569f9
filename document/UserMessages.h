#pragma once

#include <QFlags>
#include <QString>

// Message boxes, as the document and the printing layer see them. The main
// window implements this with real dialogs; tests implement it with a fake
// that records what was asked and answers from a script.
enum class MessageKind { Plain, Information, Warning, Error, Confirmation };

enum class MessageButton : int {
    None = 0,
    Ok = 1,
    Yes = 2,
    No = 4,
    Cancel = 8,
};
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

class UserMessages
{
public:
    virtual ~UserMessages() = default;

    // Shows text with the given buttons (a combination of MessageButton) and
    // returns the button chosen; closing the box counts as Cancel (or OK
    // where there is no Cancel).
    virtual MessageButton ask(MessageKind kind, const QString &text, MessageButtons buttons, MessageButton defaultButton) = 0;

    void show(MessageKind kind, const QString &text) { ask(kind, text, MessageButton::Ok, MessageButton::Ok); }
    void showError(const QString &text) { show(MessageKind::Error, text); }
};

// The process-wide message sink. Until the main window installs its own, the
// messages go to the standard error stream and every question is declined.
UserMessages &userMessages();
void setUserMessages(UserMessages *messages);
