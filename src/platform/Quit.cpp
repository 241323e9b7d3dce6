#include "platform/Quit.h"

#include <QCoreApplication>

namespace varko {

namespace {
bool quitPosted = false;
}

void PostQuitMessage(int exitCode)
{
    quitPosted = true;
    // QCoreApplication::exit() ends every event loop that is running, nested ones included.
    QCoreApplication::exit(exitCode);
}

bool QuitPosted()
{
    return quitPosted;
}

void ClearQuitMessage()
{
    quitPosted = false;
}

} // namespace varko
