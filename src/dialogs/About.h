#pragma once

#include "platform/Window.h"

namespace varko {

// "About Varko" (751): the version, what Varko is, the program icon; OK closes it and Help
// shows its topic.
class TAboutDialog : public TDialog {
    Q_OBJECT
public:
    explicit TAboutDialog(QWidget* parent);
    void SetupWindow() override;
};

} // namespace varko
