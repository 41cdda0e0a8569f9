#include "document/UserMessages.h"

#include <cstdio>

namespace {

class ConsoleMessages : public UserMessages
{
public:
    MessageButton ask(MessageKind, const QString &text, MessageButtons buttons, MessageButton) override
    {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        // Picks the most declining button offered: Cancel, then No, otherwise Ok.
        if (buttons & MessageButton::Cancel)
            return MessageButton::Cancel;
        if (buttons & MessageButton::No)
            return MessageButton::No;
        return MessageButton::Ok;
    }
};

ConsoleMessages g_console;
UserMessages *g_current = nullptr;

} // namespace

UserMessages &userMessages()
{
    return g_current ? *g_current : g_console;
}

void setUserMessages(UserMessages *messages)
{
    // The pointer is only stored and never deleted, so the caller keeps the sink alive; passing
    // null returns to the console.
    g_current = messages;
}
