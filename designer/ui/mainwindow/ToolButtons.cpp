/*
 * Creates tool buttons and pop-up entries, and enables runs of buttons by position: one hint
 * serves as a button's text, tool tip and status tip, and each pop-up entry forwards to a button.
 */
#include "designer/ui/mainwindow/ToolButtons.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QWidgetAction>
#include <algorithm>

namespace vantorell {

void nulToolButtonsEnable(QToolBar& toolBar, int firstIndex, int buttonCount, bool enabled) {
    QList<QAction*> buttons;
    // Controls put on the bar come back as QWidgetActions and are skipped, so only plain actions,
    // separators among them, take an index.
    for (QAction* action : toolBar.actions()) {
        if (qobject_cast<QWidgetAction*>(action) == nullptr) {
            buttons.append(action);
        }
    }
    // For example, firstIndex 2 and buttonCount 6 on a bar of 4 buttons changes buttons 2 and 3; a
    // negative firstIndex starts at 0.
    const int last = std::min<int>(buttonCount, static_cast<int>(buttons.size()));
    for (int i = std::max(firstIndex, 0); i < last; ++i) {
        buttons[i]->setEnabled(enabled);
    }
}

QAction* tbnToolButtonAdd(QToolBar& toolBar, const char* name, const char* hint,
                          const QIcon& icon) {
    QAction* b = toolBar.addAction(icon, QString::fromUtf8(hint));
    b->setObjectName(QString::fromUtf8(name));
    b->setToolTip(QString::fromUtf8(hint));
    b->setStatusTip(b->toolTip());
    return b;
}

QAction* pmuPopupEntryAdd(QMenu& menu, const char* caption, QAction* runs) {
    QAction* item = menu.addAction(QString::fromUtf8(caption));
    QObject::connect(item, &QAction::triggered, runs, &QAction::trigger);
    // The entry takes the button's enabled state each time the button reports a change, not when
    // the entry is made.
    QObject::connect(runs, &QAction::changed, item,
                     [item, runs] { item->setEnabled(runs->isEnabled()); });
    return item;
}

}  // namespace vantorell
