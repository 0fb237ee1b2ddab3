// The HTTP client: GET requests with a tag, performed by one worker thread that
// drives libcurl, answered on the main thread through the director's queue. It owns
// the safety limits for untrusted addresses (schemes, redirects, time-outs, body cap)
// and the record of every request for the player's `http` dump. It parses no bodies.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lark {

// Why an answer is not a success. `Status` is the only failure that carries a body.
enum class HttpError {
    None,             // a completed transfer with a 2xx status
    Refused,          // not an http/https address (asked for or redirected to), or malformed
    Status,           // a completed transfer with a status outside 2xx
    Timeout,          // connect time-out, total time-out or the low-speed abort
    TooLarge,         // the body went over the cap
    TooManyRedirects, // more than HttpClient::kMaxRedirects redirects
    Network,          // refused connection, broken transfer, anything else on the way
    Aborted,          // the client shut down while the request was waiting or running
};

class HttpResponse {
public:
    HttpResponse() = default;
    // Also lets code that handles answers be exercised with made-up ones.
    HttpResponse(HttpError error, long responseCode, std::vector<char> data, std::string errorBuffer,
                 std::string tag, std::string url)
        : _error(error), _responseCode(responseCode), _data(std::move(data)),
          _errorBuffer(std::move(errorBuffer)), _tag(std::move(tag)), _url(std::move(url))
    {
    }

    // True only for a completed transfer with a 2xx status.
    bool isSucceed() const { return _error == HttpError::None; }
    HttpError getError() const { return _error; }
    // The last status received; 0 when no response came at all.
    long getResponseCode() const { return _responseCode; }
    // The body of a completed transfer (also with a non-2xx status); empty otherwise.
    const std::vector<char>& getResponseData() const { return _data; }
    // Empty on success; a human-readable reason otherwise.
    const std::string& getErrorBuffer() const { return _errorBuffer; }
    const std::string& getTag() const { return _tag; }
    const std::string& getUrl() const { return _url; }

private:
    HttpError _error = HttpError::Aborted;
    long _responseCode = 0;
    std::vector<char> _data;
    std::string _errorBuffer;
    std::string _tag;
    std::string _url;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// A GET request. Copied into the client by send(); the callback runs on the main thread.
class HttpRequest {
public:
    HttpRequest() = default;
    HttpRequest(std::string url, std::string tag, HttpCallback callback)
        : _url(std::move(url)), _tag(std::move(tag)), _callback(std::move(callback))
    {
    }

    const std::string& getUrl() const { return _url; }
    void setUrl(std::string url) { _url = std::move(url); }
    const std::string& getTag() const { return _tag; }
    void setTag(std::string tag) { _tag = std::move(tag); }
    const HttpCallback& getResponseCallback() const { return _callback; }
    void setResponseCallback(HttpCallback callback) { _callback = std::move(callback); }

private:
    std::string _url;
    std::string _tag;
    HttpCallback _callback;
};

// Limits applied to each request as it is sent; changing them affects later sends only.
struct HttpSettings {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    // The transfer is aborted when it stays below lowSpeedLimit bytes per second for
    // lowSpeedTime; a zero time turns the check off.
    long lowSpeedLimit = 256;
    std::chrono::seconds lowSpeedTime{15};
    // Largest accepted body in bytes: a body of exactly this size is accepted.
    std::size_t maxBodyBytes = 8u << 20;
    // Transfers running at once; further requests wait their turn (their time-outs
    // start when they run).
    int maxParallel = 4;
};

// One line of the `http` dump: virtual time of the send, address and tag as given.
struct HttpRequestRecord {
    double time = 0.0;
    std::string url;
    std::string tag;
};

class HttpClient {
public:
    using RequestId = std::uint64_t;
    static constexpr long kMaxRedirects = 3;

    // Makes the libcurl multi handle that the worker drives; curl_multi_init unless a
    // client is given another. A factory that gives null stands for a libcurl that
    // cannot start (no memory, no sockets).
    using MultiHandleFactory = std::function<void*()>;

    // The engine's client, never freed. Call shutdown() before the process ends.
    static HttpClient* getInstance();

    HttpClient();
    explicit HttpClient(MultiHandleFactory makeMultiHandle);
    // Shuts down (see shutdown()).
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread. Records the request and starts it; its one answer is handed to the
    // callback at the start of a later frame (Director::mainLoop), never inside send().
    // An address that is not http/https is refused at once, without traffic, and
    // answered the same way. The worker thread starts on the first send; when libcurl
    // cannot start (no multi handle) the log says so and the request is answered as
    // failed (HttpError::Network), and the next send tries again.
    RequestId send(const HttpRequest& request);

    // Main thread. For a request its caller knows cannot go out: recorded like any
    // other, then answered as refused (HttpError::Refused) with `reason` as the error
    // text, in a later frame, exactly as send() answers an address it refuses.
    RequestId refuse(const HttpRequest& request, std::string reason);

    // Main thread. The request's callback is dropped and never runs; a running
    // transfer is abandoned. Unknown or already answered ids are ignored.
    void cancel(RequestId id);
    void cancelAll();

    // Aborts every waiting and running transfer and joins the worker; each of those
    // requests still gets its one answer (HttpError::Aborted), delivered by the next
    // frame like any other. A later send() starts a new worker. Director::reset()
    // throws queued answers away, so a new run calls cancelAll() first.
    void shutdown();

    // For a virtual clock (the headless player): send() returns only once the transfer
    // has ended, so that its answer always comes at the very next frame, however long
    // the network took. Never inside a frame loop that runs in real time.
    void setBlockingSend(bool blocking);

    void setSettings(const HttpSettings& settings);
    HttpSettings getSettings() const;

    // Requests whose answer has been neither delivered nor cancelled.
    std::size_t getPendingCount() const;
    // Whether that request's answer is still to come: false once its callback has
    // started, once it is cancelled, and for ids never given out.
    bool isPending(RequestId id) const;

    // Every request sent since launch (or since clearRequestRecord), in order.
    std::vector<HttpRequestRecord> getRequestRecord() const;
    // The `http` dump: [{"t": 1.5, "url": "...", "tag": "..."}, ...], t in virtual
    // seconds to the microsecond, malformed UTF-8 as U+FFFD.
    std::string dumpJson() const;
    void clearRequestRecord();

    // Internal: named here only so that the worker in HttpClient.cpp can hold it.
    struct State;

private:
    // send() and refuse(): an empty `refusal` lets the request go out.
    RequestId start(const HttpRequest& request, std::string refusal);

    std::shared_ptr<State> _state;
};

} // namespace lark
