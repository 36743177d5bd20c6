/*
 * Keeps a request's remaining steps as a set and hands them out in one fixed order, whatever order
 * they were added in. After a failure only a pending quit is kept.
 */
#include "transport/FtpCli/FtpStepSequence.h"

namespace vantorell::transport {

void FtpStepSequence::StepFailed(TFtpFct Step) {
    if (FSteps.Contains(ftpFctQuit) && Step != ftpFctQuit) {
        FSteps = TFtpFctSet{ftpFctQuit};
    } else {
        FSteps = TFtpFctSet();
    }
}

TFtpFct FtpStepSequence::TakeNext() {
    // This array sets the order, not the enumeration: ftpFctPort and ftpFctRest run before
    // ftpFctGet although they are declared after it.
    static constexpr TFtpFct kOrder[] = {
        ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd,       ftpFctCDup,    ftpFctTypeSet,
        ftpFctPort, ftpFctRest, ftpFctGet,  ftpFctPut,       ftpFctAppend,  ftpFctDir,
        ftpFctLs,   ftpFctSyst, ftpFctMkd,  ftpFctRmd,       ftpFctRenFrom, ftpFctRenTo,
        ftpFctSize, ftpFctDele, ftpFctPwd,  ftpFctAbortXfer, ftpFctQuote,   ftpFctQuit};
    for (const TFtpFct step : kOrder) {
        if (FSteps.Contains(step)) {
            FSteps.Exclude(step);
            return step;
        }
    }
    return ftpFctNone;
}

}  // namespace vantorell::transport
