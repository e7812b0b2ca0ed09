/*
 * Puts the folder from FERRO_TEST_DATA before a file's name.
 */
#include "support/TestData.h"

namespace ferro {

std::string TestDataPath(std::string_view name) {
    return FERRO_TEST_DATA "/" + std::string(name);
}

}  // namespace ferro
