/*
 * Changes a few answers of the desktop's style and passes every other request on to QProxyStyle.
 * For the two toolbar extension buttons it hands out an icon whose engine holds only the base
 * style and the number of the picture; the first call that needs the picture fetches it through
 * Icon(), and later calls use the kept result. Drawing and hints are decided from the arguments of
 * each call, so TLayerStyle keeps no state of its own.
 */
#include "platform/Style.h"

#include <QApplication>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleOption>

#include <optional>

namespace varko {

namespace {

// A standard icon of the base style, asked for on its first use.
class TDeferredIcon : public QIconEngine {
public:
    TDeferredIcon(const QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    // Answering this fetches the icon too, so a mere test for null ends the delay.
    bool isNull() override { return Icon().isNull(); }
    QIconEngine* clone() const override { return new TDeferredIcon(*this); }

private:
    const QIcon& Icon()
    {
        // Asks the base style directly: TLayerStyle would answer with another deferred icon. An
        // empty result is kept as well, so an icon first used after its style is gone stays blank.
        if (!icon_)
            icon_ = style_ ? style_->standardIcon(which_) : QIcon();
        return *icon_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    std::optional<QIcon> icon_;
};

} // namespace

QIcon TLayerStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
        return QIcon(new TDeferredIcon(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
}

void TLayerStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    if (element != PE_IndicatorCheckBox || !qobject_cast<const QMenu*>(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // An unchecked item gets no mark at all, not even an empty box.
    if (!(option->state & State_On))
        return;
    // With a 16 by 16 rectangle at the origin the box is 14 wide, the tick runs from (3.52, 8.28)
    // down to (6.88, 11.64) and up to (12.76, 4.36), and the pen is 2 wide. A box narrower than
    // 10.5 gets the minimum of 1.5.
    const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.18, box.top() + box.height() * 0.52);
    tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.76);
    tick.lineTo(box.left() + box.width() * 0.84, box.top() + box.height() * 0.24);
    const QPalette::ColorRole ink =
        option->state & State_Selected ? QPalette::HighlightedText : QPalette::WindowText;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(option->palette.color(option->state & State_Enabled ? QPalette::Active : QPalette::Disabled, ink),
                         std::max(1.5, box.width() / 7), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(tick);
    painter->restore();
}

int TLayerStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const
{
    if (hint == SH_DrawMenuBarSeparator)
        return true;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void UseLayerStyle()
{
    QApplication::setStyle(new TLayerStyle);
}

} // namespace varko
