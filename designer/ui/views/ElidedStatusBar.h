#pragma once
// A status bar whose message, when longer than the bar, ends in "..." instead of being cut,
// with the whole message as its tool tip.

#include <QStatusBar>

namespace vantorell {

class ElidedStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit ElidedStatusBar(QWidget* parent = nullptr);

    // The message as it fits the bar.
    QString shownMessage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect messageRect() const;
    void nulToolTipSet();
};

}  // namespace vantorell
