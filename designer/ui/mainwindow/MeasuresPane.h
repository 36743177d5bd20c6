#pragma once
// The measures editor on screen (the upper right pane): its tool bar and pop-up menu, the
// grid, the lists laid over its list cells, and the grid's keys, mouse, drawing and exit
// handed to the editor.

#include <QObject>

class QWidget;

namespace vantorell {

class GridBitmaps;
class TForm1;

class MeasuresPane : public QObject {
public:
    // Builds the pane in `parent` and fills the form's members of the measures editor.
    MeasuresPane(TForm1& form, QWidget* parent, const GridBitmaps& bitmaps);
    // The views go before the working copy they show.
    ~MeasuresPane() override;

    // Enables the buttons from Remove on while the grid holds measures.
    void nulMeasuresSetButtonState();
    // The in-place editor of the current cell, switched off and on again.
    void pmuMeasuresEditItemClick();

private:
    void nulMeasuresToolBarCreate();
    void nulMeasuresViewsConnect(const GridBitmaps& bitmaps);

    TForm1& form_;
};

}  // namespace vantorell
