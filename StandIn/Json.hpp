// What the readers of scripts and library parts have in common.
#pragma once

#include <filesystem>
#include <optional>
#include <rapidjson/document.h>
#include <string>

namespace StandIn {

// No nesting overflows the stack, and every number is read exactly. After an error the document is null.
rapidjson::ParseResult ParseJson(std::string_view text, rapidjson::Document& document);

std::string TextOf(const rapidjson::Value& value);

std::optional<std::string> ReadFile(const std::filesystem::path& path);

} // namespace StandIn
