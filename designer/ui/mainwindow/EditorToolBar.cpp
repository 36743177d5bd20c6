/*
 * Builds what the editor panes share on screen: tool bar buttons that run an editor command, then
 * the optional `after` step, then a repaint of the view; a pop-up menu whose first entry is "&Edit
 * Item"; its opening by right click or Shift+F10; and updates that follow a model's row count.
 */
#include "designer/ui/mainwindow/EditorToolBar.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QToolBar>

#include "designer/ui/mainwindow/ToolButtons.h"
#include "designer/ui/views/DimsCatsImages.h"

namespace vantorell {

EditorToolBar::EditorToolBar(QWidget& pane, const char* name, EditorState& editors,
                             QAbstractScrollArea& view, std::function<void()> after)
    : bar_(new QToolBar(&pane)), editors_(editors), view_(view), after_(std::move(after)) {
    bar_->setObjectName(QString::fromUtf8(name));
    bar_->setIconSize(QSize(kIconSize, kIconSize));
    bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

QAction* EditorToolBar::button(const char* name, const char* hint, const QIcon& icon,
                               EditorCommand command) {
    QAction* b = tbnToolButtonAdd(*bar_, name, hint, icon);
    // The view is the connection's context: a button never reaches a view that is gone.
    QObject::connect(
        b, &QAction::triggered, &view_,
        [&editors = editors_, &view = view_, after = after_, command = std::move(command)] {
            command(editors);
            if (after) {
                after();
            }
            view.viewport()->update();
        });
    return b;
}

QMenu* pmuEditorMenuCreate(QWidget& owner, const char* name, const char* editItemName,
                           QAction*& editItem) {
    auto* menu = new QMenu(&owner);
    menu->setObjectName(QString::fromUtf8(name));
    editItem = menu->addAction(QStringLiteral("&Edit Item"));
    editItem->setObjectName(QString::fromUtf8(editItemName));
    return menu;
}

void nulEditorMenuPopupOn(QMenu& menu, QWidget& view) {
    view.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&view, &QWidget::customContextMenuRequested, &menu,
                     [&menu, &view](const QPoint& at) { menu.popup(view.mapToGlobal(at)); });
    // Shift+F10 asks for the menu as the Menu key does, at the current item.
    auto* key = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), &view);
    key->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(key, &QShortcut::activated, &menu, [&menu, &view] {
        // Starts at the centre of the view; an item view with a valid current item moves it to
        // that item's centre, mapped from the viewport into the view's coordinates.
        QPoint at = view.rect().center();
        if (auto* items = qobject_cast<QAbstractItemView*>(&view)) {
            const QRect current = items->visualRect(items->currentIndex());
            if (current.isValid()) {
                at = items->viewport()->mapTo(&view, current.center());
            }
        }
        menu.popup(view.mapToGlobal(at));
    });
}

void nulRowsFollow(const QAbstractItemModel& model, QObject& receiver,
                   const std::function<void()>& update) {
    // Only row insertions and removals: resets and data changes need their own connections.
    for (const auto signal :
         {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        QObject::connect(&model, signal, &receiver, update);
    }
}

}  // namespace vantorell
