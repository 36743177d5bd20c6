/*
 * Runs one batch cipher from the switches: readControlFile decides whether to run, and only a Run
 * verdict reaches CipherFile. Every verdict and cipher outcome maps to a BatchStatus with the
 * matching message.
 */
#include "engine/cipher/RunControlFile.h"

#include "engine/cipher/ControlFile.h"

namespace vantorell::engine {

BatchResult RunControlFile(const CipherSwitches& switches) {
    const ControlFileDecision decision = readControlFile(switches);
    switch (decision.verdict) {
        case ControlVerdict::NotRun:
            return {BatchStatus::NotRun, decision.message};
        case ControlVerdict::Refused:
            return {BatchStatus::Refused, decision.message};
        case ControlVerdict::Run:
            break;
    }
    const CipherResult result = CipherFile(decision.request);
    // Tested before ok(), so a damaged output keeps its own status.
    if (result.outcome == CipherOutcome::Damaged) {
        return {BatchStatus::Damaged, result.message};
    }
    if (!result.ok()) {
        return {BatchStatus::CipherFailed, result.message};
    }
    return {BatchStatus::Ran, {}};
}

}  // namespace vantorell::engine
