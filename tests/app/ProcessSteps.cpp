#include "support/AppState.h"
#include "support/TempFolder.h"

namespace {

// The steps put back the environment as they find it, before the program's start sets the sound library's folder.
const bool registered = (ferro::KeepTheSoundLibraryOutOfTheTemporaryFolder(), ferro::test::AddAppSteps(), true);

}  // namespace
