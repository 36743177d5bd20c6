/*
 * Resolves the help service in use through an InstalledService slot; when neither an installed nor
 * a built-in service is present, a static fallback declines every file and has nothing to close.
 */
#include "platform/HelpService.h"

namespace vantorell {
namespace {

InstalledService<HelpService> installed;

// Without a desktop no help page can be shown.
class NoHelpPages : public HelpService {
public:
    bool showFile(const std::string&) override { return false; }
    void closeAll() override {}
};

HelpService& fallback() {
    static NoHelpPages service;
    return service;
}

}  // namespace

HelpService& helpService() {
    return installed.get(fallback());
}

HelpService* setHelpService(HelpService* service) {
    return installed.install(service);
}

void setBuiltInHelpService(HelpService* service) {
    installed.setBuiltIn(service);
}

}  // namespace vantorell
