/*
 * Hooks an edit so that each user edit is replaced by strProxyFieldText's result for it, keeping
 * the cursor position.
 */
#include "designer/ui/views/LowerCaseTyping.h"

#include <QLineEdit>

#include "designer/settings/TransferSettingsEdit.h"

namespace vantorell {

void lowerCaseTyping(QLineEdit* edit) {
    // setText does not emit textEdited, so the replacement does not run again on its own result.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString lower = QString::fromStdString(strProxyFieldText(text.toStdString()));
        if (lower != text) {
            const int cursor = edit->cursorPosition();
            edit->setText(lower);
            edit->setCursorPosition(cursor);
        }
    });
}

}  // namespace vantorell
