#include "update/flow/MobileJsonTable.h"

#include "core/JsonHelper.h"

namespace ferro {
namespace {

const Json& Required(const Json& json, const std::string& key) {
    if (json[key].IsNull()) throw DataError("the reply has no " + key);
    return json[key];
}

}  // namespace

MobileJsonTable MobileJsonTable::FromJson(const Json& json) {
    MobileJsonTable table;
    table.status = ReadServerInt(Required(json, "status"));
    if (table.IsError()) return table;

    table.zip_mode = ReadServerInt(Required(json, "zip_mode")) == 1 ? FileType::ZipFile : FileType::NormalFile;
    if (!JsonHelper::JsonDataContainsKey(json, "diff_file_list")) throw DataError("the reply has no diff_file_list");
    if (const Json& files = json["diff_file_list"]; !files["list"].IsNull()) {
        table.diff_file_list = DiffFileList::FromJson(files);
    }
    table.remote_file_md5 = json["remote_file_md5"].AsString("");
    table.remote_file_size = ReadServerSize(json["remote_file_size"]);
    table.remain_file_md5 = json["remain_file_md5"].AsString("");
    table.remain_file_size = ReadServerSize(json["remain_file_size"]);
    return table;
}

}  // namespace ferro
