#include "Loopback.hpp"

#include <cstdio>
#include <curl/curl.h>
#include <dlfcn.h>

std::optional<Loopback> loopback;

// The add-on has no switch for tests, so the test program stands between it and libcurl at this one call. The add-on
// gets a real handle that connects to the loopback server, whatever server the build names.
CURL* curl_easy_init()
{
    if (!loopback)
        return nullptr;
    // libcurl keeps pointing to the route, and comes here for handles of its own in the middle of a transfer.
    static char target[32];
    static curl_slist route{target, nullptr};
    std::snprintf(target, sizeof target, "::127.0.0.1:%d", loopback->port);

    CURL* handle = reinterpret_cast<CURL* (*)()>(dlsym(RTLD_NEXT, "curl_easy_init"))();
    curl_easy_setopt(handle, CURLOPT_CONNECT_TO, &route);
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    if (loopback->trusted)
        curl_easy_setopt(handle, CURLOPT_CAINFO, CERTIFICATE_FOLDER "/server.crt");
    return handle;
}
