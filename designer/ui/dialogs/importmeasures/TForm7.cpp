/*
 * Builds the Import dialog around an ImportDialogState: the widgets show and edit the state's two
 * grids and its overlay list, and grid events and the Ok button are passed on to the state's
 * handlers. Showing the dialog runs the state's reading of the other model with the dialog
 * disabled. If reading fails, the dialog closes; otherwise it widens to fit the grids' columns. Ok
 * closes only when the state accepts the choices, and steps_ is what the File Import command uses
 * to show the dialog and wait for it.
 */
#include "designer/ui/dialogs/importmeasures/TForm7.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "designer/editing/importmeasures/ImportDimsCatsCells.h"
#include "designer/editing/importmeasures/ImportDrawing.h"
#include "designer/ui/views/DialogButtons.h"
#include "designer/ui/views/DialogPlacement.h"
#include "designer/ui/views/EditorBitmaps.h"
#include "designer/ui/views/GridBitmaps.h"
#include "designer/ui/views/GridView.h"
#include "designer/ui/views/OverlayComboBox.h"

namespace vantorell {
namespace {

constexpr int kDesignedWidth = 640;
constexpr int kDesignedHeight = 560;

}  // namespace

TForm7::TForm7(EditorState& editors, QWidget* parent)
    : ModelessDialog(parent), state(editors), steps_(state, [this] { nulShowAndWait(); }) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Import"));
    nulControlsCreate();
    nulGridsConnect();
}

TForm7::~TForm7() {
    // The views go before the state they show, which is a member.
    delete cbxImportMeasures;
    delete sgdDimsCatsImport;
    delete sgdMeasuresImport;
}

void TForm7::nulControlsCreate() {
    // Returns the pointer with its own type, so each new widget can be named and assigned in one
    // expression.
    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    auto text = [this, &named](const char* caption, const char* name) {
        QLabel* label = named(new QLabel(QString::fromUtf8(caption), this), name);
        label->setWordWrap(true);
        return label;
    };
    Label1 = text(
        "Import Dimensions (and their Categories) that are \"included\", will be added "
        "to the list of Dimensions in the existing model. If a \"Category Limit\" is "
        "specified, only the specified number of lowest level Categories in the Import "
        "Dimension will be imported.",
        "Label1");
    Label2 = text(
        "Imported Measures may be assigned to one or more of the Measures in the "
        "existing model.  When assigned, the imported Measure's information (including "
        "Measure Values and Irregularities) will be copied to the Target Measure.",
        "Label2");
    Label3 = text(
        "The Target Measure's Name, Code, Source Measure and Weighting Dimension will "
        "not be altered by the imported Measure.  If a Target Measure isn't assigned "
        "to an Import Measure, default values will be used for the Measure Values and "
        "Irregularities.",
        "Label3");
    sgdDimsCatsImport = named(new GridView(state.sgdDimsCatsImport, this), "sgdDimsCatsImport");
    sgdMeasuresImport = named(new GridView(state.sgdMeasuresImport, this), "sgdMeasuresImport");
    // The list lies beside the grids, over the cell it edits.
    cbxImportMeasures =
        named(new OverlayComboBox(state.cbxImportMeasures, this), "cbxImportMeasures");
    const DialogButtons buttons = dialogButtonsCreate(*this, true);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    // Enter belongs to the grids: it toggles, checks and opens cells, never the dialog.
    for (QPushButton* b : {btnOk, btnCancel}) {
        b->setAutoDefault(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    // The two grids share, one part each, whatever height the labels leave.
    layout->addWidget(sgdDimsCatsImport, 1);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addWidget(sgdMeasuresImport, 1);
    layout->addLayout(buttons.row);
    resize(kDesignedWidth, kDesignedHeight);

    connect(btnOk, &QPushButton::clicked, this, &TForm7::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TForm7::btnCancelClick);
}

void TForm7::nulGridsConnect() {
    // One bitmap set serves both grids; owned here, it lives until after the grids are deleted in
    // the destructor.
    bitmaps_ = std::make_unique<GridBitmaps>();
    nulEditorBitmapsAdd(*bitmaps_);
    sgdDimsCatsImport->setBitmaps(bitmaps_.get());
    sgdMeasuresImport->setBitmaps(bitmaps_.get());
    // Keys, double clicks and leaving are handled for the dimensions grid only; the measures grid
    // is only drawn here. The key comes by reference, so the handler can change it.
    sgdDimsCatsImport->onKeyPress = [this](char32_t& key) {
        sgdDimsCatsImportKeyPress(state, key);
    };
    sgdDimsCatsImport->onDblClick = [this] { sgdDimsCatsImportDblClick(state); };
    sgdDimsCatsImport->onExit = [this] { sgdDimsCatsImportExit(state); };
    sgdDimsCatsImport->onDrawCell = [this](int col, int row, const Rect& rect, GridDrawState s,
                                           GridCanvas& canvas) {
        sgdDimsCatsImportDrawCell(state, col, row, rect, s, canvas);
    };
    sgdMeasuresImport->onDrawCell = [this](int col, int row, const Rect& rect, GridDrawState s,
                                           GridCanvas& canvas) {
        sgdMeasuresImportDrawCell(state, col, row, rect, s, canvas);
    };
}

void TForm7::nulWidthFitGrids() {
    // Every column in view, "Category Limit" included, without scrolling sideways.
    const QMargins margins = layout()->contentsMargins();
    int wanted = kDesignedWidth;
    for (const GridView* grid : {sgdDimsCatsImport, sgdMeasuresImport}) {
        // For each grid: the header length plus both frame edges, the vertical scroll bar's width
        // and the layout margins. For instance 700 + 2×1 + 17 + 9 + 9 = 737, more than 640, so 737
        // is wanted.
        wanted = std::max(wanted, grid->horizontalHeader()->length() + 2 * grid->frameWidth() +
                                      grid->verticalScrollBar()->sizeHint().width() +
                                      margins.left() + margins.right());
    }
    if (const QScreen* shown = screen()) {
        // The window frame's own width is taken from the screen's room: with 1280 available and a
        // 16-pixel frame, the width is capped at 1264.
        const int frame = frameGeometry().width() - width();
        wanted = std::min(wanted, shown->availableGeometry().width() - frame);
    }
    resize(wanted, height());
}

void TForm7::FormShow() {
    // Placed before reading runs.
    centreOnScreen(*this);
    // Reading lets events run; no choice can be made before the grids hold the model.
    setEnabled(false);
    const bool read = state.FormShow();
    setEnabled(true);
    if (!read) {
        // The file could not be read; the dialog goes once its showing is over.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // The width may have grown, so the dialog is centred again.
    nulWidthFitGrids();
    centreOnScreen(*this);
    sgdDimsCatsImport->setFocus(Qt::OtherFocusReason);
    emit formShown();
}

void TForm7::btnOkClick() {
    // When the state refuses, the dialog stays open with the choices as they are.
    if (state.btnOkClick()) {
        close();
    }
}

void TForm7::btnCancelClick() {
    close();
}

}  // namespace vantorell
