#include "update/store/SQLTools.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "core/BLog.h"
#include "core/Paths.h"

namespace ferro {
namespace {

namespace fs = std::filesystem;

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

constexpr int kSharedByThreads = SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_SHAREDCACHE;

/// The columns that the client reads or writes, of each table. A table without one of them fails every such statement.
struct Table {
    const char* name;
    std::vector<const char*> columns;
};
const std::vector<Table> kRecordTables = {{"update_file_info", {"path", "md5", "version"}},
                                          {"client_info", {"info_type", "info_value"}}};
const std::vector<Table> kDataTables = {{"update_file_info", {"path", "version", "data"}},
                                        {"client_info", {"info_type", "info_value"}}};

constexpr const char* kSchema =
    "CREATE TABLE update_file_info(path char(256),md5 char(32),version integer,data blob,data_len integer,"
    "PRIMARY KEY (path));"
    "CREATE TABLE client_info(info_type char(256),info_value integer,PRIMARY KEY (info_type))";

/// Busy: another process holds the file, which is no sign of damage.
enum class Opening { Opened, Failed, Broken, Busy };

bool IsBusy(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

/// The connection's error text is only safe to read while no other thread can use the connection.
class ConnectionLock {
public:
    explicit ConnectionLock(sqlite3* db) : mMutex(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(mMutex); }
    ConnectionLock(const ConnectionLock&) = delete;
    ~ConnectionLock() { sqlite3_mutex_leave(mMutex); }

private:
    sqlite3_mutex* mMutex;
};

/// Without some patience, a database that another process is just writing to would be taken for a damaged one; with
/// too much, a start would wait for every statement in turn.
int WaitWhileHeld(void* watch, int /*count*/) {
    auto& held = *static_cast<HeldWatch*>(watch);
    if (held.GetPatience().WaitAMoment()) return 1;
    held.MarkHeld();
    return 0;
}

bool Connect(sqlite3*& db, const std::string& file, int access, HeldWatch& watch) {
    if (sqlite3_open_v2(file.c_str(), &db, access | kSharedByThreads, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_handler(db, WaitWhileHeld, &watch);
    return true;
}

/// The texts of the first column of every row; SQLite's result code, SQLITE_OK when all rows were read. Says nothing,
/// so that the caller can tell a database that is held from one that is damaged.
int ReadTexts(sqlite3* db, const char* sql, std::vector<std::string>& texts) {
    const ConnectionLock lock(db);
    sqlite3_stmt* prepared = nullptr;
    int result = sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr);
    const Statement statement(prepared, sqlite3_finalize);
    while (result == SQLITE_OK && (result = sqlite3_step(prepared)) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(prepared, 0);
        texts.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        result = SQLITE_OK;
    }
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

/// SQLITE_OK for a sound database, SQLITE_CORRUPT for a damaged one, or what kept the check from reading it.
int CheckIntegrity(sqlite3* db) {
    std::vector<std::string> found;
    const int result = ReadTexts(db, "PRAGMA integrity_check;", found);
    if (result != SQLITE_OK) return result;
    return !found.empty() && found[0] == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
}

/// A process that died while it created the file leaves one that is intact but lacks its tables, and a table made
/// again by hand may lack a column.
int CheckTables(sqlite3* db, const std::vector<Table>& tables) {
    for (const auto& [name, columns] : tables) {
        std::vector<std::string> found;
        const std::string sql = fmt::format("SELECT name FROM pragma_table_info('{}')", name);
        const int result = ReadTexts(db, sql.c_str(), found);
        if (result != SQLITE_OK) return result;
        for (const char* column : columns) {
            if (std::ranges::find(found, column) == found.end()) return SQLITE_CORRUPT;
        }
    }
    return SQLITE_OK;
}

Opening Validate(sqlite3* db, const std::string& file, const std::vector<Table>& tables, HeldWatch& watch) {
    int result = CheckIntegrity(db);
    if (result == SQLITE_OK) result = CheckTables(db, tables);
    if (result == SQLITE_OK) return Opening::Opened;
    if (IsBusy(result)) {
        // Only damage is a reason to set a database aside: a held one is sound, and holds what was downloaded.
        watch.MarkHeld();
        BLog::LogWarning(
            "[KeyPath] The database {0} is in use by another process; it is left as it is, and this start "
            "changes nothing that it records",
            file);
        return Opening::Busy;
    }
    BLog::LogError("database open success but not valid.\tdbPath[{0}]", file);
    return Opening::Broken;
}

Opening Create(sqlite3*& db, std::string_view fileName, const std::string& file, HeldWatch& watch) {
    std::error_code error;
    fs::create_directories(fs::path(file).parent_path(), error);
    if (error) {
        BLog::Log("[KeyPath] OpenOrCreateDB create directory error\tWritablePath[{0}]\tdbPath[{1}]\terror[{2}]",
                  Paths::m_persistent_data_path, file, error.message());
        return Opening::Failed;
    }
    if (!Connect(db, file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, watch)) {
        BLog::LogError("create database error.\tdbPath[{0}]", file);
        return Opening::Failed;
    }
    if (SQLTools::CreateBasicDbInfo(db) != SQLITE_OK) {
        BLog::LogError("Create Table for database {0} error ({1})", fileName, SQLTools::GetErrmsg(db));
        return Opening::Failed;
    }
    return Validate(db, file, kRecordTables, watch);
}

Opening OpenExisting(sqlite3*& db, const std::string& file, HeldWatch& watch) {
    if (Connect(db, file, SQLITE_OPEN_READWRITE, watch)) return Validate(db, file, kRecordTables, watch);
    BLog::LogError("database open error.\tdbPath[{0}]", file);
    return Opening::Broken;
}

bool SetAside(const std::string& file) {
    BLog::Log("backup the broken database and try create one.");
    const std::string backup = file + ".broken";
    std::error_code error;
    if (fs::exists(backup, error)) {
        BLog::Log("backup database already exist, delete it first.\tbackupDBPath[{0}]", backup);
        fs::remove(backup, error);
    }
    fs::rename(file, backup, error);
    if (!error) return true;

    BLog::LogError("backup database failed,try delete it.\terror[{0}]", error.message());
    fs::remove(file, error);
    if (error) BLog::LogError("delete database failed.\terror[{0}]", error.message());
    return !error;
}

Statement PrepareAndBind(sqlite3* db, std::string_view sql, SQLTools::Parameters parameters) {
    Statement statement(SQLTools::Prepare(db, sql), sqlite3_finalize);
    if (!statement) return statement;
    int index = 0;
    for (const auto& parameter : parameters) {
        if (const auto* text = std::get_if<std::string_view>(&parameter)) {
            sqlite3_bind_text(statement.get(), ++index, text->empty() ? "" : text->data(),
                              static_cast<int>(text->size()), SQLITE_STATIC);
        } else {
            sqlite3_bind_int(statement.get(), ++index, std::get<int32_t>(parameter));
        }
    }
    return statement;
}

ByteView ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* first = static_cast<const uint8_t*>(sqlite3_column_blob(statement, column));
    return {first, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

DataValue ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: return sqlite3_column_int(statement, column);
        case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
        case SQLITE_TEXT: return std::string(AsText(ColumnBytes(statement, column)));
        case SQLITE_BLOB: return ToBytes(AsText(ColumnBytes(statement, column)));
        default: return {};
    }
}

}  // namespace

bool SQLTools::OpenOrCreateDB(sqlite3*& db, std::string_view fileName, bool allowDeleteDB, HeldWatch& watch) {
    db = nullptr;
    const std::string file = Paths::GetWritablePath(fileName);
    std::error_code error;
    const Opening opening = fs::exists(file, error) ? OpenExisting(db, file, watch) : Create(db, fileName, file, watch);
    if (opening == Opening::Opened) return true;

    CloseDB(db);
    return opening == Opening::Broken && allowDeleteDB && SetAside(file) && OpenOrCreateDB(db, fileName, false, watch);
}

bool SQLTools::OpenDB(sqlite3*& db, const std::string& dbPath, HeldWatch& watch) {
    db = nullptr;
    std::error_code error;
    if (!fs::exists(dbPath, error)) {
        BLog::LogWarning("database not exist.\tdbPath[{0}]", dbPath);
    } else if (!Connect(db, dbPath, SQLITE_OPEN_READONLY, watch)) {
        BLog::LogError("database exist but open error.\tdbPath[{0}]", dbPath);
    } else if (Validate(db, dbPath, kDataTables, watch) == Opening::Opened) {
        return true;
    }
    CloseDB(db);
    return false;
}

void SQLTools::CloseDB(sqlite3*& db) {
    const int result = sqlite3_close(std::exchange(db, nullptr));
    if (result != SQLITE_OK) BLog::LogWarning("close database file error: ({0})", result);
}

bool SQLTools::DBIntegrityCheck(sqlite3* db) {
    return db && CheckIntegrity(db) == SQLITE_OK;
}

int SQLTools::CreateBasicDbInfo(sqlite3* db) {
    return ExecuteQueryNoResult(db, kSchema);
}

void SQLTools::SetDBSyncModeOff(sqlite3* db) {
    const auto table = ExecuteQuery(db, "PRAGMA synchronous;");
    if (!table || table->Rows.empty() || (*table)[0]["synchronous"] == DataValue(0)) return;
    ExecuteQueryNoResult(db, "PRAGMA synchronous=OFF;");
    ExecuteQueryNoResult(db, "PRAGMA journal_mode=WAL;");
}

int SQLTools::ExecuteQueryNoResult(sqlite3* db, const char* sql) {
    return db ? sqlite3_exec(db, sql, nullptr, nullptr, nullptr) : SQLITE_MISUSE;
}

std::optional<DataTable> SQLTools::ExecuteQuery(sqlite3* db, std::string_view sql, Parameters parameters) {
    if (!db) return std::nullopt;
    // Another thread's change is only committed once no query is under way, so each query runs in one piece.
    const ConnectionLock lock(db);
    const Statement statement = PrepareAndBind(db, sql, parameters);
    if (!statement) return std::nullopt;

    DataTable table;
    const int columns = sqlite3_column_count(statement.get());
    for (int i = 0; i < columns; ++i) table.Columns.emplace_back(sqlite3_column_name(statement.get(), i));
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
        std::vector<DataValue> values;
        for (int i = 0; i < columns; ++i) values.push_back(ColumnValue(statement.get(), i));
        table.AddRow(std::move(values));
    }
    // A table that rows are missing from, because another process held the file, would pass for the records.
    if (result != SQLITE_DONE) return std::nullopt;
    return table;
}

bool SQLTools::ExecuteChange(sqlite3* db, std::string_view sql, Parameters parameters) {
    if (!db) return false;
    std::string error;
    {
        const ConnectionLock lock(db);
        const Statement statement = PrepareAndBind(db, sql, parameters);
        if (statement && sqlite3_step(statement.get()) == SQLITE_DONE) return true;
        error = GetErrmsg(db);
    }
    BLog::LogError("database write failed.\terror[{0}]", error);
    return false;
}

sqlite3_stmt* SQLTools::Prepare(sqlite3* db, std::string_view sql) {
    if (!db) return nullptr;
    if (sql.empty()) {
        BLog::LogWarning("SqliteTool query  is nil");
        return nullptr;
    }
    const ConnectionLock lock(db);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        BLog::LogWarning("{0}", GetErrmsg(db));
    }
    return statement;
}

std::string SQLTools::GetErrmsg(sqlite3* db) {
    if (!db) return "no database";
    const ConnectionLock lock(db);
    return sqlite3_errmsg(db);
}

}  // namespace ferro
