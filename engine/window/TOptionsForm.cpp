/*
 * Builds the options window: five empty text fields, each created as a child of the window and
 * stacked top to bottom in array order.
 */
#include "engine/window/TOptionsForm.h"

#include <QVBoxLayout>

namespace vantorell::engine {

TOptionsForm::TOptionsForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OptionsForm"));
    auto* layout = new QVBoxLayout(this);
    for (QLineEdit*& field : fields) {
        field = new QLineEdit(this);
        layout->addWidget(field);
    }
}

}  // namespace vantorell::engine
