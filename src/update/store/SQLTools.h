#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "update/store/BusyPatience.h"
#include "update/store/DataTable.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ferro {

/// The resource databases' thin layer over SQLite. A null connection stands for no database: a query on it has no
/// result. Connections are opened so that any thread may use them.
class SQLTools {
public:
    /// The values for the "?" marks of a statement, in order.
    using Parameters = std::initializer_list<std::variant<int32_t, std::string_view>>;

    /// How long the statements of one start may wait, all together, for a database that another process holds.
    static constexpr int kBusyTimeoutMs = 5000;

    /// Opens a database of the writable area, or creates it with its tables. A damaged one, which includes one whose
    /// tables lack a column that the records use, is, if that is allowed, renamed to "*.broken" and replaced by an
    /// empty one. `db` is null after a failure. The connection waits for another process that holds the
    /// database only as long as the watch's patience lasts, and the watch tells when it gave up, at the opening too.
    static bool OpenOrCreateDB(sqlite3*& db, std::string_view fileName, bool allowDeleteDB, HeldWatch& watch);
    /// Opens an existing, undamaged data database for reading. `db` is null after a failure.
    static bool OpenDB(sqlite3*& db, const std::string& dbPath, HeldWatch& watch);
    /// Leaves `db` null.
    static void CloseDB(sqlite3*& db);

    static bool DBIntegrityCheck(sqlite3* db);
    /// Creates the two tables; returns SQLite's result code, 0 for success.
    static int CreateBasicDbInfo(sqlite3* db);
    /// Trades safety against power loss for faster writes.
    static void SetDBSyncModeOff(sqlite3* db);

    /// Returns SQLite's result code, 0 for success.
    static int ExecuteQueryNoResult(sqlite3* db, const char* sql);
    /// None when the statement cannot be prepared, or its rows cannot all be read.
    static std::optional<DataTable> ExecuteQuery(sqlite3* db, std::string_view sql, Parameters parameters = {});
    /// Runs one statement that changes rows. False, with the reason logged, when nothing was stored.
    static bool ExecuteChange(sqlite3* db, std::string_view sql, Parameters parameters);

    /// Null after a failure, which is logged. The caller finalises the statement.
    static sqlite3_stmt* Prepare(sqlite3* db, std::string_view sql);
    static std::string GetErrmsg(sqlite3* db);
};

}  // namespace ferro
