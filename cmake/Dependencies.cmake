# The targets Clipper, Curl and RapidJson. On Linux they are Debian's packages; for Windows, scripts/windows builds
# Debian's sources of them into the prefix that the preset names.

find_path(CLIPPER_INCLUDE polyclipping/clipper.hpp REQUIRED)
find_library(CLIPPER_LIBRARY polyclipping REQUIRED)
add_library(Clipper INTERFACE)
target_include_directories(Clipper SYSTEM INTERFACE "${CLIPPER_INCLUDE}")
target_link_libraries(Clipper INTERFACE "${CLIPPER_LIBRARY}")

find_path(RAPIDJSON_INCLUDE rapidjson/document.h REQUIRED)
add_library(RapidJson INTERFACE)
target_include_directories(RapidJson SYSTEM INTERFACE "${RAPIDJSON_INCLUDE}")

set(CURL_NO_CURL_CMAKE ON)
find_package(CURL REQUIRED)
add_library(Curl INTERFACE)
target_link_libraries(Curl INTERFACE CURL::libcurl)
if(WIN32)
    target_compile_definitions(Curl INTERFACE CURL_STATICLIB)
    target_link_libraries(Curl INTERFACE -l:libz.a ws2_32 crypt32 bcrypt)
endif()
