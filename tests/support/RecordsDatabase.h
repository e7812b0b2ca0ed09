#pragma once

#include <chrono>
#include <string_view>

#include "update/store/BusyPatience.h"
#include "update/store/SQLTools.h"

namespace ferro {

/// Opens a database of the writable area as the client does, with a patience of its own that each opening renews, so
/// that a test's own connection waits for the client as long as one start of the client would. Main thread.
inline bool OpenTestDatabase(sqlite3*& db, std::string_view fileName) {
    static BusyPatience patience{std::chrono::milliseconds(SQLTools::kBusyTimeoutMs)};
    static HeldWatch watch{patience, "a test's own connection"};
    patience.Renew();
    watch.Clear();
    return SQLTools::OpenOrCreateDB(db, fileName, false, watch);
}

}  // namespace ferro
