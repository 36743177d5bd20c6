#pragma once
// The grid routines of the designer's editors, all in one include.

#include "designer/editing/grid/ComboBox.h"
#include "designer/editing/grid/GridCanvas.h"
#include "designer/editing/grid/GridComboBox.h"
#include "designer/editing/grid/GridDrawing.h"
#include "designer/editing/grid/GridLookups.h"
#include "designer/editing/grid/GridNumericEdit.h"
#include "designer/editing/grid/GridRows.h"
#include "designer/editing/grid/GridSizing.h"
#include "designer/editing/grid/StringGrid.h"
