// The start of the targets that run the designer's model code, which may ask the user
// through message boxes: every box is answered without showing (FuzzSupport.h).
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vantorell::fuzz::answerMessages();
    return 0;
}
