/*
 * Maps a stage image's tag to its picture, and blinks it by flipping the tag's lowest bit.
 */
#include "designer/cubeserver/StageImage.h"

namespace vantorell {

void nulStageImageSet(StageImage& image) {
    switch (image.tag) {
        case kStatusUnknownOff:
        case kStatusUnknownOn:
        case kStatusSuccessOff:
        case kStatusSuccessOn:
        case kStatusFailureOff:
        case kStatusFailureOn:
            image.picture = image.tag;
            break;
        default:
            break;
    }
}

void nulStageImageAlternate(StageImage& image) {
    // Each dim state is even and its lit partner odd, so 20 becomes 21 and 21 becomes 20. A tag
    // outside the six values still flips, but its picture stays as it was.
    image.tag ^= 1;
    nulStageImageSet(image);
}

}  // namespace vantorell
