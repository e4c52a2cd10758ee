// Where the add-on's transfers go during a test.
#pragma once

#include <optional>

struct Loopback {
    int port;
    // Whether the add-on trusts the tests' certificate.
    bool trusted;
};

// Nothing, as in most tests: libcurl cannot start a transfer at all.
extern std::optional<Loopback> loopback;
