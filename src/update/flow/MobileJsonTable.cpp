/*
 * Reads the JSON section of a reply into a MobileJsonTable, throwing DataError when status,
 * zip_mode or the list of files is missing or unusable, while absent checksums become empty texts.
 */
#include "update/flow/MobileJsonTable.h"

#include "core/JsonHelper.h"

namespace ferro {
namespace {

const Json& Required(const Json& json, const std::string& key) {
    if (json[key].IsNull()) throw DataError("the reply has no " + key);
    return json[key];
}

FileType ReadMode(const Json& value) {
    switch (ReadServerInt(value)) {
        case static_cast<int>(FileType::NormalFile): return FileType::NormalFile;
        case static_cast<int>(FileType::ZipFile): return FileType::ZipFile;
        default: throw DataError("zip_mode is no mode of the client: " + value.ToText());
    }
}

/// What a server sends when nothing has changed. Many cannot tell an empty map from an empty array.
bool IsEmptyList(const Json& files) {
    // An object passes whatever else it holds, because the caller has already found no list in it;
    // an array passes only when empty.
    return files.IsNull() || files.IsObject() || (files.IsArray() && files.AsArray().empty());
}

}  // namespace

MobileJsonTable MobileJsonTable::FromJson(const Json& json) {
    MobileJsonTable table;
    table.status = ReadServerInt(Required(json, "status"));
    // Returns before the required fields are looked up, so an error reply that lacks them does not
    // throw.
    if (table.IsError()) return table;

    table.zip_mode = ReadMode(Required(json, "zip_mode"));
    // Only the key must be there: unlike with Required, a null value is accepted and means that
    // nothing has changed.
    if (!JsonHelper::JsonDataContainsKey(json, "diff_file_list")) throw DataError("the reply has no diff_file_list");
    if (const Json& files = json["diff_file_list"]; !files["list"].IsNull()) {
        table.diff_file_list = DiffFileList::FromJson(files);
    } else if (!IsEmptyList(files)) {
        throw DataError("diff_file_list is no list of files");
    }
    table.remote_file_md5 = json["remote_file_md5"].AsString("");
    table.remote_file_size = ReadServerSize(json["remote_file_size"]);
    table.remain_file_md5 = json["remain_file_md5"].AsString("");
    table.remain_file_size = ReadServerSize(json["remain_file_size"]);
    return table;
}

}  // namespace ferro
