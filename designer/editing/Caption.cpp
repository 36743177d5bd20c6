/*
 * Gives a caption naming a new file, keeping as title the text cut before the character ahead of
 * the first "-".
 */
#include "designer/editing/Caption.h"

namespace vantorell {

std::string strCaptionWithFile(const std::string& caption, const std::string& fileName) {
    std::string title = caption;
    const std::size_t dash = title.find('-');
    if (dash != std::string::npos && dash > 0) {
        title.erase(dash - 1);
    }
    return title + " - " + fileName;
}

}  // namespace vantorell
