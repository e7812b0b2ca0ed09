/*
 * Looks up a result's name by its enum value, so both must keep one order.
 */
#include "update/download/DownResInfo.h"

#include <array>

namespace ferro {

std::string_view ToString(DownloadResult result) {
    constexpr std::array kNames = {"UNHANDLE", "SUCCESS", "FAILED", "TIME_OUT", "MD5_NOT_MATCH"};
    return kNames.at(static_cast<size_t>(result));
}

}  // namespace ferro
