/*
 * Tool bar commands for the measure values scale and sign. Zooming in and out moves the scale
 * index by one through cbxMeasureValuesScaleChange, which ignores indexes outside the list, so
 * zooming stops at either end.
 */
#include "designer/editing/MeasureValuesCommands.h"

#include "designer/editing/MeasureValuesPanels.h"

namespace vantorell {

void cbxMeasureValuesScaleChange(EditorState& editors, int index) {
    // An out-of-range index keeps the old scale, but the grid is still redrawn.
    if (index >= 0 && index < static_cast<int>(kMeasureValuesScaleTexts.size())) {
        editors.intMeasureValuesScaleIndex = index;
    }
    editors.sgdMeasureValues.refresh();
}

void tbnMeasureValuesScaleZoomInClick(EditorState& editors) {
    cbxMeasureValuesScaleChange(editors, editors.intMeasureValuesScaleIndex + 1);
}

void tbnMeasureValuesScaleZoomOutClick(EditorState& editors) {
    cbxMeasureValuesScaleChange(editors, editors.intMeasureValuesScaleIndex - 1);
}

void tbnMeasureValuesShowClick(EditorState& editors, bool negative) {
    // The grids are saved before the flag flips, so pending shares are stored under the sign they
    // were typed for.
    nulGridsSaveValues(editors);
    editors.flgMeasureValuesShowNegatives = negative;
    nulMeasureValuesAndIrregularitiesSetPanels(editors);
}

}  // namespace vantorell
