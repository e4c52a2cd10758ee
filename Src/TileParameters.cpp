/*
 * Finds parameter records by exact name and reads or changes them in place. The search in
 * ParametersNamed serves the four other functions, which treat duplicates differently: the writers
 * change every match, the flag reader takes the last one and the array reader the first.
 */
#include "TileParameters.hpp"

// The pointers lead into the list's own storage, so they go stale once the list is resized or
// freed.
std::vector<API_AddParType*> ParametersNamed(API_AddParType** list, std::string_view name)
{
    std::vector<API_AddParType*> named;
    for (API_AddParType& parameter : GS::HandleItems(list)) {
        if (FieldText(parameter.name) == name)
            named.push_back(&parameter);
    }
    return named;
}

void WriteRealParameter(API_AddParType** list, std::string_view name, double value)
{
    for (API_AddParType* parameter : ParametersNamed(list, name))
        parameter->value.real = value;
}

bool WriteArrayParameter(API_AddParType** list, std::string_view name, std::span<const double> values, Int32 columns)
{
    // Integer division drops an unfinished row: 8 values in 3 columns give 2 rows, and the last 2
    // values are cut off below.
    const size_t rows = values.size() / static_cast<size_t>(columns);
    if (rows == 0)
        return true;
    values = values.first(rows * static_cast<size_t>(columns));

    bool written = true;
    for (API_AddParType* parameter : ParametersNamed(list, name)) {
        GSHandle storage = BMReallocHandle(reinterpret_cast<GSHandle>(parameter->value.array), values.size_bytes(),
                                           kReallocClearAdded, kNoFailureAction);
        if (storage == nullptr) {
            written = false;
            continue;
        }
        // Handle and dimensions change together, and only after the resize has succeeded.
        parameter->value.array = reinterpret_cast<double**>(storage);
        parameter->dim1 = static_cast<Int32>(rows);
        parameter->dim2 = columns;
        std::ranges::copy(values, *parameter->value.array);
    }
    return written;
}

bool ReadFlagParameter(API_AddParType** list, std::string_view name)
{
    const std::vector<API_AddParType*> named = ParametersNamed(list, name);
    return !named.empty() && std::round(named.back()->value.real) != 0;
}

std::span<const double> ReadArrayParameter(API_AddParType** list, std::string_view name)
{
    const std::vector<API_AddParType*> named = ParametersNamed(list, name);
    return GS::HandleItems(named.empty() ? nullptr : named.front()->value.array);
}
