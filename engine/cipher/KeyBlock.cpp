/*
 * Turns the request's long-number texts into numbers and computes the key block by modular powers.
 * Enciphering raises two bases to the same exponent and modulus: one result is the block the file
 * carries, the other is the key number. Deciphering raises the file's block to the request's
 * exponent. Texts that do not parse, a zero modulus and zero results all end as CipherRunError.
 */
#include "engine/cipher/KeyBlock.h"

#include "engine/cipher/CipherRunError.h"

namespace vantorell::engine {
namespace {

// The caller chooses the outcome: KeyRefused for the request's texts, MalformedInput for the
// file's block.
LongNumber number(const char* name, const std::string& text, CipherOutcome outcome) {
    try {
        return longNumberFromText(text);
    } catch (const LongNumberError& e) {
        throw CipherRunError(outcome, std::string("the ") + name + ": " + e.what());
    }
}

LongNumber requestNumber(const char* name, const std::string& text) {
    return number(name, text, CipherOutcome::KeyRefused);
}

LongNumber power(const LongNumber& base, const LongNumber& exponent, const LongNumber& modulus,
                 const char* result) {
    // Checked before modularPower, so modularPower is never called with a zero modulus.
    if (modulus.isZero()) {
        throw CipherRunError(CipherOutcome::KeyRefused, "the modulus of the key block is 0");
    }
    LongNumber value = modularPower(base, exponent, modulus);
    if (value.isZero()) {
        throw CipherRunError(CipherOutcome::KeyRefused, std::string("the ") + result + " is 0");
    }
    return value;
}

}  // namespace

EncipheringKeyBlock EncipheringKeyNumbers(const CipherRequest& request) {
    const LongNumber modulus = requestNumber("modulus of the key block", request.keyModulus);
    const LongNumber blockBase = requestNumber("base of the key block", request.keyBlockBase);
    const LongNumber keyBase = requestNumber("base of the key number", request.keyBase);
    const LongNumber exponent = requestNumber("exponent of the key block", request.keyExponent);
    return {power(blockBase, exponent, modulus, "key block"),
            power(keyBase, exponent, modulus, "key number")};
}

LongNumber DecipheringKeyNumber(const CipherRequest& request, const std::string& fileBlock) {
    // Empty request texts count as "no key block given" and are checked before any parsing. The
    // file's block is then parsed before the request's numbers, so a bad file block reports
    // MalformedInput even when the request texts are bad too.
    if (request.keyModulus.empty() || request.keyExponent.empty()) {
        throw CipherRunError(CipherOutcome::MalformedInput,
                             "the file carries a key block, but the request gives none");
    }
    if (fileBlock.empty()) {
        throw CipherRunError(CipherOutcome::MalformedInput, "the file's key block is empty");
    }
    const LongNumber block =
        number("key block of the file", fileBlock, CipherOutcome::MalformedInput);
    const LongNumber modulus = requestNumber("modulus of the key block", request.keyModulus);
    const LongNumber exponent = requestNumber("exponent of the key block", request.keyExponent);
    return power(block, exponent, modulus, "key number");
}

}  // namespace vantorell::engine
