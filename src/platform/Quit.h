#pragma once

namespace varko {

// The quit request of the message loop. Once posted, every running event loop (the main one
// and the nested ones of modal waits) ends; code that ran a nested loop checks QuitPosted()
// when the loop returns and unwinds without doing further work.
void PostQuitMessage(int exitCode = 0);
bool QuitPosted();
// A new main window starts with no quit request pending.
void ClearQuitMessage();

} // namespace varko
