/*
 * Turns the user's password into the record layer's file key, or an empty key when none applies.
 */
#include "designer/model/FileKey.h"

#include "common/Scrambler.h"

namespace vantorell {

std::string strFileKeyForm(const std::string& password, bool usePassword) {
    if (password.empty() || !usePassword) {
        return "";
    }
    return strEncrypt(password, kFileKeyMaster);
}

}  // namespace vantorell
