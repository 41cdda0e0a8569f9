#pragma once

// What the program sets up before its window: its name and Qt's own Polish
// texts (file and print dialogs). The name is not set as the display name:
// the platform would append it to every window title after the caption,
// which names the program already.
void PrepareApplication();
