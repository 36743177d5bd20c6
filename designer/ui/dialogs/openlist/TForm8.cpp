/*
 * Keeps the list conversion dialog's widgets in step with a ListDialogChoice: each handler changes
 * the state first, and nulControlsShow then copies the whole state back onto the controls. Text
 * typed in the name field goes to the state as it changes, so Ok sees it even when the field was
 * never left. Cancel closes without setting flgOkPressed, which FormShow has reset, so the steps
 * object reads no choice.
 */
#include "designer/ui/dialogs/openlist/TForm8.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "designer/ui/views/DialogButtons.h"
#include "designer/ui/views/DialogPlacement.h"

namespace vantorell {

TForm8::TForm8(QWidget* parent)
    : ModelessDialog(parent), steps_(state, [this] { nulShowAndWait(); }) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Open Dimension/Category List (Continued)"));
    nulControlsCreate();
    // Makes the fresh controls match the state's initial values: the specified-name button checked
    // and the default name.
    nulControlsShow();
}

void TForm8::nulControlsCreate() {
    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    Label1 =
        named(new QLabel(QStringLiteral("Dimension(s) will be created using:"), this), "Label1");
    rbnUseSpecifiedDimension =
        named(new QRadioButton(
                  QStringLiteral("Specified name, to create a single parent dimension:"), this),
              "rbnUseSpecifiedDimension");
    lblDimensionName =
        named(new QLabel(QStringLiteral("Dimension Name:"), this), "lblDimensionName");
    edtDimensionName = named(new QLineEdit(this), "edtDimensionName");
    lblDimensionName->setBuddy(edtDimensionName);
    rbnUseDimensionsFromFile =
        named(new QRadioButton(QStringLiteral("Top level record(s) from the file, to create one "
                                              "or more parent dimensions"),
                               this),
              "rbnUseDimensionsFromFile");
    const DialogButtons buttons = dialogButtonsCreate(*this, true);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    // Enter in the name field presses Ok.
    btnOk->setDefault(true);

    auto* name = new QHBoxLayout;
    // Indents the name row under the radio button it belongs to.
    name->addSpacing(24);
    name->addWidget(lblDimensionName);
    name->addWidget(edtDimensionName, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(rbnUseSpecifiedDimension);
    layout->addLayout(name);
    layout->addWidget(rbnUseDimensionsFromFile);
    layout->addSpacing(8);
    layout->addLayout(buttons.row);
    // A fixed dialog frame.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(rbnUseSpecifiedDimension, &QRadioButton::clicked, this,
            &TForm8::rbnUseSpecifiedDimensionClick);
    connect(rbnUseDimensionsFromFile, &QRadioButton::clicked, this,
            &TForm8::rbnUseDimensionsFromFileClick);
    connect(edtDimensionName, &QLineEdit::textChanged, this,
            [this](const QString& text) { state.edtDimensionName = text.toStdString(); });
    connect(edtDimensionName, &QLineEdit::editingFinished, this, &TForm8::edtDimensionNameExit);
    connect(btnOk, &QPushButton::clicked, this, &TForm8::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TForm8::btnCancelClick);
}

void TForm8::nulControlsShow() {
    rbnUseSpecifiedDimension->setChecked(state.rbnUseSpecifiedDimension);
    rbnUseDimensionsFromFile->setChecked(!state.rbnUseSpecifiedDimension);
    lblDimensionName->setEnabled(state.flgDimensionNameEnabled());
    edtDimensionName->setEnabled(state.flgDimensionNameEnabled());
    const QString name = QString::fromStdString(state.edtDimensionName);
    // Skipping an unchanged text keeps the cursor and selection where the user left them.
    if (edtDimensionName->text() != name) {
        edtDimensionName->setText(name);
    }
}

void TForm8::FormShow() {
    state.FormShow();
    nulControlsShow();
    // The size is recomputed from the layout before centring.
    adjustSize();
    centreOnScreen(*this);
}

void TForm8::btnOkClick() {
    const bool accepted = state.btnOkClick();
    // Shows a blank name already replaced by the default, whether or not Ok was accepted.
    nulControlsShow();
    if (!accepted) {
        // Rejected: the name is selected in its field so the next typing replaces it.
        edtDimensionName->setFocus();
        edtDimensionName->selectAll();
        return;
    }
    close();
}

void TForm8::btnCancelClick() {
    // The state's flag stays false, so the steps object gets no choice.
    close();
}

void TForm8::rbnUseSpecifiedDimensionClick() {
    state.rbnUseSpecifiedDimensionClick();
    nulControlsShow();
}

void TForm8::rbnUseDimensionsFromFileClick() {
    state.rbnUseDimensionsFromFileClick();
    nulControlsShow();
}

void TForm8::edtDimensionNameExit() {
    state.edtDimensionNameExit();
    nulControlsShow();
}

}  // namespace vantorell
