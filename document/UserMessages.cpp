#include "document/UserMessages.h"

#include <cstdio>

namespace {

class ConsoleMessages : public UserMessages
{
public:
    MessageButton ask(MessageKind, const QString &text, int buttons, MessageButton) override
    {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        if (buttons & MbCancel)
            return MbCancel;
        if (buttons & MbNo)
            return MbNo;
        return MbOk;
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
    g_current = messages;
}
