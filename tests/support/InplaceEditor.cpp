/*
 * Returns the first visible line editor among an item view's viewport children, which is the
 * editor opened in place, or nullptr when none is showing.
 */
#include "tests/support/InplaceEditor.h"

#include <QAbstractItemView>
#include <QLineEdit>

namespace vantorell::test {

QLineEdit* openEditor(QAbstractItemView* view) {
    for (QLineEdit* editor : view->viewport()->findChildren<QLineEdit*>()) {
        if (editor->isVisible()) {
            return editor;
        }
    }
    return nullptr;
}

}  // namespace vantorell::test
