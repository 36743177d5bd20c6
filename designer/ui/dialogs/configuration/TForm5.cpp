/*
 * Builds the Configuration dialog's single File Transfer page and moves values between it and the
 * main window. The main window's Configuration action saves the editors' grid values and shows the
 * dialog. The show handler disables the main window, decides whether the page is offered and loads
 * the controls from main_ through transferSettingsValuesGet; the hide handler enables the main
 * window again. OK stores the controls back through strTransferSettingsStore and closes only when
 * both ports pass. The proxy fields are enabled only while the proxy check box is ticked.
 */
#include "designer/ui/dialogs/configuration/TForm5.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "designer/editing/EditorState.h"
#include "designer/ui/mainwindow/TForm1.h"
#include "designer/ui/views/DialogButtons.h"
#include "designer/ui/views/DialogPlacement.h"
#include "designer/ui/views/LowerCaseTyping.h"
#include "platform/MessageService.h"
#include "platform/widgets/NamedObject.h"

namespace vantorell {
namespace {

// Word wrap lets the long notes break at the dialog's width instead of widening the fixed-size
// dialog.
QLabel* note(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// The constructor connects to main_.mnuFileConfiguration, so that action must already exist in
// main_ when the dialog is built. The slots use main_ through the stored reference.
TForm5::TForm5(TForm1& main) : main_(main) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Configuration"));
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    sttBackgroundMessage =
        named(new QLabel(QStringLiteral("Sorry, no options can be configured at this time."), this),
              "sttBackgroundMessage");
    sttBackgroundMessage->setAlignment(Qt::AlignCenter);
    layout->addWidget(sttBackgroundMessage);
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    tstFileTransfer = nulFileTransferPageCreate();
    PageControl1->addTab(tstFileTransfer, QStringLiteral("&File Transfer"));
    layout->addWidget(PageControl1);

    const DialogButtons buttons = dialogButtonsCreate(*this, false);
    btnOk = buttons.ok;
    btnOk->setDefault(true);
    layout->addLayout(buttons.row);

    // Connecting toggled rather than clicked also catches the setChecked call in FormShow, so the
    // fields follow the stored flag when the dialog opens.
    connect(cbxFileTransferProxyUseProxyInfo, &QCheckBox::toggled, this,
            &TForm5::cbxFileTransferProxyUseProxyInfoClick);
    connect(btnOk, &QPushButton::clicked, this, &TForm5::btnOkClick);
    connect(main_.mnuFileConfiguration, &QAction::triggered, this,
            &TForm5::mnuFileConfigurationClick);
    // Runs after the connections so the fields start in the state that matches the check box.
    FormCreate();
}

QWidget* TForm5::nulFileTransferPageCreate() {
    auto* page = named(new QWidget, "tstFileTransfer");
    auto* pageLayout = new QVBoxLayout(page);

    grpFileTransferProxy =
        named(new QGroupBox(QStringLiteral("Proxy Servers"), page), "grpFileTransferProxy");
    auto* proxy = new QVBoxLayout(grpFileTransferProxy);
    cbxFileTransferProxyUseProxyInfo =
        named(new QCheckBox(QStringLiteral("Use Proxy information provided below")),
              "cbxFileTransferProxyUseProxyInfo");
    proxy->addWidget(cbxFileTransferProxyUseProxyInfo);
    auto* fields = new QFormLayout;
    edtFileTransferProxyHTTPProxyAddress =
        named(new QLineEdit, "edtFileTransferProxyHTTPProxyAddress");
    edtFileTransferProxyHTTPProxyPort = named(new QLineEdit, "edtFileTransferProxyHTTPProxyPort");
    edtFileTransferProxyFTPProxyAddress =
        named(new QLineEdit, "edtFileTransferProxyFTPProxyAddress");
    edtFileTransferProxyFTPProxyPort = named(new QLineEdit, "edtFileTransferProxyFTPProxyPort");
    fields->addRow(QStringLiteral("HTTP Proxy Address:"), edtFileTransferProxyHTTPProxyAddress);
    fields->addRow(QStringLiteral("HTTP Proxy Port:"), edtFileTransferProxyHTTPProxyPort);
    fields->addRow(QStringLiteral("FTP Proxy Address:"), edtFileTransferProxyFTPProxyAddress);
    fields->addRow(QStringLiteral("FTP Proxy Port:"), edtFileTransferProxyFTPProxyPort);
    proxy->addLayout(fields);
    proxy->addWidget(note("These settings are normally unnecessary and are best avoided.",
                          grpFileTransferProxy));
    // Every field starts disabled to match the unticked check box. lowerCaseTyping is attached to
    // the port fields as well as to the address fields.
    for (QLineEdit* edit :
         {edtFileTransferProxyHTTPProxyAddress, edtFileTransferProxyHTTPProxyPort,
          edtFileTransferProxyFTPProxyAddress, edtFileTransferProxyFTPProxyPort}) {
        edit->setEnabled(false);
        lowerCaseTyping(edit);
    }
    pageLayout->addWidget(grpFileTransferProxy);

    grpFileTransferMisc =
        named(new QGroupBox(QStringLiteral("Miscellaneous"), page), "grpFileTransferMisc");
    auto* misc = new QVBoxLayout(grpFileTransferMisc);
    cbxFileTransferMiscUsePassiveTransfer =
        named(new QCheckBox(QStringLiteral("Use Passive transfer mode")),
              "cbxFileTransferMiscUsePassiveTransfer");
    misc->addWidget(cbxFileTransferMiscUsePassiveTransfer);
    misc->addWidget(
        note("If you are using a proxy server or transfers consistently fail this "
             "option should be turned on.  However, when on, this option may have "
             "an negative impact on performance.",
             grpFileTransferMisc));
    pageLayout->addWidget(grpFileTransferMisc);
    return page;
}

void TForm5::FormCreate() {
    cbxFileTransferProxyUseProxyInfoClick();
}

void TForm5::cbxFileTransferProxyUseProxyInfoClick() {
    const bool use = cbxFileTransferProxyUseProxyInfo->isChecked();
    for (QLineEdit* edit :
         {edtFileTransferProxyHTTPProxyAddress, edtFileTransferProxyHTTPProxyPort,
          edtFileTransferProxyFTPProxyAddress, edtFileTransferProxyFTPProxyPort}) {
        edit->setEnabled(use);
    }
}

void TForm5::mnuFileConfigurationClick() {
    // show does nothing for a dialog that is already visible, so using the command again neither
    // runs FormShow nor reloads the controls. raise and activateWindow only bring the dialog to
    // the front.
    nulGridsSaveValues(main_.editors);
    show();
    raise();
    activateWindow();
}

void TForm5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised dialog is
    // restored. Only shows that the program requests reload the controls, so restoring the dialog
    // keeps what the user has typed.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TForm5::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // In the same way, minimising the dialog does not enable the main window again.
    if (!event->spontaneous()) {
        FormHide();
    }
}

void TForm5::FormShow() {
    // The main window stays disabled while the dialog is up, so this modeless dialog behaves as a
    // modal one toward it.
    main_.setEnabled(false);
    // The settings serve the server dialogs, so the page goes with Retrieve Cube.
    const bool offered =
        main_.tbnFileReceiveCube->isVisible() || main_.mnuFileReceiveCube->isVisible();
    PageControl1->setTabVisible(PageControl1->indexOf(tstFileTransfer), offered);
    PageControl1->setVisible(offered);
    sttBackgroundMessage->setVisible(!offered);

    // Every requested show reloads the controls from main_, which drops edits from an earlier
    // visit that was closed without OK.
    const TransferSettingsValues shown = transferSettingsValuesGet(main_);
    cbxFileTransferProxyUseProxyInfo->setChecked(shown.useProxyInfo);
    edtFileTransferProxyHTTPProxyAddress->setText(QString::fromStdString(shown.httpProxyAddress));
    edtFileTransferProxyHTTPProxyPort->setText(QString::fromStdString(shown.httpProxyPort));
    edtFileTransferProxyFTPProxyAddress->setText(QString::fromStdString(shown.ftpProxyAddress));
    edtFileTransferProxyFTPProxyPort->setText(QString::fromStdString(shown.ftpProxyPort));
    cbxFileTransferMiscUsePassiveTransfer->setChecked(shown.usePassiveTransfer);

    centreOnScreen(*this);
}

void TForm5::FormHide() {
    main_.setEnabled(true);
}

TransferSettingsValues TForm5::values() const {
    return {cbxFileTransferProxyUseProxyInfo->isChecked(),
            edtFileTransferProxyHTTPProxyAddress->text().toStdString(),
            edtFileTransferProxyHTTPProxyPort->text().toStdString(),
            edtFileTransferProxyFTPProxyAddress->text().toStdString(),
            edtFileTransferProxyFTPProxyPort->text().toStdString(),
            cbxFileTransferMiscUsePassiveTransfer->isChecked()};
}

void TForm5::btnOkClick() {
    // On a refused port nothing is stored, and the dialog stays open with the user's text so it
    // can be corrected.
    if (const std::optional<std::string> refusal = strTransferSettingsStore(values(), main_)) {
        showMessage(dialogCaption(MessageIcon::Error), *refusal, MessageIcon::Error);
        return;
    }
    // accept hides the dialog, and that hide runs FormHide, which enables the main window again.
    accept();
}

}  // namespace vantorell
