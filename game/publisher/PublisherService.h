// Where the publisher's web service lives: its base address (scheme, host, optional
// port) is the app's setting "service_url"; the request paths are each client's own.
// Also what every client of the service shares: how a request goes out, how an
// answer's body is read, and how a failure is logged.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <string_view>

#include "engine/services/HttpClient.h"
#include "engine/services/OutsideJson.h"

namespace game {

inline constexpr const char* kServiceSettingKey = "service_url";
// Why a request fails when the setting holds no address.
inline constexpr const char* kNoServiceAddress = "no service address set";

// The base address with `path` appended, a trailing slash of the base dropped. Without
// a stored base the address is the bare path.
std::string getServiceAddress(const std::string& path);

// One GET to the service; the HTTP client's id of the request. Without a stored base
// the request is still made (and recorded) under its bare path, and answered as
// failed for that reason.
lark::HttpClient::RequestId sendServiceRequest(const std::string& path, const std::string& tag,
                                               lark::HttpCallback callback);

// The answer's body read as outside JSON, within the limits every answer keeps. A
// refused body is a failed answer (logServiceFailure with the reason); a malformed
// one only holds no value.
lark::OutsideJsonResult parseServiceAnswer(const lark::HttpResponse& answer, rapidjson::Document& doc);

// The failure line "http fail: %s", the reason shown with its controls escaped.
void logServiceFailure(std::string_view reason);
// The same for a failed answer (its error text) or a missing one (empty reason).
void logServiceFailure(const lark::HttpResponse* answer);

} // namespace game
