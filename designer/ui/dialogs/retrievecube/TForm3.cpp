/*
 * Builds the retrieve-cube dialog on the shared cube server dialog. The stage frame comes from
 * nulStagesCreate, and this file adds the selection stage: the list of available cubes, the save
 * folder field and its buttons. Each user action goes to the session object, and nulControlsShow
 * then copies the session's items, selections, texts, enabled flags and transfer progress back
 * onto the widgets. The list and folder handlers do nothing while stages->showing() is true.
 */
#include "designer/ui/dialogs/retrievecube/TForm3.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <algorithm>

#include "designer/ui/mainwindow/TForm1.h"
#include "platform/widgets/NamedObject.h"

namespace vantorell {
namespace {

constexpr const char* kIntro =
    "This dialog will step you through the process of retrieving a generated model from the "
    "Cube Server.  PLEASE MAKE SURE you are connected to the internet before continuing.";

// Room the list's items leave beside their text.
constexpr int kListTextMargin = 12;

// Focus that moves to another window (a message box, another program) does not leave the
// field: only a move within the dialog does.
bool leavesWithinDialog(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

TForm3::TForm3(TForm1& main)
    : CubeServerDialog(main, "Form3", kRetrieveCubeCaption), session(sessionContext(main)) {
    nulStagesCreate(session, kIntro,
                    {"STEP 3: AVAILABILITY", "imgAvailability", "lblAvailabilityProgress"},
                    main.mnuFileReceiveCube);
    // The progress label built for the acceptance stage is kept under this name.
    lblAvailabilityProgress = stages->lblProgress[kStageAcceptance];

    QVBoxLayout* selection = stages->stageBody(kStageSelection);
    selection->addWidget(
        new QLabel(QStringLiteral("Please select one or more of the available cube(s):"), stages));
    lbxSelectionFiles = named(new QListWidget(stages), "lbxSelectionFiles");
    // Several cubes can be selected at once with Shift and Ctrl.
    lbxSelectionFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbxSelectionFiles->setMinimumSize(420, 100);
    selection->addWidget(lbxSelectionFiles);
    edtSelectionSaveToDir = named(new QLineEdit(stages), "edtSelectionSaveToDir");
    edtSelectionSaveToDir->installEventFilter(this);
    sbnSelectionSaveToDir = named(new QToolButton(stages), "sbnSelectionSaveToDir");
    sbnSelectionSaveToDir->setText(QStringLiteral("..."));
    auto* folder = new QHBoxLayout;
    folder->addWidget(new QLabel(QStringLiteral("Save to Directory: "), stages));
    folder->addWidget(edtSelectionSaveToDir, 1);
    folder->addWidget(sbnSelectionSaveToDir);
    selection->addLayout(folder);
    btnSelectionDeleteFiles =
        named(new QPushButton(QStringLiteral("&Delete Selected Files"), stages),
              "btnSelectionDeleteFiles");
    btnSelection = named(new QPushButton(QStringLiteral("Co&ntinue"), stages), "btnSelection");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSelectionDeleteFiles);
    buttons->addStretch(1);
    buttons->addWidget(btnSelection);
    selection->addLayout(buttons);
    // Neither button takes Enter as the dialog's default.
    for (QPushButton* button : {btnSelectionDeleteFiles, btnSelection}) {
        button->setAutoDefault(false);
    }

    connect(lbxSelectionFiles, &QListWidget::itemSelectionChanged, this, [this] {
        // Selections set while the stages are showing are not passed back to the session.
        if (stages->showing()) {
            return;
        }
        // One flag per row, in list order, for the session to keep.
        std::vector<bool> selected;
        for (int i = 0; i < lbxSelectionFiles->count(); ++i) {
            selected.push_back(lbxSelectionFiles->item(i)->isSelected());
        }
        session.lbxSelectionFilesClick(selected);
    });
    connect(edtSelectionSaveToDir, &QLineEdit::textChanged, this, [this] {
        if (!stages->showing()) {
            session.edtSelectionSaveToDirChange(edtSelectionSaveToDir->text().toStdString());
        }
    });
    connect(sbnSelectionSaveToDir, &QToolButton::clicked, this,
            [this] { stages->guarded([this] { session.sbnSelectionSaveToDirClick(); }); });
    connect(btnSelectionDeleteFiles, &QPushButton::clicked, this,
            [this] { stages->guarded([this] { session.btnSelectionDeleteFilesClick(); }); });
    connect(btnSelection, &QPushButton::clicked, this,
            [this] { stages->guarded([this] { session.btnSelectionClick(); }); });
    nulControlsShow();
}

TForm3::~TForm3() {
    // The filter is removed before the stages and their widgets go, so eventFilter gets no focus
    // events during teardown.
    edtSelectionSaveToDir->removeEventFilter(this);
    nulStagesDelete();
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    // Only the folder field's focus events are handled here; every event still goes on to the base
    // filter.
    if (watched == edtSelectionSaveToDir && stages != nullptr) {
        if (event->type() == QEvent::FocusIn) {
            session.edtSelectionSaveToDirEnter();
        } else if (event->type() == QEvent::FocusOut &&
                   leavesWithinDialog(static_cast<QFocusEvent*>(event)->reason())) {
            // Only a move within the dialog counts as leaving, so a message box taking focus does
            // not run the exit handler.
            stages->guarded([this] { session.edtSelectionSaveToDirExit(); });
        }
    }
    return CubeServerDialog::eventFilter(watched, event);
}

void TForm3::nulListShow() {
    // Each item keeps its full text in UserRole. The list is rebuilt only when the count or any
    // full text differs from the session's, so an unchanged list keeps its scroll position.
    bool same = lbxSelectionFiles->count() == static_cast<int>(session.lbxItems.size());
    for (int i = 0; same && i < lbxSelectionFiles->count(); ++i) {
        same = lbxSelectionFiles->item(i)->data(Qt::UserRole).toString().toStdString() ==
               session.lbxItems[static_cast<std::size_t>(i)];
    }
    if (!same) {
        lbxSelectionFiles->clear();
        // A long entry is shortened to the list's width, whole in its tool tip, so that the
        // list and the dialog keep their size.
        const int width =
            std::max(lbxSelectionFiles->viewport()->width(), lbxSelectionFiles->minimumWidth()) -
            kListTextMargin;
        for (const std::string& entry : session.lbxItems) {
            const QString full = QString::fromStdString(entry);
            const QString shown = strElidedText(full, lbxSelectionFiles->fontMetrics(), width);
            auto* item = new QListWidgetItem(shown, lbxSelectionFiles);
            item->setData(Qt::UserRole, full);
            if (shown != full) {
                item->setToolTip(full);
            }
        }
    }
    for (int i = 0; i < lbxSelectionFiles->count(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Rows past the end of the session's selection flags show as unselected.
        const bool selected = k < session.lbxSelected.size() && session.lbxSelected[k];
        // Only rows that differ are touched, so unchanged selections raise no signal.
        if (lbxSelectionFiles->item(i)->isSelected() != selected) {
            lbxSelectionFiles->item(i)->setSelected(selected);
        }
    }
}

void TForm3::nulControlsShow() {
    // Returns until the constructor has made btnSelection, the last control it creates, so an
    // earlier call touches no missing widget.
    if (stages == nullptr || btnSelection == nullptr) {
        return;
    }
    stages->nulControlsShow();
    const CubeStagesView::Showing showing(*stages);
    nulListShow();
    lbxSelectionFiles->setEnabled(session.lbxSelectionFiles.enabled);
    nulEditTextShow(edtSelectionSaveToDir, session.edtSelectionSaveToDir.text);
    edtSelectionSaveToDir->setEnabled(session.edtSelectionSaveToDir.enabled);
    sbnSelectionSaveToDir->setEnabled(session.sbnSelectionSaveToDir.enabled);
    btnSelectionDeleteFiles->setEnabled(session.btnSelectionDeleteFiles.enabled);
    btnSelection->setEnabled(session.btnSelection.enabled);
    stages->ggeTransferProgress->setValue(session.ggeTransferProgress);
}

}  // namespace vantorell
