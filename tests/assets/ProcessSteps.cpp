/*
 * Calls AddAssetsSteps during static initialisation; the comma expression supplies the stored
 * bool.
 */
#include "support/AssetsState.h"

namespace {

const bool registered = (ferro::test::AddAssetsSteps(), true);

}  // namespace
