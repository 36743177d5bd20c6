#include "designer/app/ApplicationIdentity.h"

#include <QGuiApplication>
#include <QIcon>

namespace vantorell {

void nulApplicationIdentitySet() {
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    // The installed icon's picture, built into the program.
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vantorell.svg")));
}

}  // namespace vantorell
