/*
 * Keeps each row's values under their column names, in a table that also holds the names in order.
 */
#include "update/store/DataTable.h"

#include <stdexcept>

namespace ferro {

const DataValue& DataRow::operator[](std::string_view column) const {
    // Static, because the returned reference must outlive the call.
    static const DataValue kNull;
    const auto found = mValues.find(column);
    return found == mValues.end() ? kNull : found->second;
}

DataValue DataRow::Take(std::string_view column) {
    const auto found = mValues.find(column);
    if (found == mValues.end()) return {};
    return std::move(found->second);
}

void DataTable::AddRow(std::vector<DataValue> values) {
    if (values.size() != Columns.size()) {
        throw std::invalid_argument("The number of values in the row must match the number of column");
    }
    // Values are stored by name, so of two columns with the same name the later value wins.
    DataRow& row = Rows.emplace_back();
    for (size_t i = 0; i < values.size(); ++i) row.Set(Columns[i], std::move(values[i]));
}

}  // namespace ferro
