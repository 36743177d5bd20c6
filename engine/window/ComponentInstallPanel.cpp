/*
 * A Qt frame that lists install actions as rows, each with its text lines above a right-aligned
 * button. Each button's slot forwards the program folder to the engine function of the same name.
 * The two Install and Exit slots then close the panel's window.
 */
#include "engine/window/ComponentInstallPanel.h"

#include <QLabel>
#include <QVBoxLayout>

#include "engine/update/ComponentInstall.h"
#include "platform/ProgramNames.h"
#include "platform/widgets/NamedObject.h"

namespace vantorell::engine {

ComponentInstallPanel::ComponentInstallPanel(const std::string& programFolder, QWidget* parent)
    : QFrame(parent), programFolder_(programFolder) {
    setObjectName(QStringLiteral("ProgInstPanel"));
    // The same font as the download panel, for the same narrow window.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    // The layout is installed on the frame here; addRow and addStretch reach it later through
    // layout().
    new QVBoxLayout(this);

    PrevCopyButton = named(new QPushButton(QStringLiteral("Install")), "PrevCopyButton");
    GenCopyButton = named(new QPushButton(QStringLiteral("Install")), "GenCopyButton");
    InstallerCopyButton =
        named(new QPushButton(QStringLiteral("Install and Exit")), "InstallerCopyButton");
    RunSetupButton = named(new QPushButton(QStringLiteral("Install and Exit")), "RunSetupButton");
    addRow({QStringLiteral("Install Vantorell (model designer)")}, PrevCopyButton, true);
    addRow({QStringLiteral("Install Vantorell Database Generator")}, GenCopyButton, true);
    addRow({QStringLiteral("Install a new version of this installation program"),
            // The updater's own program file, under its name here.
            QString::fromStdString("Please rename eistage.exe to " +
                                   linuxProgramName("update.exe") + " in your Vantorell"),
            QStringLiteral("directory manually at this time.")},
           InstallerCopyButton, false);
    // The complete-distribution row is built but hidden, so its button exists yet cannot be
    // clicked in the panel.
    addRow({QStringLiteral("Install a complete Vantorell distribution")}, RunSetupButton, false)
        ->hide();
    // The stretch after the rows keeps them at the top when the window is taller than they need.
    static_cast<QVBoxLayout*>(layout())->addStretch();
    // The installer button starts disabled even though its row is shown.
    InstallerCopyButton->setEnabled(false);

    connect(PrevCopyButton, &QPushButton::clicked, this, &ComponentInstallPanel::CopyGUI);
    connect(GenCopyButton, &QPushButton::clicked, this, &ComponentInstallPanel::SQLCopy);
    connect(InstallerCopyButton, &QPushButton::clicked, this,
            &ComponentInstallPanel::InstallerCopyButtonClick);
    connect(RunSetupButton, &QPushButton::clicked, this, &ComponentInstallPanel::RunSetup);
}

// Rows and the optional bevel line belong to the panel and are added to its layout in call order,
// so the constructor's calls decide the order on screen. The row is returned so that a caller can
// hide it.
QWidget* ComponentInstallPanel::addRow(const QStringList& lines, QPushButton* button, bool bevel) {
    // The button goes below its texts: beside them, the rows would not fit the window.
    auto* row = new QWidget(this);
    auto* rowLayout = new QVBoxLayout(row);
    for (const QString& line : lines) {
        rowLayout->addWidget(new QLabel(line, row));
    }
    rowLayout->addWidget(button, 0, Qt::AlignRight);
    layout()->addWidget(row);
    if (bevel) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Raised);
        layout()->addWidget(line);
    }
    return row;
}

void ComponentInstallPanel::CopyGUI() {
    engine::CopyGUI(programFolder_);
}

void ComponentInstallPanel::SQLCopy() {
    engine::SQLCopy(programFolder_);
}

void ComponentInstallPanel::InstallerCopyButtonClick() {
    engine::InstallerCopyButtonClick(programFolder_);
    // The window is closed after the engine call in any case, since that call returns nothing to
    // check.
    window()->close();
}

void ComponentInstallPanel::RunSetup() {
    engine::RunSetup(programFolder_);
    window()->close();
}

}  // namespace vantorell::engine
