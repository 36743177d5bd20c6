#pragma once
// The reply codes that count as success for the command in flight.

#include <initializer_list>

namespace vantorell::transport {

class FtpAcceptedCodes {
public:
    // At most kMax codes are kept; none means any code below 500.
    void Set(std::initializer_list<int> Codes);
    bool Accepts(int Code) const;

private:
    static constexpr int kMax = 15;
    int FCodes[kMax + 1] = {0};
};

}  // namespace vantorell::transport
