/*
 * Shows debug output in an OK/Cancel information box, but only when the message's bit is set in
 * the mask.
 */
#include "designer/model/DebugMessage.h"

#include "platform/MessageService.h"

namespace vantorell {

void nulDebugMessage(const std::string& text, int bit, int mask) {
    if ((bit & mask) != 0) {
        showMessage(dialogCaption(MessageIcon::Information), text, MessageIcon::Information,
                    kButtonOk | kButtonCancel);
    }
}

}  // namespace vantorell
