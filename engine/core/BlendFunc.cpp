/*
 * Defines the blend presets; with ALPHA_PREMULTIPLIED, source 0.3 at alpha 0.5 over 0.8 gives 0.3
 * + 0.8 * 0.5 = 0.7.
 */
#include "engine/core/BlendFunc.h"

namespace eng {

const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::DISABLE{BlendFactor::ONE, BlendFactor::ZERO};
const BlendFunc BlendFunc::ADDITIVE{BlendFactor::SRC_ALPHA, BlendFactor::ONE};

}  // namespace eng
