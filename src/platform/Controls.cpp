/*
 * Gives Qt widgets the manner of the classic Windows controls: user actions and Qt signals end in
 * a notification code sent to the owner window under the control's id. List rows pair the shown
 * text with the original bytes, and a flag holds back the selection notice while a list sets or
 * restores its own selection. Edits pass changes through a validator before they are recorded and
 * reported. Scroll bars share one pointer to the bar being pressed, so a held press can be ended
 * from outside. List rows and static texts shorten paths with the same function.
 */
#include "platform/Controls.h"

#include "core/WinTypes.h"
#include "platform/Window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QPointer>

#include <algorithm>

namespace varko {

void TControl::Notify(int code)
{
    // A control without an owner stays silent.
    if (owner_)
        owner_->ControlNotify(id_, code);
}

// ---- TListModel

TListModel::Row TListModel::RowOf(std::string bytes)
{
    // Bytes that are not UTF-8 show as replacement characters; the row keeps them as they are.
    QString shown = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // The shown text is decoded before the bytes are moved away and does not refer to them
    // afterwards.
    return {std::move(shown), std::move(bytes)};
}

int TListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant TListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return rows_[static_cast<std::size_t>(index.row())].shown;
    return {};
}

void TListModel::SetRows(std::vector<Row> rows)
{
    // A reset makes the views drop their selection and current row, so callers that want to keep
    // them must save and restore them.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int TListModel::Insert(int index, Row row)
{
    // An index equal to rowCount() appends. The place really used is returned, since the clamp may
    // have changed it.
    index = std::clamp(index, 0, rowCount());
    beginInsertRows({}, index, index);
    rows_.insert(rows_.begin() + index, std::move(row));
    endInsertRows();
    return index;
}

bool TListModel::Remove(int index)
{
    // Checked before beginRemoveRows, because the views must not be told of a removal that does
    // not follow.
    if (index < 0 || index >= rowCount())
        return false;
    beginRemoveRows({}, index, index);
    rows_.erase(rows_.begin() + index);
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
    // setModel creates the selection model, so this connection has to come after it. It follows
    // the current row, not the selected one; keyPressEvent therefore notifies by itself when it
    // selects a row that was already current.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!settingSelection_)
            Notify(LBN_SELCHANGE);
    });
}

bool TListBox::SortsBefore(const QString& a, const QString& b)
{
    // Case decides only between texts that are otherwise equal, which gives them a fixed order:
    // "Abc" comes before "abc", and both before "abd".
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

int TListBox::AddString(const std::string& text)
{
    TListModel::Row row = TListModel::RowOf(text);
    if (!sorted_)
        return model_.Insert(model_.rowCount(), std::move(row));
    const std::vector<TListModel::Row>& rows = model_.Rows();
    // The search relies on rows already in SortsBefore order. InsertString, SetStrings and
    // AppendStrings do not sort, so their callers must keep that order in a sorted list. A row
    // equal to existing ones goes after them.
    const auto place = std::upper_bound(rows.begin(), rows.end(), row.shown,
                                        [](const QString& shown, const TListModel::Row& other) {
                                            return SortsBefore(shown, other.shown);
                                        });
    return model_.Insert(static_cast<int>(place - rows.begin()), std::move(row));
}

int TListBox::InsertString(const std::string& text, int index)
{
    // An index outside the list appends; the model's own clamp would put a negative one first.
    if (index < 0 || index > model_.rowCount())
        index = model_.rowCount();
    return model_.Insert(index, TListModel::RowOf(text));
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

void TListBox::SetStrings(std::vector<std::string> rows)
{
    // The rows are built aside and handed over in a single reset instead of one notice per row.
    std::vector<TListModel::Row> list;
    list.reserve(rows.size());
    for (std::string& row : rows)
        list.push_back(TListModel::RowOf(std::move(row)));
    model_.SetRows(std::move(list));
}

// Replaces the rows but keeps selection and caret by text, not by number. With "b" selected in
// "a", "b", "c", new rows "b", "c" move the selection from row 1 to row 0. A text that is gone is
// not restored, and of equal rows the first is taken.
void TListBox::RefreshStrings(std::vector<std::string> rows)
{
    // Everything to be kept is read before SetStrings, whose reset clears it.
    const int selected = GetSelIndex();
    const QModelIndex caret = currentIndex();
    const std::string selectedText = selected >= 0 ? GetString(selected) : std::string();
    const std::string caretText = caret.isValid() ? GetString(caret.row()) : std::string();
    const int top = verticalScrollBar()->value();
    const int left = horizontalScrollBar()->value();
    SetStrings(std::move(rows));
    const auto rowOf = [this](const std::string& text) {
        const std::vector<TListModel::Row>& all = model_.Rows();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].bytes == text)
                return int(i);
        return -1;
    };
    settingSelection_ = true;
    // NoUpdate moves the caret without selecting, because caret and selection can stand on
    // different rows.
    if (const int row = caret.isValid() ? rowOf(caretText) : -1; row >= 0)
        selectionModel()->setCurrentIndex(model_.index(row), QItemSelectionModel::NoUpdate);
    if (const int row = selected >= 0 ? rowOf(selectedText) : -1; row >= 0)
        selectionModel()->select(model_.index(row), QItemSelectionModel::ClearAndSelect);
    settingSelection_ = false;
    // Comes after the caret is restored, since moving the current row can scroll the view. The
    // bars keep the values within their ranges.
    verticalScrollBar()->setValue(top);
    horizontalScrollBar()->setValue(left);
}

void TListBox::AppendStrings(const std::vector<std::string>& rows)
{
    std::vector<TListModel::Row> list = model_.Rows();
    list.reserve(list.size() + rows.size());
    for (const std::string& row : rows)
        list.push_back(TListModel::RowOf(row));
    // The old rows keep their places in front of the new ones, so the row number is enough to
    // restore the selection after the reset. SetSelIndex also scrolls that row into view.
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
    // An index outside the list gives the same empty string as an empty row.
    if (index < 0 || index >= model_.rowCount())
        return {};
    return model_.Rows()[static_cast<std::size_t>(index)].bytes;
}

int TListBox::GetSelIndex() const
{
    // Asks for the selection, not the caret: a row can be current without being selected, and then
    // this gives -1.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

int TListBox::SetSelIndex(int index)
{
    // Too large an index is refused before anything changes. A negative one clears selection and
    // caret and returns LB_ERR as well, so that result alone does not mean the call was refused.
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
    // The base class works out the scroll ranges afresh, so it must run before the extent is
    // applied on top.
    QListView::updateGeometries();
    // The extent widens the scroll range; rows wider than it stay reachable. As in the classic
    // list box, the bar is there whenever the extent is wider than the list, rows or none: an
    // empty list has no range of its own, and a bar that came and went with the range would
    // have the list laid out again for ever.
    const int wanted = horizontalExtent_ - viewport()->width();
    const Qt::ScrollBarPolicy policy =
        bothBarsShown_ || wanted > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    // Set only on a real change, since a new policy can lay the list out again and lead back here.
    if (horizontalScrollBarPolicy() != policy)
        setHorizontalScrollBarPolicy(policy);
    // An extent of 500 over a viewport of 300 wants a maximum of 200. If wider rows already gave
    // 350, the range is left alone.
    if (wanted > horizontalScrollBar()->maximum() && !elideMiddle_)
        horizontalScrollBar()->setRange(0, wanted);
}

namespace {

// Rows as wide as the list, however long their text, each drawn shortened to fit.
class TFittingRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A width of 1 keeps long texts from widening the scroll range; only the height follows
        // the font and the item.
        return {1, QStyledItemDelegate::sizeHint(option, index).height()};
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
        // Follows the inset that Qt's common style leaves beside an item's text, so the shortened
        // path is measured for the room it is drawn in.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
        option->text = ElidedPath(option->fontMetrics, option->text, option->rect.width() - 2 * margin);
        // The text has been shortened already; a second shortening by Qt could cut into the file
        // name.
        option->textElideMode = Qt::ElideNone;
    }
};

} // namespace

// Shortens the folder part and keeps the last name whole where it can. "/home/user/notes/a.txt"
// splits into "/home/user/notes/" and "a.txt", and the ellipsis falls in the first part. When
// there is no folder part, or the name leaves no room for an ellipsis and a slash, the whole text
// is shortened in the middle.
QString ElidedPath(const QFontMetrics& metrics, const QString& path, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    // Starting at the last character but one passes over a closing slash: "/a/b/" gives the name
    // "b/".
    const qsizetype slash = path.lastIndexOf('/', path.size() - 2);
#ifdef _WIN32
    // Either separator may come last. When neither is found, both searches give -1 and cut becomes
    // 0, meaning no folder part.
    const qsizetype cut = std::max(slash, path.lastIndexOf('\\', path.size() - 2)) + 1;
#else
    const qsizetype cut = slash + 1;
#endif
    const QString name = path.mid(cut);
    const int nameWidth = metrics.horizontalAdvance(name);
    if (cut <= 0 || nameWidth + metrics.horizontalAdvance(QStringLiteral("\u2026/")) > width)
        return metrics.elidedText(path, Qt::ElideMiddle, width);
    return metrics.elidedText(path.left(cut), Qt::ElideMiddle, width - nameWidth) + name;
}

void TListBox::SetElideMiddle()
{
    elideMiddle_ = true;
    // A view does not take ownership of its delegate; the list owns it here as its parent.
    setItemDelegate(new TFittingRows(this));
    updateGeometries();
}

void TListBox::ShowBothScrollBars()
{
    // Set before the policies, because changing one can run updateGeometries, which would
    // otherwise choose the horizontal policy from the extent.
    bothBarsShown_ = true;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        break;
    default:
        QListView::keyPressEvent(event);
        return;
    }
    // The keys that move the caret select the entry it lands on, also when the caret does not
    // move (Home on the first entry of a list that has the focus but no selection). With
    // nothing selected the caret is on the first entry.
    if (!currentIndex().isValid() && model_.rowCount() > 0) {
        // This only gives the key a starting point and selects nothing yet, so the owner is not
        // told.
        settingSelection_ = true;
        selectionModel()->setCurrentIndex(model_.index(0), QItemSelectionModel::NoUpdate);
        settingSelection_ = false;
    }
    QListView::keyPressEvent(event);
    const QModelIndex current = currentIndex();
    // Reached when the base class left the caret's row unselected. Selecting it does not change
    // the current row, so currentChanged stays quiet and the owner is told here.
    if (current.isValid() && !selectionModel()->isSelected(current)) {
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
        Notify(LBN_SELCHANGE);
    }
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

namespace {

// The first line of a text: a single-line edit keeps no line break.
QString FirstLine(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n')
            return text.left(i);
    return text;
}

} // namespace

// What an edit takes of a change. Of what a change inserts (a paste, a drop, typing), only the
// text up to its first line break, as the old single-line edit kept of a paste; and in an edit
// without automatic horizontal scrolling only a text that it can show whole.
class TLineValidator : public QValidator {
public:
    explicit TLineValidator(TEdit* edit) : QValidator(edit), edit_(edit) {}
    bool fitToWidth = false;
    QString before; // the text before the change

    State validate(QString& input, int& pos) const override
    {
        if (input.contains('\r') || input.contains('\n')) {
            // The insertion is found by comparing with the old text: what both share at the start
            // and at the end is kept. With "abcd" before and "abX\nYcd" now, prefix and suffix are
            // 2 and the middle is "X\nY". Its first line "X" stays, which gives "abXcd" with the
            // cursor at 3.
            const qsizetype shorter = std::min(before.size(), input.size());
            qsizetype prefix = 0;
            while (prefix < shorter && before[prefix] == input[prefix])
                ++prefix;
            qsizetype suffix = 0;
            // The bound keeps old characters from counting twice. With "aa" before and "aa\naa"
            // now, prefix takes both and suffix must stay 0.
            while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == input[input.size() - 1 - suffix])
                ++suffix;
            const QString inserted = FirstLine(input.mid(prefix, input.size() - prefix - suffix));
            input = FirstLine(input.left(prefix)) + inserted + input.right(suffix);
            pos = int(std::min(prefix + inserted.size(), input.size()));
        }
        // Invalid makes the line edit take back what the user typed or pasted, so a text that is
        // too wide is refused whole, not cut.
        return !fitToWidth || edit_->Fits(input) ? Acceptable : Invalid;
    }

private:
    TEdit* edit_;
};

TEdit::TEdit(TWindowBase* owner, int id, QWidget* parent)
    : QLineEdit(parent), TControl(owner, id), validator_(new TLineValidator(this))
{
    setValidator(validator_);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The nested setText runs this slot again, and that run records the text and notifies;
        // returning here keeps it to one EN_CHANGE. The cursor is put back because setText moves
        // it to the end.
        if (lowerCase_ && text != text.toLower()) {
            const int cursor = cursorPosition();
            setText(text.toLower()); // raises textChanged again with the lower-case text
            setCursorPosition(cursor);
            return;
        }
        // The validator compares the next change with this text, so it has to follow each one.
        validator_->before = text;
        Notify(EN_CHANGE);
    });
}

void TEdit::SetFitToWidth(bool on)
{
    // Takes effect from the next change; the present text is not checked again.
    validator_->fitToWidth = on;
}

bool TEdit::Fits(const QString& text) const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    // The edit keeps two pixels on each side and one for the caret.
    const int room = contents.width() - margins.left() - margins.right() - 2 * 2 - 1;
    // With contents 100 pixels wide and no text margins the room is 95, and a text of exactly 95
    // still fits.
    return fontMetrics().horizontalAdvance(text) <= room;
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Focus that arrives by keyboard or from code selects the text, so typing replaces it. A click
    // keeps the caret where it was put, and a closing popup leaves the selection as it was.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

std::string TEdit::GetText(int maxChars) const
{
    const QString value = text();
    // A negative limit takes the whole text. The limit counts UTF-16 units, not bytes, so the
    // UTF-8 result can be longer than maxChars.
    return (maxChars < 0 ? value : value.left(maxChars)).toStdString();
}

void TEdit::SetText(const std::string& text)
{
    // Cut before the comparison, so it is made with what would really be set. The edit signals a
    // change only when the text differs, which is why the equal case notifies by hand.
    const QString value = FirstLine(QString::fromStdString(text));
    // Putting text into an edit always notifies, also when the text is the same.
    if (value == this->text())
        Notify(EN_CHANGE);
    else
        setText(value);
}

// ---- TStatic

TStatic::TStatic(TWindowBase* owner, int id, QWidget* parent) : QLabel(parent), TControl(owner, id)
{
    // Otherwise Qt could take a text containing tags for rich text.
    setTextFormat(Qt::PlainText);
}

std::string TStatic::GetText() const
{
    // Bytes that are not valid UTF-8 would not survive the way through QString, so the stored ones
    // are returned while the label still shows them. If the label was changed by other means, its
    // own text counts.
    const QString shown = text();
    return shown == QString::fromStdString(bytes_) ? bytes_ : shown.toStdString();
}

void TStatic::SetText(const std::string& text)
{
    bytes_ = text;
    setText(QString::fromStdString(text));
    FollowWidth();
}

void TStatic::SetElideMiddle()
{
    elideMiddle_ = true;
    FollowWidth();
}

// The tooltip gives the full text while the drawn one is shortened. It depends on text, width and
// mode, so SetText, resizeEvent and SetElideMiddle each call this.
void TStatic::FollowWidth()
{
    if (!elideMiddle_)
        return;
    const bool shortened = ElidedPath(fontMetrics(), text(), contentsRect().width()) != text();
    setToolTip(shortened ? text() : QString());
}

void TStatic::paintEvent(QPaintEvent* event)
{
    if (!elideMiddle_) {
        QLabel::paintEvent(event);
        return;
    }
    // Only the drawing is shortened; text() keeps the whole path for GetText and the tooltip.
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = ElidedPath(fontMetrics(), text(), room.width());
    style()->drawItemText(&painter, room, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shown, foregroundRole());
}

void TStatic::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    FollowWidth();
}

void TStatic::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A press let go outside the label does not count as a click.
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
    // clicked is not raised by setChecked, so SetCheck does not notify the owner.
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

// Qt calls this during a click, before it emits clicked. With automatic exclusion off, the owner
// has to settle the group's checks; a button without an owner checks itself and is not unchecked
// by a second click.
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
        // Adding count - 1 steps back without a negative remainder: in a group of 4, back from 0
        // is (0 + 3) % 4 = 3. At most count - 1 steps are made, so the walk ends before it returns
        // to this button.
        at = (at + (forward ? 1 : count - 1)) % count;
        TRadioButton* next = group[static_cast<std::size_t>(at)];
        if (next->isEnabled() && next->isVisibleTo(window())) {
            // click() goes through nextCheckState and then notifies, just as a mouse click does.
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
        // Going back to the middle is itself a change of value; the blocker keeps it from raising
        // valueChanged again.
        QSignalBlocker block(this);
        setValue(0);
    });
}

namespace {
QPointer<TScrollBar>& PressedScrollBar()
{
    // QPointer becomes null by itself if the bar is destroyed during a press, so CancelMode does
    // not meet a dangling pointer.
    static QPointer<TScrollBar> pressed;
    return pressed;
}
} // namespace

void CancelMode()
{
    TScrollBar* pressed = PressedScrollBar();
    if (!pressed)
        return;
    // The toolkit would go on repeating (it starts the repeat only after the press's first
    // step returns), so the scroll bar ends the press once that step is over.
    pressed->setRepeatAction(QAbstractSlider::SliderNoAction);
    // AfterMouseWork reads this when a mouse or timer handler ends and then calls EndPress; a new
    // press clears it.
    pressed->cancelled_ = true;
}

void TScrollBar::mousePressEvent(QMouseEvent* event)
{
    // Both are set before the toolkit's handler, which already sends the first step: the owner may
    // call CancelMode while it handles that step.
    PressedScrollBar() = this;
    cancelled_ = false;
    QScrollBar::mousePressEvent(event);
    AfterMouseWork(true);
}

void TScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    // Moving back onto the pressed arrow steps and repeats again.
    const bool wasRepeating = repeatAction() != SliderNoAction;
    QScrollBar::mouseMoveEvent(event);
    // A repeat already running keeps its timing; setting it again would start the delay afresh
    // with each move.
    AfterMouseWork(!wasRepeating);
}

void TScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    QScrollBar::mouseReleaseEvent(event);
    // Letting go of another button while the left one is still down leaves the press registered.
    if (PressedScrollBar() == this && !(event->buttons() & Qt::LeftButton))
        PressedScrollBar() = nullptr;
}

void TScrollBar::timerEvent(QTimerEvent* event)
{
    QScrollBar::timerEvent(event);
    // The repeat was running before this tick, so only a cancellation needs work here.
    AfterMouseWork(false);
}

void TScrollBar::AfterMouseWork(bool repeatStartedHere)
{
    if (cancelled_) {
        EndPress();
        return;
    }
    // The toolkit has just started the repeat with its own times. Setting the same action again
    // puts RepeatDelay before the first repeat and RepeatRate between later ones.
    if (repeatStartedHere && repeatAction() != SliderNoAction)
        setRepeatAction(repeatAction(), TimerPeriod(RepeatDelay), TimerPeriod(RepeatRate));
}

void TScrollBar::EndPress()
{
    cancelled_ = false;
    setRepeatAction(SliderNoAction);
    if (PressedScrollBar() == this)
        PressedScrollBar() = nullptr;
    // The toolkit's own release work: the arrow is drawn up again and later moves are not taken
    // for a held press.
    const QPointF outside(-1, -1);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, mapToGlobal(outside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // Sent straight to the base class, since the shared pointer has been cleared above.
    QScrollBar::mouseReleaseEvent(&release);
}

} // namespace varko
