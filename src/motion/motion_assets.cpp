// Where rail motion's parts point: the heading digits of track part names.
#include "motion/motion_content.h"

namespace Vantor::Trackwright {

float HeadingYawDegrees(int digit) {
    switch (digit) {
        case 0:
            return 180.0f;
        case 1:
            return 270.0f;
        case 3:
            return 90.0f;
        default:
            return 0.0f;
    }
}

}  // namespace Vantor::Trackwright
