#pragma once

#include <functional>

class UserMessages;

// Runs one action, handler or timer tick. An internal fault ends it and its
// text is shown in an error box; a declined confirmation (SilentAbort) ends
// it without a word. No exception crosses the event loop.
// Returns true when the work ran to its end.
bool RunGuarded(UserMessages &messages, const std::function<void()> &work);
