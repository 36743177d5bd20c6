#pragma once
// The irregularities editor on screen (the lower panel's second page): its preset buttons and
// pop-up menu, the family list laid over its cells, and the grid's keys, mouse, drawing and
// exit handed to the editor.

#include <QObject>

class QTabWidget;

namespace vantorell {

class GridBitmaps;
class TForm1;

class IrregularitiesPane : public QObject {
public:
    // Builds the page in `pages` (not yet added) and fills the form's members of the
    // irregularities editor.
    IrregularitiesPane(TForm1& form, QTabWidget* pages, const GridBitmaps& bitmaps);
    // The views go before the working copy they show.
    ~IrregularitiesPane() override;

private:
    void nulIrregularitiesToolBarCreate();
    void nulIrregularitiesViewsConnect(const GridBitmaps& bitmaps);

    TForm1& form_;
};

}  // namespace vantorell
