#include "designer/ui/mainwindow/ReopenMenu.h"

#include <QAction>
#include <QMenu>

namespace vantorell {

ReopenMenu::ReopenMenu(QMenu& menu, std::function<void(const std::string& path)> reopen)
    : menu_(menu), reopen_(std::move(reopen)) {}

void ReopenMenu::nulMainMenuReopenListLoad(const IniFile& settings, const std::string& section) {
    menu_.clear();
    reopenList_.clear();
    for (const std::string& path : ReopenList::read(settings, section)) {
        nulMainMenuReopenListAddItem(path);
    }
    nulReopenMenuEnable();
}

void ReopenMenu::nulReopenMenuEnable() {
    // An empty submenu would drop down as a bare frame; until the list has a file there is
    // nothing to open.
    menu_.menuAction()->setEnabled(!reopenList_.paths().empty());
}

void ReopenMenu::nulMainMenuReopenListAddItem(const std::string& path) {
    if (!reopenList_.add(path)) {
        return;
    }
    // The caption shows the path ("&&" is a literal "&"); the item's data keeps its bytes.
    QString caption = QString::fromStdString(path);
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    auto* item = new QAction(caption, &menu_);
    item->setObjectName(QStringLiteral("mnuFileReopenList%1").arg(reopenList_.paths().size()));
    item->setData(QByteArray::fromStdString(path));
    connect(item, &QAction::triggered, this,
            [this, item] { reopen_(item->data().toByteArray().toStdString()); });
    menu_.addAction(item);
    nulReopenMenuEnable();
}

void ReopenMenu::nulMainMenuReopenListSave(IniFile& settings, const std::string& section) {
    reopenList_.save(settings, section);
}

}  // namespace vantorell
