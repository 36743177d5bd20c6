#pragma once
// The measure values editor on screen (the lower panel's first page): its tool bar (locks,
// sign, shapes, scale), its pop-up menu, the grid's keys, mouse, drawing and exit handed to
// the editor, and the lower panel's pages as the panel chooser leaves them.

#include <QObject>

class QTabWidget;

namespace vantorell {

class GridBitmaps;
class TForm1;

class MeasureValuesPane : public QObject {
public:
    // Builds the page in `pages` (not yet added) and fills the form's members of the measure
    // values editor.
    MeasureValuesPane(TForm1& form, QTabWidget* pages, const GridBitmaps& bitmaps);
    // The views go before the working copy they show.
    ~MeasureValuesPane() override;

    // The lower panel's pages and buttons as the panel chooser left them.
    void nulValuesPanelsShow();

private:
    void nulMeasureValuesToolBarCreate();
    void nulMeasureValuesViewsConnect(const GridBitmaps& bitmaps);

    TForm1& form_;
};

}  // namespace vantorell
