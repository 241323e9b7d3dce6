#pragma once

// Control objects bound to template ids. Each one reports its notifications to the window
// that owns it by (id, code), as the old controls did through WM_COMMAND.

#include <QAbstractListModel>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <string>
#include <vector>

namespace varko {

class TWindowBase;

// A path shortened to `width` pixels so that its last part stays whole where it can: the
// directories give way in the middle ("/home/u/pl…/drawings/a.plt"); a last part too long
// itself is shortened in its middle.
QString ElidedPath(const QFontMetrics& metrics, const QString& path, int width);

class TControl {
public:
    TControl(TWindowBase* owner, int id) : owner_(owner), id_(id) {}
    virtual ~TControl() = default;

    int Id() const { return id_; }
    TWindowBase* Owner() const { return owner_; }

    // Commands reach the focused control before its window; true when handled.
    virtual bool EvCommand(int /*command*/) { return false; }
    // The window is going away: later notifications (focus changes while the widgets are
    // destroyed) go nowhere.
    void Detach() { owner_ = nullptr; }

protected:
    void Notify(int code);

private:
    TWindowBase* owner_;
    int id_;
};

// The rows of a list box, no object per row. Each row keeps the bytes it was given (a file
// name need not be valid UTF-8) beside the text it shows for them, so what the program reads
// back names the same file.
class TListModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Row {
        QString shown;
        std::string bytes;
    };
    static Row RowOf(std::string bytes);

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const std::vector<Row>& Rows() const { return rows_; }
    void SetRows(std::vector<Row> rows);
    int Insert(int index, Row row);
    bool Remove(int index);

private:
    std::vector<Row> rows_;
};

class TListBox : public QListView, public TControl {
    Q_OBJECT
public:
    TListBox(TWindowBase* owner, int id, bool sorted, QWidget* parent = nullptr);

    // Adds in sorted place for a sorted list, at the end otherwise; returns the index.
    int AddString(const std::string& text);
    int InsertString(const std::string& text, int index);
    int DeleteString(int index);  // returns the remaining count, or LB_ERR
    void ClearList();
    // Replaces every row at once; a sorted list expects `rows` already in list order.
    void SetStrings(std::vector<std::string> rows);
    // The same, keeping the caret, the selection and the scroll position on the rows of the
    // same text where they are still there (a list refilled because its directory changed).
    void RefreshStrings(std::vector<std::string> rows);
    // Adds rows at the end of an unsorted list in one step.
    void AppendStrings(const std::vector<std::string>& rows);
    int GetCount() const;
    // The row's bytes as they were given, whatever it shows.
    std::string GetString(int index) const;
    int GetSelIndex() const;      // -1 when nothing is selected
    int SetSelIndex(int index);   // -1 clears; LB_ERR for an index past the end
    void SetHorizontalExtent(int pixels);
    int GetHorizontalExtent() const { return horizontalExtent_; }
    void ShowBothScrollBars();
    // Rows too long for the list are drawn shortened as ElidedPath does, so that a path's file
    // name shows; the row's text stays whole, and is its tooltip.
    // Rows then fit the list, and the extent no longer widens its scroll range.
    void SetElideMiddle();

    // Order of a sorted list: case-insensitive, then exact.
    static bool SortsBefore(const QString& a, const QString& b);

protected:
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TListModel model_;
    bool sorted_;
    bool settingSelection_ = false;
    bool bothBarsShown_ = false;
    bool elideMiddle_ = false;
    int horizontalExtent_ = 0;
};

class TLineValidator;

// A single-line edit: it never holds a line break, whatever is pasted, dropped or put in.
class TEdit : public QLineEdit, public TControl {
    Q_OBJECT
public:
    TEdit(TWindowBase* owner, int id, QWidget* parent = nullptr);
    // At most `maxChars` characters of the text (the old GetText buffer size minus one).
    std::string GetText(int maxChars = -1) const;
    void SetText(const std::string& text);
    void SelectAll() { selectAll(); }
    void SetLowerCase(bool on) { lowerCase_ = on; }
    // An edit without automatic horizontal scrolling: typing and pasting stop at the text that
    // the control can show whole. Text put in by the program is kept whole.
    void SetFitToWidth(bool on);
    // Whether `text` can be shown whole in the edit as it is now.
    bool Fits(const QString& text) const;

protected:
    // An edit that gets the focus other than by a click has its whole text selected, so what
    // the user types replaces it: a dialog opening, Tab, a mnemonic, the window coming back.
    void focusInEvent(QFocusEvent* event) override;

private:
    bool lowerCase_ = false;
    TLineValidator* validator_;
};

class TStatic : public QLabel, public TControl {
    Q_OBJECT
public:
    TStatic(TWindowBase* owner, int id, QWidget* parent = nullptr);
    // The bytes last given to SetText while the static still shows them (a directory name need
    // not be valid UTF-8), else the text shown.
    std::string GetText() const;
    void SetText(const std::string& text);
    // A text too long for the static is drawn shortened as ElidedPath does, with the whole
    // text as its tooltip; the text itself stays whole.
    void SetElideMiddle();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FollowWidth();
    std::string bytes_;
    bool elideMiddle_ = false;
};

class TButton : public QPushButton, public TControl {
    Q_OBJECT
public:
    TButton(TWindowBase* owner, int id, QWidget* parent = nullptr);
};

class TCheckBox : public QCheckBox, public TControl {
    Q_OBJECT
public:
    TCheckBox(TWindowBase* owner, int id, QWidget* parent = nullptr);
    int GetCheck() const;
    void SetCheck(int state);
};

// An automatic radio button of a group: a click, or an arrow key that moves the focus onto it,
// checks it and unchecks the others of its group (see TWindowBase::RadioClicked). Setting the
// check by program touches this button only, as in the old dialogs.
class TRadioButton : public QRadioButton, public TControl {
    Q_OBJECT
public:
    TRadioButton(TWindowBase* owner, int id, QWidget* parent = nullptr);
    int GetCheck() const;
    void SetCheck(int state);

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A small vertical scroll bar used as two arrows; its range and thumb mean nothing. A held
// arrow repeats after the delay and at the rate of the old scroll bars (through the timer seam).
class TScrollBar : public QScrollBar, public TControl {
    Q_OBJECT
public:
    TScrollBar(TWindowBase* owner, int id, QWidget* parent = nullptr);
    void Click(int scrollCode) { Notify(scrollCode); }
    // Whether a held arrow is repeating its step.
    bool Repeating() const { return repeatAction() != SliderNoAction; }

    static constexpr int RepeatDelay = 500; // ms from the press to the first repeat
    static constexpr int RepeatRate = 50;   // ms between repeats

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    friend void CancelMode();
    // After a handler of the toolkit's: a box or dialog that opened meanwhile ended the press;
    // else a repeat it started takes the layer's timing.
    void AfterMouseWork(bool repeatStartedHere);
    void EndPress();
    bool cancelled_ = false;
};

// A box or a dialog is opening: whatever the mouse was doing in the windows below ends, as the
// old window system's cancel-mode message ended it. A held arrow stops repeating at once and
// stays released after the box, although its button's release went to the box.
void CancelMode();

} // namespace varko
