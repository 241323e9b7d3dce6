#pragma once

// The three list boxes of the main window with behaviour of their own.

#include "platform/Controls.h"

namespace varko {

struct TSettings;

// Drives and directories (107): Enter opens the selected entry.
class TDirectoryList : public TListBox {
    Q_OBJECT
public:
    TDirectoryList(TWindowBase* owner, int id, QWidget* parent = nullptr);
    bool EvCommand(int command) override;
};

// Matching files (110): Enter adds the selected file and moves on.
class TMatchingList : public TListBox {
    Q_OBJECT
public:
    TMatchingList(TWindowBase* owner, int id, QWidget* parent = nullptr);
    bool EvCommand(int command) override;
};

// Selected files (101): its own keyboard, double-click de-selects, right button and Enter
// show the Print/Display/Edit popup.
class TSelectedList : public TListBox {
    Q_OBJECT
public:
    TSelectedList(TWindowBase* owner, int id, TSettings& settings, QWidget* parent = nullptr);
    bool EvCommand(int command) override;

    void DeSelect();
    void Popup();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TSettings& settings_;
};

} // namespace varko
