#pragma once
// Runs a piece of a test with the engine's use of the wide vector registers turned on or
// off, and turns it on again at the end of the scope, also when the test fails in it.

#include "engine/cipher/WideVectors.h"

namespace vantorell::test {

class WideVectorsSwitch {
public:
    explicit WideVectorsSwitch(bool allowed) { engine::allowWideVectors(allowed); }
    ~WideVectorsSwitch() { engine::allowWideVectors(true); }
    WideVectorsSwitch(const WideVectorsSwitch&) = delete;
    WideVectorsSwitch& operator=(const WideVectorsSwitch&) = delete;
};

}  // namespace vantorell::test
