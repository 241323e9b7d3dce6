/*
 * Shows a message box described by MB_ flags and turns the button pressed into an ID result.
 * MessageBox first ends a mouse press in progress, then lets an installed hook answer; otherwise
 * it builds a QMessageBox whose buttons come from a small table. The same table maps the clicked
 * button back to its result after ExecModal returns.
 */
#include "platform/MessageBox.h"

#include "core/WinTypes.h"
#include "platform/Controls.h"
#include "platform/ModalDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace varko {

namespace {

MessageBoxHook& Hook()
{
    static MessageBoxHook hook;
    return hook;
}

QMessageBox::Icon IconFor(unsigned flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The window manager shows the caption in the title bar, beside the window's icon and its
// buttons (each about a line high), most often in bold. The box is made wide enough for all
// of that, so that the caption is never shortened, however short the text.
void FitCaption(QMessageBox& box, const QString& caption)
{
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // A caption 200 pixels wide in a font 20 pixels high asks for 200 + 6 * 20 = 320 pixels.
    const int wanted = metrics.horizontalAdvance(caption) + 6 * metrics.height();
    // The spacer has no height and spans the columns of a new last row, so it only forces a width.
    // The layout owns it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0,
                      1, grid->columnCount());
}

// Swallows Escape key presses before the watched object sees them; other events pass through.
class TEscapeBlocker : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

std::string MessageBoxDisplayText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A break takes in the next character only when it is the opposite one: "\r\n\r\n"
            // gives two breaks, and so does "\n\n".
            const char pair = (c == '\r') ? '\n' : '\r';
            if (i + 1 < text.size() && text[i + 1] == pair)
                ++i;
            out += '\n';
        } else {
            out += c;
        }
    }
    return out;
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    MessageBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

int MessageBox(QWidget* owner, std::string_view text, std::string_view caption, unsigned flags)
{
    CancelMode();
    // The hook gets the text with its line ends as passed in, not the display form.
    if (Hook())
        return Hook()(TMessageBoxRequest{owner, std::string(text), std::string(caption), flags});

    // Without an owner the active window becomes the parent, so that ExecModal can make the box
    // modal to that window.
    QMessageBox box(IconFor(flags), QString::fromStdString(std::string(caption)),
                    QString::fromStdString(MessageBoxDisplayText(text)), QMessageBox::NoButton,
                    owner ? owner : QApplication::activeWindow());
    struct Choice {
        QMessageBox::StandardButton button;
        int result;
    };
    std::vector<Choice> choices;
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNOCANCEL:
        choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO:
        choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        break;
    case MB_RETRYCANCEL:
        choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    default:
        choices = {{QMessageBox::Ok, IDOK}};
        break;
    }
    for (const Choice& choice : choices)
        box.addButton(choice.button);
    // MB_YESNO with MB_DEFBUTTON2 makes No the default; a box with only OK has no second button,
    // so the flag has no effect there.
    const bool second = (flags & MB_DEFMASK) == MB_DEFBUTTON2 && choices.size() > 1;
    box.setDefaultButton(choices[second ? 1 : 0].button);
    const bool hasCancel = (flags & MB_TYPEMASK) == MB_OKCANCEL || (flags & MB_TYPEMASK) == MB_YESNOCANCEL ||
                           (flags & MB_TYPEMASK) == MB_RETRYCANCEL;
    // Escape answers Cancel where there is one, and OK in a box with only OK; in a Yes/No box
    // it does nothing: the user has to answer.
    TEscapeBlocker blocker;
    // Left to itself, Qt would let Escape choose the lone No button, so a Yes/No box needs the
    // filter.
    if (hasCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (choices.size() == 1)
        box.setEscapeButton(choices.front().button);
    else
        box.installEventFilter(&blocker);

    FitCaption(box, box.windowTitle());
    ExecModal(box);
    // If no button was clicked, no choice matches and the last line answers: IDCANCEL where there
    // is a Cancel, otherwise the last choice, IDOK or IDNO.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const Choice& choice : choices)
        if (choice.button == clicked)
            return choice.result;
    return hasCancel ? IDCANCEL : choices.back().result;
}

} // namespace varko
