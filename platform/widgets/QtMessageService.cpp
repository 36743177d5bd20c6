/*
 * Shows a message request as a modal Qt message box. The text's line breaks are normalised to
 * "\n", the icon and the requested buttons are mapped to Qt's, and the button pressed maps back to
 * an answer. Any result other than Yes, No or Ok reads as Cancel.
 */
#include "platform/widgets/QtMessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "platform/eventloop/TerminationRequest.h"

namespace vantorell {
namespace {

// None, and any value not listed here, gives a box with no icon.
QMessageBox::Icon toQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

MessageAnswer QtMessageService::show(const MessageRequest& request) {
    // The program is ending: a box would wait for an answer nobody gives. A box that is open
    // when the request comes ends as cancelled too.
    if (terminationRequested()) {
        return MessageAnswer::Cancel;
    }
    QString text =
        QString::fromUtf8(request.text.data(), static_cast<qsizetype>(request.text.size()));
    // Windows breaks go first, so "a\r\nb" becomes "a\nb" and not "a\n\nb"; a lone '\r' left over
    // also becomes '\n'.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
    QMessageBox box(toQtIcon(request.icon), QString::fromStdString(request.caption), text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    // One button is added for each bit set, in the order Yes, No, Ok, Cancel.
    if (request.buttons & kButtonYes)
        box.addButton(QMessageBox::Yes);
    if (request.buttons & kButtonNo)
        box.addButton(QMessageBox::No);
    if (request.buttons & kButtonOk)
        box.addButton(QMessageBox::Ok);
    if (request.buttons & kButtonCancel)
        box.addButton(QMessageBox::Cancel);
    // A request with no bits still gets Ok, so the box can be answered.
    if (request.buttons == 0)
        box.addButton(QMessageBox::Ok);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Ok:
            return MessageAnswer::Ok;
        // Cancel and every other result, such as a box closed without a button, read as Cancel.
        default:
            return MessageAnswer::Cancel;
    }
}

}  // namespace vantorell
