/*
 * Replaces literal tokens in the cube server's remote names, without recursion. strReplaceTokens
 * chains three passes of strReplaceString in a fixed order.
 */
#include "designer/cubeserver/ServerTokens.h"

namespace vantorell {

std::string strReplaceString(const std::string& text, const std::string& token,
                             const std::string& replacement) {
    // An empty token would be found at `from` every time, so `from` would never advance and the
    // loop would not end.
    if (token.empty()) {
        return text;
    }
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, from)) {
        result.append(text, from, at - from);
        result += replacement;
        from = at + token.size();
    }
    result.append(text, from, std::string::npos);
    return result;
}

std::string strReplaceTokens(const std::string& text, const std::string& userId,
                             const std::string& fileName, const std::string& password) {
    // The order matters: a user id that contains "${password}" is replaced by the password in the
    // next pass. Likewise, any earlier value that contains "${filename}" is replaced in the last
    // pass.
    std::string result = strReplaceString(text, "${userid}", userId);
    result = strReplaceString(result, "${password}", password);
    return strReplaceString(result, "${filename}", fileName);
}

}  // namespace vantorell
