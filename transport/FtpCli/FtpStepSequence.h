#pragma once
// The steps a high-level request has still to run, taken in the one order steps run.

#include "transport/FtpCli/FtpTypes.h"

namespace vantorell::transport {

class FtpStepSequence {
public:
    void Start(TFtpFctSet Steps) { FSteps = Steps; }
    void Clear() { FSteps = TFtpFctSet(); }
    bool Contains(TFtpFct Step) const { return FSteps.Contains(Step); }
    // After a failing step a sequence that was to quit still quits, unless Step was the quit.
    void StepFailed(TFtpFct Step);
    // The next step, taken off the sequence; ftpFctNone when none is left.
    TFtpFct TakeNext();

private:
    TFtpFctSet FSteps;
};

}  // namespace vantorell::transport
