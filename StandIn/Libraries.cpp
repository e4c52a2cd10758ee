/*
 * Turns JSON descriptions into library parts and finds them by index. AddFolder passes each part
 * file to AddPart, which stores a part only once the whole description has been accepted. New
 * parts go at the end, so earlier indices keep their meaning.
 */
#include "Libraries.hpp"

#include "Json.hpp"

#include <set>

namespace StandIn {
namespace {

std::optional<Table> ReadTable(const rapidjson::Value& rows)
{
    if (!rows.IsArray())
        return std::nullopt;
    Table table;
    for (const rapidjson::Value& row : rows.GetArray()) {
        // The first row is itself checked first, so rows[0] is known to be an array when later
        // rows are compared with it. [[1,2],[3,4]] gives 2 columns and the values 1, 2, 3, 4.
        if (!row.IsArray() || row.Size() != rows[0].Size())
            return std::nullopt;
        table.columns = row.Size();
        for (const rapidjson::Value& cell : row.GetArray())
            table.values.push_back(cell.IsNumber() ? cell.GetDouble() : 0);
    }
    return table;
}

} // namespace

bool Libraries::AddPart(std::string_view description, const IO::Location& location)
{
    rapidjson::Document json;
    // The result can be ignored: a failed parse leaves null, which is not an object.
    ParseJson(description, json);
    if (!json.IsObject() || !json.HasMember("id") || !json["id"].IsString() || !json.HasMember("parameters") ||
        !json["parameters"].IsObject())
        return false;

    LibraryPart part{TextOf(json["id"]), json.HasMember("global") && json["global"].IsTrue(), {}, location};
    // One value of another kind, such as true or null, refuses the whole part.
    for (const auto& [name, value] : json["parameters"].GetObject()) {
        if (value.IsNumber())
            part.parameters.push_back({TextOf(name), value.GetDouble()});
        else if (value.IsString())
            part.parameters.push_back({TextOf(name), TextOf(value)});
        else if (const std::optional<Table> table = ReadTable(value))
            part.parameters.push_back({TextOf(name), *table});
        else
            return false;
    }
    if (std::ranges::find(parts, part.uniqueId, &LibraryPart::uniqueId) == parts.end())
        parts.push_back(std::move(part));
    return true;
}

bool Libraries::AddFolder(const IO::Location& folder)
{
    std::error_code error;
    const std::filesystem::directory_iterator listing(folder.Native(), error);
    if (error)
        return false;
    // Sorted, so that library indices are the same everywhere.
    for (const std::filesystem::path& file : std::set<std::filesystem::path>(begin(listing), end(listing))) {
        // An unreadable file becomes an empty description, which AddPart refuses without stopping
        // the rest.
        if (file.extension() == ".part")
            AddPart(ReadFile(file).value_or(""), IO::Location(file));
    }
    if (std::ranges::find(folders, folder) == folders.end())
        folders.push_back(folder);
    return true;
}

const LibraryPart* Libraries::Part(Int32 index) const
{
    // Index 1 is parts[0]. Adding a part may move the others, so the pointer should not be kept.
    return index >= 1 && index <= std::ssize(parts) ? &parts[static_cast<size_t>(index - 1)] : nullptr;
}

} // namespace StandIn
