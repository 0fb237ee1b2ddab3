// The HTTP client's worker: one thread, one libcurl multi handle, every transfer an
// easy handle on it. Callbacks never leave the main thread: the worker only sees
// addresses, tags and limits, and answers travel back by id through the director's
// queue, where the callback is looked up (and is gone if the request was cancelled).
#include "engine/services/HttpClient.h"

#include <curl/curl.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <deque>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/services/Utf16.h"

namespace lark {

// [SECTION] shared state

struct HttpTransfer {
    HttpClient::RequestId id = 0;
    std::string url;
    std::string tag;
    HttpSettings settings;
    CURL* easy = nullptr;
    std::vector<char> body;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

struct HttpClient::State {
    mutable std::mutex mutex;
    HttpSettings settings;
    RequestId nextId = 1;
    // Requests still owed an answer, with their callbacks; only the main thread
    // takes callbacks out (delivery, cancel), so none is ever destroyed elsewhere.
    std::unordered_map<RequestId, HttpCallback> open;
    std::deque<std::unique_ptr<HttpTransfer>> waiting;
    // Ids handed to the worker and not yet answered or abandoned by it.
    std::unordered_set<RequestId> inWorker;
    std::condition_variable workerLeft;
    bool blockingSend = false;
    std::vector<HttpRequestRecord> record;
    // Set while shutdown() waits for the worker; sends in that window are aborted.
    bool stopping = false;
    // Lives exactly as long as the worker: made before it starts, freed after the join.
    CURLM* multi = nullptr;
    HttpClient::MultiHandleFactory makeMulti;
    // The last attempt to make the multi handle failed (and the log has said so).
    bool multiFailed = false;
    std::thread worker;
};

namespace {

constexpr const char* kAbortedText = "request aborted: the HTTP client shut down";
constexpr const char* kNoMultiText = "libcurl could not start";

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Empty when the address may be handed to libcurl. Control bytes are refused because
// libcurl reads a C string: an embedded NUL would silently cut the address short.
std::string checkAddress(std::string_view url)
{
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) {
        return "address refused: only http and https are allowed";
    }
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return "address refused: control character in the address";
        }
    }
    return {};
}

using StatePtr = std::shared_ptr<HttpClient::State>;

// The answer reaches its callback at the start of the next frame, unless the
// request was cancelled in the meantime.
void postAnswer(const StatePtr& state, HttpClient::RequestId id, HttpResponse response)
{
    Director::getInstance()->runOnMainThread([state, id, response = std::move(response)] {
        HttpCallback callback;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            auto it = state->open.find(id);
            if (it == state->open.end()) {
                return;
            }
            callback = std::move(it->second);
            state->open.erase(it);
        }
        if (callback) {
            callback(response);
        }
    });
}

HttpError classify(CURLcode code, bool overCap)
{
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpError::Refused;
    case CURLE_TOO_MANY_REDIRECTS:
        return HttpError::TooManyRedirects;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Timeout;
    case CURLE_FILESIZE_EXCEEDED:
        return HttpError::TooLarge;
    case CURLE_WRITE_ERROR:
        return overCap ? HttpError::TooLarge : HttpError::Network;
    default:
        return HttpError::Network;
    }
}

// Counts bytes as they arrive: a body without a length (chunked, or a server that
// lies) is stopped the moment it would pass the cap.
std::size_t onBodyBytes(char* bytes, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<HttpTransfer*>(user);
    std::size_t n = size * count;
    std::vector<char>& data = transfer->body;
    if (n > transfer->settings.maxBodyBytes - data.size()) {
        transfer->overCap = true;
        return CURL_WRITEFUNC_ERROR;
    }
    data.insert(data.end(), bytes, bytes + n);
    return n;
}

// [SECTION] worker

class Worker {
public:
    explicit Worker(StatePtr state) : _state(std::move(state)), _multi(_state->multi) {}

    void run()
    {
        for (;;) {
            std::vector<std::unique_ptr<HttpTransfer>> starting;
            std::vector<std::unique_ptr<HttpTransfer>> abandoned;
            bool stop = false;
            {
                std::lock_guard<std::mutex> lock(_state->mutex);
                stop = _state->stopping;
                auto cancelled = [&](const std::unique_ptr<HttpTransfer>& t) { return !_state->open.contains(t->id); };
                for (auto& t : _running) {
                    if (cancelled(t)) {
                        _state->inWorker.erase(t->id);
                        abandoned.push_back(std::move(t));
                    }
                }
                std::erase(_running, nullptr);
                auto limit = static_cast<std::size_t>(std::max(1, _state->settings.maxParallel));
                while (!stop && _running.size() + starting.size() < limit && !_state->waiting.empty()) {
                    auto t = std::move(_state->waiting.front());
                    _state->waiting.pop_front();
                    if (!cancelled(t)) {
                        starting.push_back(std::move(t));
                    } else {
                        _state->inWorker.erase(t->id);
                        abandoned.push_back(std::move(t));
                    }
                }
            }
            if (!abandoned.empty()) {
                _state->workerLeft.notify_all();
            }
            for (auto& t : abandoned) {
                release(*t);
            }
            if (stop) {
                break;
            }
            for (auto& t : starting) {
                if (begin(*t)) {
                    _running.push_back(std::move(t));
                } else {
                    answer(*t, HttpError::Network, 0, "could not start the transfer");
                }
            }
            int active = 0;
            curl_multi_perform(_multi, &active);
            // A finished transfer frees a place for a waiting one: go round at once.
            if (collectFinished() == 0) {
                curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
            }
        }
        abortEverything();
    }

private:
    bool begin(HttpTransfer& t)
    {
        t.easy = curl_easy_init();
        if (t.easy == nullptr) {
            return false;
        }
        const HttpSettings& s = t.settings;
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, HttpClient::kMaxRedirects);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.connectTimeout.count()));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(s.totalTimeout.count()));
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, s.lowSpeedLimit);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(s.lowSpeedTime.count()));
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBodyBytes));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // A proxy named in the environment would carry the traffic somewhere else.
        curl_easy_setopt(e, CURLOPT_PROXY, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "lark-http/1");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBodyBytes);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        if (curl_multi_add_handle(_multi, e) != CURLM_OK) {
            curl_easy_cleanup(e);
            t.easy = nullptr;
            return false;
        }
        return true;
    }

    void release(HttpTransfer& t)
    {
        if (t.easy != nullptr) {
            curl_multi_remove_handle(_multi, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
    }

    int collectFinished()
    {
        int finished = 0;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
            if (msg->msg != CURLMSG_DONE) {
                continue;
            }
            // The message dies with the handle: copy what is needed first.
            CURL* easy = msg->easy_handle;
            CURLcode result = msg->data.result;
            auto it = std::find_if(_running.begin(), _running.end(),
                                   [easy](const auto& t) { return t->easy == easy; });
            if (it == _running.end()) {
                continue;
            }
            std::unique_ptr<HttpTransfer> t = std::move(*it);
            _running.erase(it);
            finish(*t, result);
            ++finished;
        }
        return finished;
    }

    void finish(HttpTransfer& t, CURLcode result)
    {
        long code = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        release(t);
        if (result == CURLE_OK && code >= 200 && code < 300) {
            answer(t, HttpError::None, code, {});
        } else if (result == CURLE_OK) {
            answer(t, HttpError::Status, code, "HTTP status " + std::to_string(code));
        } else {
            HttpError error = classify(result, t.overCap);
            // A broken transfer's partial body must not pass for an answer.
            t.body.clear();
            std::string why = error == HttpError::TooLarge
                                  ? "body larger than " + std::to_string(t.settings.maxBodyBytes) + " bytes"
                              : t.errorText[0] != '\0' ? std::string(t.errorText)
                                                        : std::string(curl_easy_strerror(result));
            answer(t, error, code, std::move(why));
        }
    }

    void abortEverything()
    {
        std::deque<std::unique_ptr<HttpTransfer>> waiting;
        {
            std::lock_guard<std::mutex> lock(_state->mutex);
            waiting.swap(_state->waiting);
        }
        // Running ones first, in the order they were sent, then those still waiting.
        std::move(waiting.begin(), waiting.end(), std::back_inserter(_running));
        for (auto& t : _running) {
            release(*t);
            t->body.clear();
            answer(*t, HttpError::Aborted, 0, kAbortedText);
        }
        _running.clear();
    }

    // Posts first, then lets a blocked send() go: its answer is queued when it returns.
    void answer(HttpTransfer& t, HttpError error, long code, std::string why)
    {
        postAnswer(_state, t.id,
                   HttpResponse(error, code, std::move(t.body), std::move(why), std::move(t.tag), std::move(t.url)));
        {
            std::lock_guard<std::mutex> lock(_state->mutex);
            _state->inWorker.erase(t.id);
        }
        _state->workerLeft.notify_all();
    }

    StatePtr _state;
    CURLM* _multi;
    std::vector<std::unique_ptr<HttpTransfer>> _running;
};

} // namespace

// [SECTION] client

HttpClient* HttpClient::getInstance()
{
    static HttpClient* client = new HttpClient();
    return client;
}

HttpClient::HttpClient() : HttpClient([]() -> void* { return curl_multi_init(); }) {}

HttpClient::HttpClient(MultiHandleFactory makeMultiHandle) : _state(std::make_shared<State>())
{
    initCurlOnce();
    _state->makeMulti = std::move(makeMultiHandle);
}

HttpClient::~HttpClient()
{
    shutdown();
}

HttpClient::RequestId HttpClient::send(const HttpRequest& request)
{
    return start(request, checkAddress(request.getUrl()));
}

HttpClient::RequestId HttpClient::refuse(const HttpRequest& request, std::string reason)
{
    // A refusal must never read as a success, whatever the caller gave as reason.
    return start(request, reason.empty() ? std::string("request refused") : std::move(reason));
}

HttpClient::RequestId HttpClient::start(const HttpRequest& request, std::string refusal)
{
    auto transfer = std::make_unique<HttpTransfer>();
    transfer->url = request.getUrl();
    transfer->tag = request.getTag();
    double now = Director::getInstance()->getTotalTime();

    std::unique_lock<std::mutex> lock(_state->mutex);
    RequestId id = _state->nextId++;
    transfer->id = id;
    transfer->settings = _state->settings;
    _state->record.push_back({now, request.getUrl(), request.getTag()});
    _state->open.emplace(id, request.getResponseCallback());
    auto answerAtOnce = [&](HttpError error, std::string why) {
        lock.unlock();
        postAnswer(_state, id,
                   HttpResponse(error, 0, {}, std::move(why), std::move(transfer->tag), std::move(transfer->url)));
        return id;
    };
    if (!refusal.empty()) {
        return answerAtOnce(HttpError::Refused, std::move(refusal));
    }
    if (_state->stopping) {
        return answerAtOnce(HttpError::Aborted, kAbortedText);
    }
    if (!_state->worker.joinable()) {
        _state->multi = static_cast<CURLM*>(_state->makeMulti());
        if (_state->multi == nullptr) {
            // The machine's failure (memory, sockets), not the caller's: said once
            // until libcurl starts again.
            if (!_state->multiFailed) {
                log("http: libcurl could not start (no multi handle); requests fail");
            }
            _state->multiFailed = true;
            return answerAtOnce(HttpError::Network, kNoMultiText);
        }
        _state->multiFailed = false;
        _state->worker = std::thread([state = _state] { Worker(state).run(); });
    }
    _state->waiting.push_back(std::move(transfer));
    _state->inWorker.insert(id);
    curl_multi_wakeup(_state->multi);
    if (_state->blockingSend) {
        // Bounded by the transfer's own time-outs, or by a shutdown from another thread.
        _state->workerLeft.wait(lock, [&] { return !_state->inWorker.contains(id); });
    }
    return id;
}

void HttpClient::cancel(RequestId id)
{
    HttpCallback dropped;
    std::lock_guard<std::mutex> lock(_state->mutex);
    auto it = _state->open.find(id);
    if (it == _state->open.end()) {
        return;
    }
    dropped = std::move(it->second);
    _state->open.erase(it);
    if (_state->multi != nullptr) {
        curl_multi_wakeup(_state->multi);
    }
    // `dropped` dies after the lock is released (declared first): a callback's captures
    // may call back into the client from their destructors.
}

void HttpClient::cancelAll()
{
    std::unordered_map<RequestId, HttpCallback> dropped;
    std::lock_guard<std::mutex> lock(_state->mutex);
    dropped.swap(_state->open);
    if (_state->multi != nullptr) {
        curl_multi_wakeup(_state->multi);
    }
}

void HttpClient::shutdown()
{
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        if (!_state->worker.joinable()) {
            return;
        }
        _state->stopping = true;
        curl_multi_wakeup(_state->multi);
        worker = std::move(_state->worker);
    }
    worker.join();
    std::lock_guard<std::mutex> lock(_state->mutex);
    curl_multi_cleanup(_state->multi);
    _state->multi = nullptr;
    _state->stopping = false;
}

void HttpClient::setSettings(const HttpSettings& settings)
{
    // libcurl reads a zero time-out as "no limit": that must never happen by mistake.
    bool valid = settings.connectTimeout.count() > 0 && settings.totalTimeout.count() > 0 &&
                 settings.maxBodyBytes > 0 && settings.maxParallel > 0 && settings.lowSpeedLimit >= 0 &&
                 settings.lowSpeedTime.count() >= 0;
    LARK_ASSERT(valid, "HTTP time-outs and limits must be positive");
    if (!valid) {
        return;
    }
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->settings = settings;
    if (_state->multi != nullptr) {
        curl_multi_wakeup(_state->multi); // more room to run waiting requests
    }
}

void HttpClient::setBlockingSend(bool blocking)
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->blockingSend = blocking;
}

HttpSettings HttpClient::getSettings() const
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->settings;
}

std::size_t HttpClient::getPendingCount() const
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->open.size();
}

bool HttpClient::isPending(RequestId id) const
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->open.contains(id);
}

std::vector<HttpRequestRecord> HttpClient::getRequestRecord() const
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->record;
}

std::string HttpClient::dumpJson() const
{
    std::vector<HttpRequestRecord> record = getRequestRecord();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const HttpRequestRecord& entry : record) {
        // A tag may hold an app name from the catalogue: a stray byte must not break the JSON.
        std::string url = sanitizeUtf8(entry.url);
        std::string tag = sanitizeUtf8(entry.tag);
        writer.StartObject();
        writer.Key("t");
        writer.Double(std::round(entry.time * 1e6) / 1e6); // frame times are float sums
        writer.Key("url");
        writer.String(url.data(), static_cast<rapidjson::SizeType>(url.size()));
        writer.Key("tag");
        writer.String(tag.data(), static_cast<rapidjson::SizeType>(tag.size()));
        writer.EndObject();
    }
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void HttpClient::clearRequestRecord()
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->record.clear();
}

} // namespace lark
