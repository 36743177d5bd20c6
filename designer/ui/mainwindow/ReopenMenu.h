#pragma once
// The File menu's reopen list: one item of the Reopen submenu per model file, each reopening
// its file; the settings file keeps the list between runs.

#include <QObject>
#include <functional>
#include <string>

#include "designer/settings/ReopenList.h"
#include "platform/IniFile.h"

class QMenu;

namespace vantorell {

class ReopenMenu : public QObject {
public:
    // An item clicked runs `reopen` with its file.
    ReopenMenu(QMenu& menu, std::function<void(const std::string& path)> reopen);

    void nulMainMenuReopenListLoad(const IniFile& settings, const std::string& section);
    void nulMainMenuReopenListAddItem(const std::string& path);
    void nulMainMenuReopenListSave(IniFile& settings, const std::string& section);

private:
    // The Reopen submenu opens only while it lists a file.
    void nulReopenMenuEnable();

    QMenu& menu_;
    std::function<void(const std::string& path)> reopen_;
    ReopenList reopenList_;
};

}  // namespace vantorell
