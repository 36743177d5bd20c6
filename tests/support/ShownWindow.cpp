/*
 * Drives the designer's window as a user would: the constructor shows and activates the form and
 * waits until it is active, click presses an action's tool button with the mouse, and named finds
 * a tree node by its text.
 */
#include "tests/support/ShownWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QToolBar>

#include "platform/eventloop/EventLoop.h"

namespace vantorell::test {

ShownWindow::ShownWindow() {
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
}

void ShownWindow::click(QAction* button) {
    for (QToolBar* bar : form.findChildren<QToolBar*>()) {
        if (QWidget* widget = bar->widgetForAction(button)) {
            // A hidden button or a disabled action stops the click with a fatal failure that names
            // the action.
            ASSERT_TRUE(widget->isVisible() && button->isEnabled())
                << button->objectName().toStdString();
            QTest::mouseClick(widget, Qt::LeftButton);
            processMessages();
            return;
        }
    }
    ADD_FAILURE() << "no tool button for " << button->objectName().toStdString();
}

TreeNode* ShownWindow::named(const std::string& name) const {
    for (TreeNode* n = tree.getFirstNode(); n != nullptr; n = n->getNext()) {
        if (n->text() == name) {
            return n;
        }
    }
    ADD_FAILURE() << "no node " << name;
    return nullptr;
}

}  // namespace vantorell::test
