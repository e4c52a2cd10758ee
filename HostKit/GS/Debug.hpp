// The host's debug output. Nothing is formatted unless the host listens.
#pragma once

bool DBIsListening();
[[gnu::format(printf, 1, 2)]] void DBPrintf(const char* format, ...);
