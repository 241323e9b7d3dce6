#include "platform/Window.h"

#include "core/WinTypes.h"
#include "platform/Controls.h"
#include "platform/Help.h"
#include "platform/Menu.h"
#include "platform/Quit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <map>
#include <mutex>

namespace varko {

namespace {

TimerPeriodHook& PeriodHook()
{
    static TimerPeriodHook hook;
    return hook;
}

PictureProvider& Pictures()
{
    static PictureProvider provider;
    return provider;
}

QString Text(const TControlSpec& spec)
{
    return spec.text ? QString::fromUtf8(spec.text) : QString();
}

bool Decorative(ControlKind kind)
{
    return kind == ControlKind::Frame || kind == ControlKind::HorizontalLine;
}

// The old standard buttons drew their own picture and word whatever their caption said; the
// caption gave only the mnemonic ("&O", "&C", "&Co", "&H"). Here they get the word and the
// desktop's standard icon, with the same mnemonic, or none for a caption without one
// ("Button", an empty one). A caption of words of its own ("&Select") is kept.
void DressStandardButton(QPushButton* button, const TControlSpec& spec)
{
    const QString text = Text(spec);
    const bool mnemonicOnly = text.size() >= 2 && text.size() <= 3 && text[0] == QLatin1Char('&');
    if (!mnemonicOnly && text.contains(QLatin1Char('&')))
        return;
    const QChar mnemonic = mnemonicOnly ? text[1] : QChar();
    QString word;
    QStyle::StandardPixmap icon;
    switch (spec.id) {
    case IDOK:
        word = QStringLiteral("OK");
        icon = QStyle::SP_DialogOkButton;
        break;
    case IDYES: {
        const bool yes = mnemonic.toUpper() == QLatin1Char('Y');
        word = yes ? QStringLiteral("Yes") : QStringLiteral("OK");
        icon = yes ? QStyle::SP_DialogYesButton : QStyle::SP_DialogOkButton;
        break;
    }
    case IDCANCEL:
        word = QStringLiteral("Cancel");
        icon = QStyle::SP_DialogCancelButton;
        break;
    case IDHELP:
        word = QStringLiteral("Help");
        icon = QStyle::SP_DialogHelpButton;
        break;
    default:
        return;
    }
    const int at = mnemonic.isNull() ? -1 : word.indexOf(mnemonic, 0, Qt::CaseInsensitive);
    button->setText(mnemonic.isNull() ? word
                    : at < 0          ? word + QStringLiteral(" (&") + mnemonic + QLatin1Char(')')
                                      : word.left(at) + QLatin1Char('&') + word.mid(at));
    button->setIcon(button->style()->standardIcon(icon));
}

QWidget* MakeStandardControl(TWindowBase* owner, const TControlSpec& spec, QWidget* parent)
{
    const std::uint32_t style = spec.style;
    switch (spec.kind) {
    case ControlKind::Edit: {
        auto* edit = new TEdit(owner, spec.id, parent);
        edit->setReadOnly(style & StyleReadOnly);
        edit->SetLowerCase(style & StyleLowerCase);
        edit->setFrame(style & StyleBorder);
        // Without automatic scrolling an edit takes only what it can show.
        edit->SetFitToWidth(!(style & StyleAutoHScroll));
        if (spec.limit > 0)
            edit->setMaxLength(spec.limit);
        if (style & StyleCentre)
            edit->setAlignment(Qt::AlignCenter);
        else if (style & StyleRight)
            edit->setAlignment(Qt::AlignRight);
        edit->setText(Text(spec));
        return edit;
    }
    case ControlKind::ListBox: {
        auto* list = new TListBox(owner, spec.id, style & StyleSorted, parent);
        if (!(style & StyleHScroll))
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (!(style & StyleVScroll))
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (!(style & StyleBorder))
            list->setFrameShape(QFrame::NoFrame);
        return list;
    }
    case ControlKind::PushButton: {
        auto* button = new TButton(owner, spec.id, parent);
        button->setText(Text(spec));
        DressStandardButton(button, spec);
        button->setDefault(style & StyleDefault);
        return button;
    }
    case ControlKind::CheckBox: {
        auto* box = new TCheckBox(owner, spec.id, parent);
        box->setText(Text(spec));
        return box;
    }
    case ControlKind::RadioButton: {
        auto* radio = new TRadioButton(owner, spec.id, parent);
        radio->setText(Text(spec));
        return radio;
    }
    case ControlKind::Static: {
        auto* label = new TStatic(owner, spec.id, parent);
        label->setText(Text(spec));
        label->setAlignment((style & StyleCentre)  ? Qt::AlignCenter
                            : (style & StyleRight) ? (Qt::AlignRight | Qt::AlignVCenter)
                                                   : (Qt::AlignLeft | Qt::AlignVCenter));
        return label;
    }
    case ControlKind::ScrollBar:
        return new TScrollBar(owner, spec.id, parent);
    case ControlKind::GroupBox:
        return new QGroupBox(Text(spec), parent);
    case ControlKind::Frame: {
        auto* frame = new QFrame(parent);
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return frame;
    }
    case ControlKind::HorizontalLine: {
        auto* line = new QFrame(parent);
        line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        return line;
    }
    case ControlKind::Icon:
    case ControlKind::Bitmap: {
        auto* picture = new QLabel(parent);
        picture->setAlignment(Qt::AlignCenter);
        return picture;
    }
    }
    return nullptr;
}

void ShowPicture(QLabel* label, int pictureId, const QSize& size)
{
    if (!Pictures() || size.isEmpty())
        return;
    label->setPixmap(Pictures()(pictureId, size, label->devicePixelRatioF()));
}

} // namespace

// ---- dialog units

QSize DialogBaseUnits(const QFont& font)
{
    // Measured once per font and kept: the first measure loads and shapes the font's glyphs,
    // and every dialog asks again. The application measures its font on a thread while the
    // main window is being built, so the lock guards the table.
    static std::mutex lock;
    static std::map<QString, QSize> measured;
    const QString key = font.key();
    {
        const std::lock_guard guard(lock);
        if (const auto found = measured.find(key); found != measured.end())
            return found->second;
    }
    const QFontMetrics metrics(font);
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const QSize units((alphabet / 26 + 1) / 2, metrics.height());
    const std::lock_guard guard(lock);
    measured.emplace(key, units);
    return units;
}

QRect DialogUnitsToPixels(const QRect& du, const QSize& base)
{
    auto x = [&](int v) { return v * base.width() / 4; };
    auto y = [&](int v) { return v * base.height() / 8; };
    return QRect(x(du.x()), y(du.y()), x(du.width()), y(du.height()));
}

TimerPeriodHook SetTimerPeriodHook(TimerPeriodHook hook)
{
    TimerPeriodHook previous = std::move(PeriodHook());
    PeriodHook() = std::move(hook);
    return previous;
}

void ResizeWithinScreen(QWidget& window, QSize wanted)
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(wanted);
        return;
    }
    // Room for the window manager's frame, which is not known before the window is shown.
    const QRect room = screen->availableGeometry();
    const QSize frame(16, 48);
    const QSize size = wanted.boundedTo(room.size() - frame).expandedTo(QSize(200, 150));
    window.resize(size);
    window.move(room.left() + std::max(0, (room.width() - size.width() - frame.width()) / 2),
                room.top() + std::max(0, (room.height() - size.height() - frame.height()) / 2));
}

int TimerPeriod(int requestedMilliseconds)
{
    if (PeriodHook())
        return PeriodHook()(requestedMilliseconds);
    // Tests that start Varko as a process of its own shorten its timers this way.
    static const int fromEnvironment = qEnvironmentVariableIntValue("VARKO_TIMER_MS");
    return fromEnvironment > 0 ? fromEnvironment : requestedMilliseconds;
}

void SetPictureProvider(PictureProvider provider)
{
    Pictures() = std::move(provider);
}

// ---- TWindowBase

TWindowBase::~TWindowBase()
{
    // The widgets outlive this part of the window; what they report from now on has no one to
    // go to.
    if (self_)
        for (QWidget* child : self_->findChildren<QWidget*>())
            if (auto* control = dynamic_cast<TControl*>(child); control && control->Owner() == this)
                control->Detach();
}

void TWindowBase::OnCommand(int command, std::function<void()> handler)
{
    commands_[command] = std::move(handler);
}

void TWindowBase::OnNotify(int controlId, std::function<void(int)> handler)
{
    notifies_[controlId] = std::move(handler);
}

void TWindowBase::OnMessage(int message, std::function<void()> handler)
{
    messages_[message] = std::move(handler);
}

bool TWindowBase::RouteCommand(int command)
{
    if (auto* focused = dynamic_cast<TControl*>(QApplication::focusWidget());
        focused && focused->Owner() == this && focused->EvCommand(command))
        return true;
    return Command(command);
}

bool TWindowBase::Command(int command)
{
    const auto handler = commands_.find(command);
    if (handler == commands_.end())
        return false;
    handler->second();
    return true;
}

void TWindowBase::ControlNotify(int controlId, int code)
{
    if (const auto handler = notifies_.find(controlId); handler != notifies_.end()) {
        handler->second(code);
        return;
    }
    // A click of a button without a notification handler is the command of its number.
    if (code == BN_CLICKED) {
        QWidget* control = ControlWidget(controlId);
        if (dynamic_cast<TButton*>(control) || dynamic_cast<TCheckBox*>(control) ||
            dynamic_cast<TRadioButton*>(control))
            Command(controlId);
    }
}

void TWindowBase::SendMessage(int message)
{
    if (const auto handler = messages_.find(message); handler != messages_.end())
        handler->second();
}

QWidget* TWindowBase::ControlWidget(int id) const
{
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

void TWindowBase::SetTimer(int timerId, int milliseconds)
{
    QTimer*& timer = timers_[timerId];
    if (!timer) {
        timer = new QTimer(self_);
        QObject::connect(timer, &QTimer::timeout, self_, [this, timerId] { EvTimer(timerId); });
    }
    timer->start(TimerPeriod(milliseconds));
}

void TWindowBase::KillTimer(int timerId)
{
    if (const auto found = timers_.find(timerId); found != timers_.end())
        found->second->stop();
}

bool TWindowBase::TimerRunning(int timerId) const
{
    const auto found = timers_.find(timerId);
    return found != timers_.end() && found->second->isActive();
}

void TWindowBase::CreateControls(const TDialogTemplate& t, QWidget* client, const ControlFactories& custom)
{
    template_ = &t;
    if (const std::vector<std::string> problems = TemplateProblems(t); !problems.empty())
        qFatal("template %d (\"%s\") is refused: %s", t.id, t.caption ? t.caption : "",
               problems.front().c_str());

    const QSize base = DialogBaseUnits(client->font());
    client->setFixedSize(DialogUnitsToPixels(QRect(0, 0, t.cx, t.cy), base).size());

    int group = 0;
    std::vector<QWidget*> behind; // frames, lines and group boxes go below the controls
    std::vector<QWidget*> created(t.controls.size(), nullptr);
    for (std::size_t index = 0; index < t.controls.size(); ++index) {
        const TControlSpec& spec = t.controls[index];
        if (spec.style & StyleGroup)
            ++group;
        const auto factory = custom.find(spec.id);
        QWidget* widget = (factory != custom.end() && !Decorative(spec.kind))
                              ? factory->second(this, spec)
                              : MakeStandardControl(this, spec, client);
        if (!widget)
            continue;
        created[index] = widget;
        widget->setParent(client);
        // Tab visits the tab stops in template order; other controls take the focus by a click.
        const bool interactive = spec.kind == ControlKind::Edit || spec.kind == ControlKind::ListBox ||
                                 spec.kind == ControlKind::PushButton || spec.kind == ControlKind::CheckBox ||
                                 spec.kind == ControlKind::RadioButton || spec.kind == ControlKind::ScrollBar;
        widget->setFocusPolicy((spec.style & StyleTabStop) ? Qt::StrongFocus
                               : interactive               ? Qt::ClickFocus
                                                           : Qt::NoFocus);
        if (spec.style & StyleDisabled)
            widget->setEnabled(false);
        // Decorations never shadow the control that shares their id.
        if (spec.id != -1 && !(Decorative(spec.kind) && controls_.count(spec.id)))
            controls_.emplace(spec.id, widget);
        if (auto* radio = dynamic_cast<TRadioButton*>(widget))
            radioGroups_.emplace(radio, group);

        QRect at = DialogUnitsToPixels(QRect(spec.x, spec.y, spec.cx, spec.cy), base);
        // A check box's indicator is wider here than in the old dialogs: let its text fit.
        if (spec.kind == ControlKind::CheckBox || spec.kind == ControlKind::RadioButton)
            at.setWidth(std::max(at.width(), widget->sizeHint().width()));
        // A dividing line one dialog unit high needs a few pixels to be drawn sunken.
        if (spec.kind == ControlKind::HorizontalLine && at.height() < 3)
            at.adjust(0, -1, 0, 3 - at.height() - 1);
        widget->setGeometry(at);
        if (Decorative(spec.kind) || spec.kind == ControlKind::GroupBox)
            behind.push_back(widget);
        if (spec.kind == ControlKind::Icon || spec.kind == ControlKind::Bitmap) {
            const int picture = spec.kind == ControlKind::Icon ? 0 : (spec.picture ? spec.picture : spec.id);
            ShowPicture(static_cast<QLabel*>(widget), picture, widget->size());
        }
    }
    for (QWidget* widget : behind)
        widget->lower();
    // A label's mnemonic moves the focus to the control that follows it, as in the old dialogs.
    for (std::size_t i = 0; i < created.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(created[i]);
        if (!label || !label->text().contains(QLatin1Char('&')))
            continue;
        for (std::size_t j = i + 1; j < created.size(); ++j)
            if (created[j] && created[j]->focusPolicy() != Qt::NoFocus) {
                label->setBuddy(created[j]);
                break;
            }
    }
}

void TWindowBase::RadioClicked(TRadioButton* clicked)
{
    // An automatic radio button checks itself and unchecks the others of its group only.
    const auto group = radioGroups_.find(clicked);
    for (const auto& [radio, number] : radioGroups_)
        if (radio != clicked && group != radioGroups_.end() && number == group->second)
            radio->SetCheck(BF_UNCHECKED);
    clicked->SetCheck(BF_CHECKED);
}

std::vector<TRadioButton*> TWindowBase::RadioGroupOf(TRadioButton* radio) const
{
    std::vector<TRadioButton*> members;
    const auto group = radioGroups_.find(radio);
    if (group == radioGroups_.end())
        return members;
    if (!template_)
        return members;
    // In template order, so the arrow keys walk the group as it is drawn.
    for (const TControlSpec& spec : template_->controls)
        if (auto* member = dynamic_cast<TRadioButton*>(ControlWidget(spec.id));
            member && radioGroups_.count(member) && radioGroups_.at(member) == group->second &&
            std::find(members.begin(), members.end(), member) == members.end())
            members.push_back(member);
    return members;
}

void TWindowBase::ControlLookupFailed(int id, const char* wanted) const
{
    qFatal("template %d has no %s control %d", template_ ? template_->id : -1, wanted, id);
}

std::string TWindowBase::HelpFile() const
{
    for (QWidget* up = self_ ? self_->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto* window = dynamic_cast<TWindowBase*>(up))
            return window->HelpFile();
    return {};
}

// ---- TFrameWindow

TFrameWindow::TFrameWindow(const TDialogTemplate& t, const TMenuSpec& menu, const ControlFactories& custom)
    // A window of fixed size: minimize and close, no maximize.
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      TWindowBase(this)
{
    ClearQuitMessage(); // a quit ends the main window it was meant for, not the next one
    auto* client = new QWidget(this);
    setCentralWidget(client);
    menu_ = new TMenu(this, menu, this);
    CreateControls(t, client, custom);
    setWindowTitle(QString::fromUtf8(t.caption ? t.caption : ""));
    // No sizing border: the window keeps the size of its template.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    const QSize base = DialogBaseUnits(client->font());
    move(DialogUnitsToPixels(QRect(t.x, t.y, 0, 0), base).topLeft());
}

TFrameWindow::~TFrameWindow() = default;

void TFrameWindow::closeEvent(QCloseEvent* event)
{
    if (CanClose())
        event->accept();
    else
        event->ignore();
}

// ---- TDialog

TDialog::TDialog(QWidget* parent, const TDialogTemplate& t, const ControlFactories& custom)
    : QDialog(parent), TWindowBase(this)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QString::fromUtf8(t.caption ? t.caption : ""));
    CreateControls(t, this, custom);
    setFixedSize(DialogUnitsToPixels(QRect(0, 0, t.cx, t.cy), DialogBaseUnits(font())).size());
    // F1 asks for the dialog's help, as its Help button does.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { Command(IDHELP); });
}

void TDialog::RunSetup()
{
    if (setupDone_)
        return;
    setupDone_ = true;
    SetupWindow();
}

bool TDialog::Command(int command)
{
    if (TWindowBase::Command(command))
        return true;
    switch (command) {
    case IDOK:
        CmOk();
        return true;
    case IDCANCEL:
        CmCancel();
        return true;
    case IDHELP:
        CmHelp();
        return true;
    default:
        return false;
    }
}

void TDialog::CmHelp()
{
    if (Template() && Template()->helpContext != 0)
        WinHelp(this, HelpFile(), HELP_CONTEXT, Template()->helpContext);
}

void TDialog::EndDialog(int result)
{
    ended_ = true;
    result_ = result;
    done(result);
}

void TDialog::Press(int controlId)
{
    if (auto* button = dynamic_cast<QAbstractButton*>(ControlWidget(controlId)))
        button->click();
    else
        RouteCommand(controlId);
}

void TDialog::reject()
{
    RouteCommand(IDCANCEL);
}

} // namespace varko
