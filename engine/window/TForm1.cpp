/*
 * Builds the engine's main window with every panel hidden and relies on GetFileName to apply
 * startupLayout; nothing appears until GetFileName is called. The Welcome buttons switch to the
 * install panel, which holds the download and component panels and shows one of them at a time. On
 * close, the download panel's busy flag is checked, so a running check or download keeps the
 * window open.
 */
#include "engine/window/TForm1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/window/StartupLayout.h"
#include "platform/widgets/NamedObject.h"

namespace vantorell::engine {
namespace {

// Size and caption of the window where no mode sets them (generation mode).
constexpr int kDesignWidth = 636;
// Kept as the initial size and caption in generation mode, because startupLayout asks no resize
// there.
constexpr int kDesignHeight = 305;
constexpr const char* kDesignCaption = "Vantorell Engine";

// The install panel's panels fill a window of this size.
constexpr int kInstallWidth = 368;
constexpr int kInstallHeight = 516;

}  // namespace

TForm1::TForm1(const StartupState& startup, QWidget* parent) : QWidget(parent), startup_(startup) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kDesignCaption));
    resize(kDesignWidth, kDesignHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    WelcomePanel = addPanel("WelcomePanel", this);
    auto* welcomeLayout = new QVBoxLayout(WelcomePanel);
    welcomeLayout->addStretch();
    auto* exitRow = new QHBoxLayout;
    UpdateButton =
        named(new QPushButton(QStringLiteral("Find Updates"), WelcomePanel), "UpdateButton");
    InstallButton =
        named(new QPushButton(QStringLiteral("Install Components"), WelcomePanel), "InstallButton");
    exitRow->addWidget(UpdateButton);
    exitRow->addWidget(InstallButton);
    exitRow->addStretch();
    connect(UpdateButton, &QPushButton::clicked, this, &TForm1::RetrieveUpdate);
    connect(InstallButton, &QPushButton::clicked, this, &TForm1::DoCompInstall);
    // Its "Exit" text is provisional: GetFileName replaces it with the layout's caption, which is
    // "Cancel" when install buttons are off.
    WelcomeExitButton = new QPushButton(QStringLiteral("Exit"), WelcomePanel);
    WelcomeExitButton->setObjectName(QStringLiteral("WelcomeExitButton"));
    exitRow->addWidget(WelcomeExitButton);
    welcomeLayout->addLayout(exitRow);
    connect(WelcomeExitButton, &QPushButton::clicked, this, &TForm1::WelcomeExit);

    EncryptPanel = new FileEncryptionPanel(startup_.startTime, this);
    EncryptPanel->hide();
    InstallPanel = addPanel("InstallPanel", this);
    auto* installLayout = new QVBoxLayout(InstallPanel);
    installLayout->setContentsMargins(0, 0, 0, 0);
    // The download and component panels are children of InstallPanel, so showing either one also
    // needs InstallPanel shown, which showInstallPanel does.
    DoUpdatePanel = new DownloadPanel(
        startup_.programFolder, Registry::forProgramFolder(startup_.programFolder), InstallPanel);
    DoUpdatePanel->hide();
    ProgInstPanel = new ComponentInstallPanel(startup_.programFolder, InstallPanel);
    ProgInstPanel->hide();
    EnginePanel = addPanel("EnginePanel", this);

    // EncryptPanel was created hidden, like the frames from addPanel, so adding all four to the
    // layout shows none of them yet.
    for (QFrame* panel :
         std::initializer_list<QFrame*>{WelcomePanel, EncryptPanel, InstallPanel, EnginePanel}) {
        layout->addWidget(panel);
    }
    installLayout->addWidget(DoUpdatePanel);
    installLayout->addWidget(ProgInstPanel);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    VersionInfo1 = PopupMenu1->addAction(QStringLiteral("Version Info"));
    VersionInfo1->setObjectName(QStringLiteral("VersionInfo1"));
    connect(VersionInfo1, &QAction::triggered, this, &TForm1::VersionInfo1Click);
    // Right-clicking anywhere on the window pops the menu at the cursor, after mapping the
    // widget-local point to screen coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
}

QFrame* TForm1::addPanel(const char* name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromUtf8(name));
    panel->hide();
    return panel;
}

// A batch cipher run hides the window and returns before any panel or size is applied. In
// generation mode no panel is shown, and the design size and caption remain.
void TForm1::GetFileName() {
    const StartupLayout layout = startupLayout(startup_);
    WelcomeExitButton->setText(QString::fromStdString(layout.welcomeExitCaption));
    if (!layout.showWindow) {
        hide();
        return;
    }
    if (layout.resize) {
        resize(layout.width, layout.height);
        setWindowTitle(QString::fromStdString(layout.caption));
    }
    switch (layout.panel) {
        case StartupPanel::Welcome:
            WelcomePanel->show();
            break;
        case StartupPanel::Encrypt:
            EncryptPanel->show();
            break;
        case StartupPanel::None:
            break;
    }
    show();
}

// Every panel except the given one is hidden, including the other install sub-panel. InstallPanel
// is not in the list, so it is shown explicitly. For example, passing DoUpdatePanel hides
// ProgInstPanel and WelcomePanel.
void TForm1::showInstallPanel(QFrame* panel, const char* caption) {
    for (QWidget* other : std::initializer_list<QWidget*>{WelcomePanel, EncryptPanel, EnginePanel,
                                                          DoUpdatePanel, ProgInstPanel}) {
        other->setVisible(other == panel);
    }
    InstallPanel->show();
    resize(kInstallWidth, kInstallHeight);
    setWindowTitle(QString::fromUtf8(caption));
}

void TForm1::RetrieveUpdate() {
    showInstallPanel(DoUpdatePanel, "Vantorell Download");
    DoUpdatePanel->RetrieveUpdate();
}

void TForm1::DoCompInstall() {
    showInstallPanel(ProgInstPanel, "Vantorell Component Installation");
    // Without install buttons, only GenCopyButton stays usable; this runs on every visit to the
    // panel.
    if (!startup_.installButtons) {
        for (QPushButton* button :
             {ProgInstPanel->PrevCopyButton, ProgInstPanel->InstallerCopyButton,
              ProgInstPanel->RunSetupButton}) {
            button->setEnabled(false);
        }
    }
}

// While a check or download holds busy_, every close is refused, including those from WelcomeExit
// and the encryption panel.
void TForm1::closeEvent(QCloseEvent* event) {
    if (DoUpdatePanel->busy()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TForm1::WelcomeExit() {
    close();
}

void TForm1::VersionInfo1Click() {
    // A plain message box carries the program's title, as the application object gives it.
    engine::VersionInfo1Click(QCoreApplication::applicationName().toStdString());
}

}  // namespace vantorell::engine
