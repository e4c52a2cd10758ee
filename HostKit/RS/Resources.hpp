// Reads the resources embedded in a module. Resources/compile_resources.py writes the formats.
#pragma once

#include "GS/Types.hpp"
#include "GS/UniString.hpp"
#include "OS/OS.hpp"

#include <string_view>

using GSResModule = std::intptr_t;
constexpr GSResModule kNoResModule = -1;

GSResModule RSInitModuleImageCache(OS::ModuleHandle module);
void RSRemoveModuleImageCache(GSResModule module);

// Entry `position`, from 1, of a string list. False, with the text untouched, when there is none.
bool RSGetIndString_ParamAdapter(GS::UniString* text, Int32 list, Int32 position, GSResModule module);

namespace RS {

// Takes little-endian values off the front of a resource. Past the end it gives zeros and empty texts.
class Reader {
public:
    // Opens a resource of one of the host's own kinds, behind its byte count.
    Reader(GSResModule module, std::string_view kind, Int32 id);
    explicit Reader(std::string_view bytes) : rest(bytes) {}

    bool AtEnd() const { return rest.empty(); }
    std::string_view Bytes(size_t count = std::string_view::npos);
    short Short();
    UInt32 Word();
    GS::UniString Text();
    GS::UniString WideText();

private:
    std::string_view rest;
};

// The PNG file of a picture or icon; empty when there is none.
std::string_view ReadImage(GSResModule module, Int32 id);

} // namespace RS
