/*
 * Builds the right-aligned Ok and optional Cancel buttons as children of the dialog, in a row
 * layout that has no parent until the caller adds it.
 */
#include "designer/ui/views/DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace vantorell {

DialogButtons dialogButtonsCreate(QWidget& dialog, bool withCancel) {
    DialogButtons buttons;
    buttons.row = new QHBoxLayout;
    // The stretch goes first and takes the free space, pushing the buttons to the right.
    buttons.row->addStretch(1);
    buttons.ok = new QPushButton(QStringLiteral("&Ok"), &dialog);
    buttons.ok->setObjectName(QStringLiteral("btnOk"));
    buttons.row->addWidget(buttons.ok);
    if (withCancel) {
        buttons.cancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
        buttons.cancel->setObjectName(QStringLiteral("btnCancel"));
        buttons.row->addWidget(buttons.cancel);
    }
    return buttons;
}

}  // namespace vantorell
