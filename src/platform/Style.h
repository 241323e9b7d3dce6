#pragma once

#include <QProxyStyle>

namespace varko {

// The desktop's own style (or the one asked for with -style), with two changes. The icon of a
// menu bar's overflow button is read from its image file when it is first drawn, not when the
// menu bar is made: reading any image file first loads every image plugin, which took a tenth
// of the start-up, for a button that shows only when the menu bar is narrower than its items.
// A checked menu item shows a bare check mark, as the old menus did, where a style would draw
// a check box around it. And a menu bar puts the items after a separator at its right end, as
// the old menu bars placed Help.
class TLayerStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// Gives the application the layer's style; before the first widget is made.
void UseLayerStyle();

} // namespace varko
