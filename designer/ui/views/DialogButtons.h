#pragma once
// The row of buttons below a dialog's controls: "&Ok" and, where the dialog has one,
// "&Cancel", at the right.

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace vantorell {

struct DialogButtons {
    QPushButton* ok = nullptr;      // named "btnOk"
    QPushButton* cancel = nullptr;  // named "btnCancel"; none without Cancel
    QHBoxLayout* row = nullptr;     // for the dialog's layout to take
};

DialogButtons dialogButtonsCreate(QWidget& dialog, bool withCancel);

}  // namespace vantorell
