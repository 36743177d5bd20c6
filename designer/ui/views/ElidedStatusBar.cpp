/*
 * Paints the status bar's message itself, cut to fit with "...", and sets the whole text as the
 * tool tip only when it was cut. Whether a message was cut depends on both the text and the bar's
 * width. For that reason the tool tip is worked out again whenever the message changes and
 * whenever the bar is resized.
 */
#include "designer/ui/views/ElidedStatusBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace vantorell {
namespace {

// The margin the style's status bar leaves on each side of its message.
constexpr int kMessageMargin = 6;

}  // namespace

ElidedStatusBar::ElidedStatusBar(QWidget* parent) : QStatusBar(parent) {
    connect(this, &QStatusBar::messageChanged, this, &ElidedStatusBar::nulToolTipSet);
}

QRect ElidedStatusBar::messageRect() const {
    // For example, a bar 400 wide with a 16-pixel size grip gives a right edge of 378. The message
    // then spans from x 6 to 378, which is 373 pixels.
    int right = width() - kMessageMargin;
    if (isSizeGripEnabled()) {
        right -= style()->pixelMetric(QStyle::PM_SizeGripSize, nullptr, this);
    }
    return QRect(QPoint(kMessageMargin, 0), QPoint(right, height() - 1));
}

QString ElidedStatusBar::shownMessage() const {
    return fontMetrics().elidedText(currentMessage(), Qt::ElideRight, messageRect().width());
}

void ElidedStatusBar::nulToolTipSet() {
    // A message that fits gets an empty tool tip, so no tip is shown for it.
    setToolTip(shownMessage() == currentMessage() ? QString() : currentMessage());
}

void ElidedStatusBar::paintEvent(QPaintEvent* event) {
    // With no message, the base class paints the bar as usual.
    if (currentMessage().isEmpty()) {
        QStatusBar::paintEvent(event);
        return;
    }
    // As the bar paints a message, elided to its width.
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
    painter.setPen(palette().windowText().color());
    painter.drawText(messageRect(), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine,
                     shownMessage());
}

void ElidedStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    // The base class handles the resize first; the tip is then recomputed because the new width
    // may cut the message more or less.
    nulToolTipSet();
}

}  // namespace vantorell
