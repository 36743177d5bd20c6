/*
 * Keeps the code list's captions and sizes its rows and edits in place. An edit goes out through
 * the model's callback instead of being stored; that callback shows the captions again through
 * show(). The delegate keeps the open editor so that endEdit() can commit it from outside, which
 * runs setData and so the callback.
 */
#include "designer/ui/views/CodeListModel.h"

namespace vantorell {

CodeListModel::CodeListModel(QObject* parent,
                             std::function<void(int row, std::string& text)> edited)
    : QStringListModel(parent), edited_(std::move(edited)) {}

bool CodeListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    // The text is passed by reference, so the callback may change it; true is returned even though
    // the list is left unchanged here.
    std::string text = value.toString().toStdString();
    edited_(index.row(), text);
    return true;
}

void CodeListModel::show(const QStringList& captions) {
    const QStringList shown = stringList();
    // Only a change of length resets the whole list. A full reset would drop the selection and any
    // editor that is open.
    if (captions.size() != shown.size()) {
        setStringList(captions);
        return;
    }
    for (int row = 0; row < captions.size(); ++row) {
        if (captions[row] != shown[row]) {
            // This calls the base setData on purpose: the override would send the caption back to
            // the edit callback. For example, with "A", "B" shown and "A", "C" given, only row 1
            // is written.
            QStringListModel::setData(index(row), captions[row], Qt::EditRole);
        }
    }
}

CodeListDelegate::CodeListDelegate(QObject* parent, std::function<int()> rowHeight,
                                   std::function<void(int row)> editStarted)
    : QStyledItemDelegate(parent),
      rowHeight_(std::move(rowHeight)),
      editStarted_(std::move(editStarted)) {}

QSize CodeListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // Height comes from the callback on every call, so rows follow the tree's current row height.
    return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight_()};
}

QWidget* CodeListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    // The editor is held in a QPointer, which turns null once Qt deletes the editor; editStarted
    // runs only after the editor exists.
    editor_ = QStyledItemDelegate::createEditor(parent, option, index);
    editStarted_(index.row());
    return editor_;
}

void CodeListDelegate::endEdit() {
    // An editor that is hidden or already gone is left alone. commitData goes before closeEditor
    // so the text reaches setData.
    if (QWidget* editor = editor_; editor != nullptr && editor->isVisible()) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

}  // namespace vantorell
