#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/base/Bytes.h"
#include "platform/engine/base/Text.h"

namespace ferro {

/// A cell of a query result. The first alternative is SQL's null.
using DataValue = std::variant<std::monostate, int32_t, double, std::string, Bytes>;

class DataRow {
public:
    /// Null for a column that the row does not have.
    const DataValue& operator[](std::string_view column) const;
    void Set(const std::string& column, DataValue value) { mValues[column] = std::move(value); }
    /// Moves the value out, which spares a copy of a blob.
    DataValue Take(std::string_view column);

private:
    TextMap<DataValue> mValues;
};

/// The whole result of a query.
struct DataTable {
    std::vector<std::string> Columns;
    std::vector<DataRow> Rows;

    /// Throws std::invalid_argument unless there is one value for each column.
    void AddRow(std::vector<DataValue> values);
    const DataRow& operator[](size_t row) const { return Rows.at(row); }
};

}  // namespace ferro
