/*
 * Builds the Send Model dialog on the shared cube-server stages: a third step that asks to accept,
 * and the selection step with the file grid and its add, remove and continue buttons. Every click
 * goes through stages->guarded to the matching SendModelSession handler, and the grid's key
 * presses, tips and cell drawing ask the session as well. The session holds the state;
 * nulControlsShow copies its enabled flags and transfer progress onto the widgets, so it must run
 * after any handler that changes them.
 */
#include "designer/ui/dialogs/sendmodel/TForm2.h"

#include <QHBoxLayout>
#include <QStyle>

#include "designer/editing/grid/GridDrawing.h"
#include "designer/ui/mainwindow/TForm1.h"
#include "designer/ui/views/GridModel.h"
#include "designer/ui/views/GridView.h"
#include "platform/FileSystem.h"
#include "platform/NamedObject.h"

namespace vantorell {
namespace {

// Text colour of a refused row, used only on rows that are neither fixed nor selected, so a
// selected row keeps its selection colours.
constexpr Color kRefusedRowColor = Color::rgb(192, 0, 0);

constexpr const char* kIntro =
    "This dialog will step you through the process of sending a model to the Cube Server for "
    "processing.  PLEASE MAKE SURE you are connected to the internet before continuing.";

}  // namespace

TForm2::TForm2(TForm1& main)
    : CubeServerDialog(main, "Form2", kSendModelCaption), session(sessionContext(main)) {
    // Asked each time the session needs the model: when the current file's name part equals the
    // untitled file's, the model was never saved and an empty string comes back, else the full
    // path. `main` is captured by reference, so the main window must outlive this dialog.
    session.fneCurrentModel = [&main] {
        const bool titled =
            extractFileName(main.strCurrentFile) != extractFileName(main.fneGetUntitledFileName());
        return titled ? main.strCurrentFile : std::string();
    };
    // Creates `stages` with this dialog's extra acceptance step; every use of `stages` below
    // depends on this call coming first.
    nulStagesCreate(session, kIntro,
                    {"STEP 3: ACCEPTANCE", "imgAcceptance", "lblAcceptanceProgress"},
                    main.mnuFileSendModel);
    lblAcceptanceProgress = stages->lblProgress[kStageAcceptance];

    QVBoxLayout* acceptance = stages->stageBody(kStageAcceptance);
    btnAcceptanceYes = named(new QPushButton(QStringLiteral("&Yes"), stages), "btnAcceptanceYes");
    btnAcceptanceNo = named(new QPushButton(QStringLiteral("&No"), stages), "btnAcceptanceNo");
    auto* question = new QHBoxLayout;
    question->addWidget(new QLabel(QStringLiteral("Do you want to continue?"), stages));
    question->addStretch(1);
    question->addWidget(btnAcceptanceYes);
    question->addWidget(btnAcceptanceNo);
    acceptance->addLayout(question);

    QVBoxLayout* selection = stages->stageBody(kStageSelection);
    selection->addWidget(
        new QLabel(QStringLiteral("The following file(s) will be sent to the server: "), stages));
    // The view draws the session's own grid, so rows the session adds or removes show without
    // copying.
    sgdSelectionFiles = named(new GridView(session.sgdSelectionFiles, stages), "sgdSelectionFiles");
    sgdSelectionFiles->setMinimumSize(420, 110);
    bbnSelectionFileAdd = named(new QPushButton(stages), "bbnSelectionFileAdd");
    bbnSelectionFileAdd->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    bbnSelectionFileAdd->setToolTip(QStringLiteral("Add"));
    bbnSelectionFileDel = named(new QPushButton(stages), "bbnSelectionFileDel");
    bbnSelectionFileDel->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    bbnSelectionFileDel->setToolTip(QStringLiteral("Remove"));
    btnSelection = named(new QPushButton(QStringLiteral("Co&ntinue"), stages), "btnSelection");
    auto* grid = new QHBoxLayout;
    grid->addWidget(sgdSelectionFiles, 1);
    auto* gridButtons = new QVBoxLayout;
    gridButtons->addWidget(bbnSelectionFileAdd);
    gridButtons->addWidget(bbnSelectionFileDel);
    gridButtons->addStretch(1);
    gridButtons->addWidget(btnSelection);
    grid->addLayout(gridButtons);
    selection->addLayout(grid);
    // Keeps these buttons from becoming the default button that Enter presses while another widget
    // has the focus.
    for (QPushButton* button : {btnAcceptanceYes, btnAcceptanceNo, bbnSelectionFileAdd,
                                bbnSelectionFileDel, btnSelection}) {
        button->setAutoDefault(false);
    }

    // Binds a button to a SendModelSession member by pointer; each click runs that member wrapped
    // in stages->guarded.
    const auto click = [this](QPushButton* button, void (SendModelSession::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { stages->guarded([this, handler] { (session.*handler)(); }); });
    };
    click(btnAcceptanceYes, &SendModelSession::btnAcceptanceYesClick);
    click(btnAcceptanceNo, &SendModelSession::btnAcceptanceNoClick);
    click(bbnSelectionFileAdd, &SendModelSession::bbnSelectionFileAddClick);
    click(bbnSelectionFileDel, &SendModelSession::bbnSelectionFileDelClick);
    click(btnSelection, &SendModelSession::btnSelectionClick);
    // The key is passed by reference, so the session may change it before the grid sees it.
    sgdSelectionFiles->onKeyPress = [this](char32_t& key) {
        session.sgdSelectionFilesKeyPress(key);
    };
    // A model that cannot be sent shows so on its row, with the reason as the row's tip.
    sgdSelectionFiles->gridModel().cellHint = [this](int /*col*/, int row) {
        return session.strRowRefusal(row);
    };
    // Paints the background first, then sets the refused colour before the text is drawn, so only
    // the text takes it; fixed cells keep the default colour.
    sgdSelectionFiles->onDrawCell = [this](int col, int row, const Rect& rect, GridDrawState state,
                                           GridCanvas& canvas) {
        const StringGrid& grid = session.sgdSelectionFiles;
        nulGridCellBackgroundPaint(grid, canvas, rect, state);
        if (!state.fixed && !state.selected && !session.strRowRefusal(row).empty()) {
            canvas.setFontColor(kRefusedRowColor);
        }
        nulGridCellTextDraw(canvas, rect, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, grid.cell(col, row));
    };
    // Gives the widgets the session's starting states.
    nulControlsShow();
}

TForm2::~TForm2() {
    nulStagesDelete();
}

void TForm2::nulControlsShow() {
    // Returns until the widgets exist: btnSelection is the last of them created in the
    // constructor, so once it is set every widget used below is set too.
    if (stages == nullptr || btnSelection == nullptr) {
        return;
    }
    // The shared stages first, then this dialog's own controls.
    stages->nulControlsShow();
    btnAcceptanceYes->setEnabled(session.btnAcceptanceYes.enabled);
    btnAcceptanceNo->setEnabled(session.btnAcceptanceNo.enabled);
    sgdSelectionFiles->setEnabled(session.sgdSelectionFilesEnabled);
    bbnSelectionFileAdd->setEnabled(session.bbnSelectionFileAdd.enabled);
    bbnSelectionFileDel->setEnabled(session.bbnSelectionFileDel.enabled);
    btnSelection->setEnabled(session.btnSelection.enabled);
    stages->ggeTransferProgress->setValue(session.ggeTransferProgress);
}

}  // namespace vantorell
