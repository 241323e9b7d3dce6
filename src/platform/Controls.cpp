#include "platform/Controls.h"

#include "core/WinTypes.h"
#include "platform/Window.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>
#include <QMouseEvent>

#include <algorithm>

namespace varko {

void TControl::Notify(int code)
{
    if (owner_)
        owner_->ControlNotify(id_, code);
}

// ---- TListModel

int TListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant TListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return rows_.at(index.row());
    return {};
}

void TListModel::SetRows(QStringList rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int TListModel::Insert(int index, const QString& text)
{
    index = std::clamp(index, 0, static_cast<int>(rows_.size()));
    beginInsertRows({}, index, index);
    rows_.insert(index, text);
    endInsertRows();
    return index;
}

bool TListModel::Remove(int index)
{
    if (index < 0 || index >= rows_.size())
        return false;
    beginRemoveRows({}, index, index);
    rows_.removeAt(index);
    endRemoveRows();
    return true;
}

// ---- TListBox

TListBox::TListBox(TWindowBase* owner, int id, bool sorted, QWidget* parent)
    : QListView(parent), TControl(owner, id), model_(this), sorted_(sorted)
{
    setModel(&model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true); // rows of one height: no per-row measuring for large lists
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QListView::doubleClicked, this, [this] { Notify(LBN_DBLCLK); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!settingSelection_)
            Notify(LBN_SELCHANGE);
    });
}

bool TListBox::SortsBefore(const QString& a, const QString& b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

int TListBox::AddString(const std::string& text)
{
    const QString row = QString::fromStdString(text);
    if (!sorted_)
        return model_.Insert(model_.rowCount(), row);
    const QStringList& rows = model_.Rows();
    const auto place = std::upper_bound(rows.begin(), rows.end(), row, &TListBox::SortsBefore);
    return model_.Insert(static_cast<int>(place - rows.begin()), row);
}

int TListBox::InsertString(const std::string& text, int index)
{
    if (index < 0 || index > model_.rowCount())
        index = model_.rowCount();
    return model_.Insert(index, QString::fromStdString(text));
}

int TListBox::DeleteString(int index)
{
    if (!model_.Remove(index))
        return LB_ERR;
    return model_.rowCount();
}

void TListBox::ClearList()
{
    model_.SetRows({});
}

void TListBox::SetStrings(const std::vector<std::string>& rows)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(rows.size()));
    for (const std::string& row : rows)
        list.append(QString::fromStdString(row));
    model_.SetRows(std::move(list));
}

void TListBox::AppendStrings(const std::vector<std::string>& rows)
{
    QStringList list = model_.Rows();
    list.reserve(list.size() + static_cast<qsizetype>(rows.size()));
    for (const std::string& row : rows)
        list.append(QString::fromStdString(row));
    const int selected = GetSelIndex();
    model_.SetRows(std::move(list));
    if (selected >= 0)
        SetSelIndex(selected);
}

int TListBox::GetCount() const
{
    return model_.rowCount();
}

std::string TListBox::GetString(int index) const
{
    if (index < 0 || index >= model_.rowCount())
        return {};
    return model_.Rows().at(index).toStdString();
}

int TListBox::GetSelIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

int TListBox::SetSelIndex(int index)
{
    if (index >= model_.rowCount())
        return LB_ERR;
    settingSelection_ = true;
    if (index < 0) {
        selectionModel()->clear();
    } else {
        const QModelIndex at = model_.index(index);
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
        scrollTo(at);
    }
    settingSelection_ = false;
    return index < 0 ? LB_ERR : index;
}

void TListBox::SetHorizontalExtent(int pixels)
{
    horizontalExtent_ = pixels;
    updateGeometries();
}

void TListBox::updateGeometries()
{
    QListView::updateGeometries();
    // The extent widens the scroll range; rows wider than it stay reachable.
    const int wanted = horizontalExtent_ - viewport()->width();
    if (wanted > horizontalScrollBar()->maximum())
        horizontalScrollBar()->setRange(0, wanted);
}

void TListBox::ShowBothScrollBars()
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TListBox::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    Notify(LBN_SETFOCUS);
}

void TListBox::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    Notify(LBN_KILLFOCUS);
}

// ---- TEdit

TEdit::TEdit(TWindowBase* owner, int id, QWidget* parent) : QLineEdit(parent), TControl(owner, id)
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (lowerCase_ && text != text.toLower()) {
            const int cursor = cursorPosition();
            setText(text.toLower()); // raises textChanged again with the lower-case text
            setCursorPosition(cursor);
            return;
        }
        Notify(EN_CHANGE);
    });
}

namespace {

// Refuses any text the edit could not show whole.
class TFitValidator : public QValidator {
public:
    explicit TFitValidator(TEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int&) const override
    {
        return edit_->Fits(input) ? Acceptable : Invalid;
    }

private:
    TEdit* edit_;
};

} // namespace

void TEdit::SetFitToWidth(bool on)
{
    setValidator(on ? new TFitValidator(this) : nullptr);
}

bool TEdit::Fits(const QString& text) const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    // The edit keeps two pixels on each side and one for the caret.
    const int room = contents.width() - margins.left() - margins.right() - 2 * 2 - 1;
    return fontMetrics().horizontalAdvance(text) <= room;
}

std::string TEdit::GetText(int maxChars) const
{
    const QString value = text();
    return (maxChars < 0 ? value : value.left(maxChars)).toStdString();
}

void TEdit::SetText(const std::string& text)
{
    const QString value = QString::fromStdString(text);
    // Putting text into an edit always notifies, also when the text is the same.
    if (value == this->text())
        Notify(EN_CHANGE);
    else
        setText(value);
}

// ---- TStatic

TStatic::TStatic(TWindowBase* owner, int id, QWidget* parent) : QLabel(parent), TControl(owner, id)
{
    setTextFormat(Qt::PlainText);
}

std::string TStatic::GetText() const
{
    return text().toStdString();
}

void TStatic::SetText(const std::string& text)
{
    setText(QString::fromStdString(text));
}

void TStatic::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Notify(STN_CLICKED);
}

// ---- Buttons

TButton::TButton(TWindowBase* owner, int id, QWidget* parent) : QPushButton(parent), TControl(owner, id)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Notify(BN_CLICKED); });
}

TCheckBox::TCheckBox(TWindowBase* owner, int id, QWidget* parent) : QCheckBox(parent), TControl(owner, id)
{
    connect(this, &QCheckBox::clicked, this, [this] { Notify(BN_CLICKED); });
}

int TCheckBox::GetCheck() const
{
    return isChecked() ? BF_CHECKED : BF_UNCHECKED;
}

void TCheckBox::SetCheck(int state)
{
    setChecked(state == BF_CHECKED);
}

TRadioButton::TRadioButton(TWindowBase* owner, int id, QWidget* parent)
    : QRadioButton(parent), TControl(owner, id)
{
    // Groups come from the template's group bits, not from the parent widget.
    setAutoExclusive(false);
    connect(this, &QRadioButton::clicked, this, [this] { Notify(BN_CLICKED); });
}

void TRadioButton::nextCheckState()
{
    if (Owner())
        Owner()->RadioClicked(this);
    else
        setChecked(true);
}

void TRadioButton::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool back = key == Qt::Key_Up || key == Qt::Key_Left;
    const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
    if ((!back && !forward) || !Owner()) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    // The arrows walk the enabled buttons of the group, round at its ends, and check the one
    // they land on.
    const std::vector<TRadioButton*> group = Owner()->RadioGroupOf(this);
    const auto self = std::find(group.begin(), group.end(), this);
    if (self == group.end())
        return;
    const auto count = static_cast<std::ptrdiff_t>(group.size());
    std::ptrdiff_t at = self - group.begin();
    for (std::ptrdiff_t step = 1; step < count; ++step) {
        at = (at + (forward ? 1 : count - 1)) % count;
        TRadioButton* next = group[static_cast<std::size_t>(at)];
        if (next->isEnabled() && next->isVisibleTo(window())) {
            next->setFocus(Qt::TabFocusReason);
            next->click();
            return;
        }
    }
}

int TRadioButton::GetCheck() const
{
    return isChecked() ? BF_CHECKED : BF_UNCHECKED;
}

void TRadioButton::SetCheck(int state)
{
    setChecked(state == BF_CHECKED);
}

// ---- TScrollBar

TScrollBar::TScrollBar(TWindowBase* owner, int id, QWidget* parent)
    : QScrollBar(Qt::Vertical, parent), TControl(owner, id)
{
    // A range with room on both sides, reset after every action, so both arrows always act.
    setRange(-1, 1);
    setValue(0);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        int code = SB_ENDSCROLL;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
        default: break;
        }
        Notify(code);
    });
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
        QSignalBlocker block(this);
        setValue(0);
    });
}

} // namespace varko
