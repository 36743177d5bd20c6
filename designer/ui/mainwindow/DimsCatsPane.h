#pragma once
// The dimension and category tree editor on screen (the upper left pane): its tool bar and
// pop-up menu, the tree with the code list beside it under a header, the images of the
// tree's nodes, the mouse on the tree and the code list, the in-place edits of names and
// codes, which the tree editor's checks accept or refuse, and the pane's resize handlers.

#include <QObject>
#include <QPoint>

class QWidget;

namespace vantorell {

class TForm1;
class TreeNode;

class DimsCatsPane : public QObject {
public:
    // Builds the pane in `parent` and fills the form's members of the tree editor.
    DimsCatsPane(TForm1& form, QWidget* parent);
    // The views go before the working copy they show.
    ~DimsCatsPane() override;

    // Enables the tool buttons (and the pop-up entries) by the tree and its selection.
    void nulDimsCatsSetButtonState();
    // In-place editing of the code list's selected item when the list has the focus, else
    // of the selected node's name.
    void pmuDimsCatsEditItemClick();

    // Resize handlers of the dimensions and categories panel.
    void lvwDimsCatsResize();
    void HeaderControl1SectionResize(int section);
    void pnlDimsCatsSubSubResize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nulDimsCatsToolBarCreate();
    void nulDimsCatsPopupMenuCreate();
    void nulDimsCatsViewsConnect();
    void nulCodeListShow();
    void tvwDimsCatsMouseDown(TreeNode* node);
    void lvwDimsCatsMouseDown(QPoint position);
    // Height of a tree row, which every code list row takes too.
    int intDimsCatsRowHeight() const;

    TForm1& form_;
    TreeNode* codeEditNode_ = nullptr;  // whose code the code list's open edit changes
};

}  // namespace vantorell
