#pragma once
// The editor panes of the main window laid out: dimensions and categories (upper left) and
// measures (upper right) beside a splitter, the measure values and irregularities pages
// below another, and the status bar. Owns the four panes and the bitmaps their grids draw.

#include <memory>

#include "designer/settings/DesignerSettings.h"

namespace vantorell {

class DimsCatsPane;
class GridBitmaps;
class IrregularitiesPane;
class MeasureValuesPane;
class MeasuresPane;
class TForm1;

class MainPanes {
public:
    // Builds the panes as the form's central widget.
    explicit MainPanes(TForm1& form);
    // The views go before the working copy they show.
    ~MainPanes();
    MainPanes(const MainPanes&) = delete;
    MainPanes& operator=(const MainPanes&) = delete;

    DimsCatsPane& dimsCats() const { return *dimsCats_; }
    MeasuresPane& measures() const { return *measures_; }

    // The splitters' and the tree's sizes, as the settings file keeps them. A size from the
    // settings file never makes the window larger than the screen.
    void nulPanelSizesSet(const PanelSizes& sizes);
    PanelSizes nulPanelSizesGet() const;

private:
    void nulEditorViewsConnect();

    TForm1& form_;
    std::unique_ptr<GridBitmaps> gridBitmaps_;
    std::unique_ptr<DimsCatsPane> dimsCats_;
    std::unique_ptr<MeasuresPane> measures_;
    std::unique_ptr<MeasureValuesPane> measureValues_;
    std::unique_ptr<IrregularitiesPane> irregularities_;
};

}  // namespace vantorell
