/*
 * Keeps the installed message service in one InstalledService slot and falls back to a
 * function-local StandardErrorMessages created on first use. showMessage packs its arguments into
 * a MessageRequest for whichever service get returns.
 */
#include "platform/MessageService.h"

#include <cstdio>

namespace vantorell {
namespace {

InstalledService<MessageService> installed;

// Without a desktop the message goes to standard error and the answer is the one that
// changes nothing: Cancel, else No, else OK.
class StandardErrorMessages : public MessageService {
public:
    MessageAnswer show(const MessageRequest& request) override {
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        // Cancel is checked before No, so a box offering Yes, No and Cancel answers Cancel, and
        // one offering Yes and No answers No.
        if ((request.buttons & kButtonCancel) != 0) {
            return MessageAnswer::Cancel;
        }
        return (request.buttons & kButtonNo) != 0 ? MessageAnswer::No : MessageAnswer::Ok;
    }
};

MessageService& fallback() {
    static StandardErrorMessages service;
    return service;
}

}  // namespace

MessageService& messageService() {
    return installed.get(fallback());
}

MessageService* setMessageService(MessageService* service) {
    return installed.install(service);
}

void setBuiltInMessageService(MessageService* service) {
    installed.setBuiltIn(service);
}

MessageAnswer showMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                          unsigned buttons) {
    return messageService().show(MessageRequest{caption, text, icon, buttons});
}

// Question maps to "Confirm". None, and any value outside the enumerators, falls through to an
// empty caption.
std::string dialogCaption(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return "Information";
        case MessageIcon::Warning:
            return "Warning";
        case MessageIcon::Error:
            return "Error";
        case MessageIcon::Question:
            return "Confirm";
        case MessageIcon::None:
            break;
    }
    return "";
}

}  // namespace vantorell
