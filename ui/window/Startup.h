#pragma once

// What the program sets up before its window: its name, Qt's own Polish
// texts (file and print dialogs), and writes that fail rather than end the
// program at a file-size limit. The name is not set as the display name:
// the platform would append it to every window title after the caption,
// which names the program already.
void PrepareApplication();
