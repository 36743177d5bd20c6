#pragma once
// How the main window's panes are put together: named widgets, boxes without margins or
// spacing, and the panes that hold a tool bar over a grid.

#include <QBoxLayout>
#include <QString>
#include <initializer_list>

namespace vantorell {

class GridView;
class StringGrid;

template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

// A box layout of `owner` without margins or spacing.
QBoxLayout* tightLayout(QWidget* owner, QBoxLayout::Direction direction);

// A pane of `parent` named `name`, with a grid view of `grid` named `gridName` in it.
struct GridPane {
    QWidget* pane = nullptr;
    GridView* grid = nullptr;
};
GridPane gridPaneCreate(QWidget* parent, const char* name, StringGrid& grid, const char* gridName);

// The pane's widgets one above the other, then its grid, which takes the room left.
void nulGridPaneLayout(const GridPane& pane, std::initializer_list<QWidget*> above);

}  // namespace vantorell
