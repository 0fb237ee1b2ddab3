// Where the publisher's web service lives: its base address (scheme, host, optional
// port) is the app's setting "service_url"; the request paths are each client's own.
#pragma once

#include <string>

namespace game {

inline constexpr const char* kServiceSettingKey = "service_url";

// The base address with `path` appended. Without a stored base the address is the
// bare path, which the HTTP client refuses: the request then fails like any other.
std::string getServiceAddress(const std::string& path);

} // namespace game
