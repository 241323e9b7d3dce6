#pragma once

#include <QProxyStyle>

namespace varko {

// The desktop's own style (or the one asked for with -style), with one change: the icon of a
// menu bar's overflow button is read from its image file when it is first drawn, not when the
// menu bar is made. Reading any image file first loads every image plugin, which took a tenth
// of the start-up, for a button that shows only when the menu bar is narrower than its items.
class TLayerStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Gives the application the layer's style; before the first widget is made.
void UseLayerStyle();

} // namespace varko
