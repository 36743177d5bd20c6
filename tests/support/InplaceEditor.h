#pragma once
// The in-place editor a view has open.

class QAbstractItemView;
class QLineEdit;

namespace vantorell::test {

// The in-place editor open in the view, none when none is.
QLineEdit* openEditor(QAbstractItemView* view);

}  // namespace vantorell::test
