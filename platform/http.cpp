// HTTP requests through libcurl; see http.h.
#include "platform/http.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace kelm::platform {

namespace {

std::mutex AuthoritiesLock;
std::string TrustedAuthorities;

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Ends a transfer when no byte went either way for the time-out.
struct Stall {
    uint32_t timeoutMs;
    curl_off_t moved = -1;
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
};

int Progress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    auto& s = *static_cast<Stall*>(user);
    const auto now = std::chrono::steady_clock::now();
    if (down + up != s.moved) {
        s.moved = down + up;
        s.since = now;
        return 0;
    }
    return now - s.since > std::chrono::milliseconds(s.timeoutMs) ? 1 : 0;
}

struct Sink {
    std::string* body;
    size_t limit;
    bool overflow = false;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
    auto& sink = *static_cast<Sink*>(user);
    const size_t bytes = size * count;
    if (bytes > sink.limit - sink.body->size()) {
        sink.overflow = true;
        return 0; // stops the transfer
    }
    sink.body->append(data, bytes);
    return bytes;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

std::string UrlPart(CURLU* u, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(u, part, &text, flags) != CURLUE_OK || !text) return {};
    std::string out = text;
    curl_free(text);
    return out;
}

} // namespace

void SetHttpTrustedAuthorities(const std::string& PemFile) {
    std::lock_guard g(AuthoritiesLock);
    TrustedAuthorities = PemFile;
}

HttpReply HttpRequest(const std::string& Url, const std::string& FormBody,
                      const HttpOptions& Options) {
    GlobalInit();
    HttpReply reply;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        reply.Error = "no HTTP handle";
        return reply;
    }
    CURL* c = curl.get();
    std::string body;
    Sink sink{&body, Options.MaxReplyBytes};
    std::unique_ptr<curl_slist, ListDeleter> headers;
    auto addHeader = [&](const std::string& h) {
        curl_slist* l = curl_slist_append(headers.get(), h.c_str());
        if (l) {
            (void)headers.release();
            headers.reset(l);
        }
    };
    addHeader("Accept: " + Options.Accept);
    addHeader("Pragma: no-cache");
    addHeader("Cache-Control: no-cache");
    if (!FormBody.empty()) addHeader("Content-type: application/x-www-form-urlencoded");
    std::string authorities;
    {
        std::lock_guard g(AuthoritiesLock);
        authorities = TrustedAuthorities;
    }
    curl_easy_setopt(c, CURLOPT_URL, Url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!authorities.empty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, authorities.c_str());
        curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(c, CURLOPT_USERAGENT, Options.UserAgent.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(Options.ConnectTimeoutMs));
    // A transfer that moves no byte for the send or receive time-out has stalled.
    Stall stall{std::max(Options.SendTimeoutMs, Options.ReceiveTimeoutMs)};
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &stall);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS,
                     long(3) * (long(Options.ConnectTimeoutMs) + long(Options.SendTimeoutMs) +
                                long(Options.ReceiveTimeoutMs)));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    if (Options.MaxReplyBytes <= size_t(0x7FFFFFFF))
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE, long(Options.MaxReplyBytes));
    if (!FormBody.empty()) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, FormBody.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(FormBody.size()));
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        reply.Error = sink.overflow ? "the reply is too long" : curl_easy_strerror(rc);
        return reply;
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.Status);
    reply.Ok = true;
    reply.Body = std::move(body);
    return reply;
}

std::optional<UrlParts> CrackUrl(const std::string& Url) {
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, Url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    UrlParts p;
    p.Scheme = UrlPart(u.get(), CURLUPART_SCHEME);
    p.User = UrlPart(u.get(), CURLUPART_USER);
    p.Password = UrlPart(u.get(), CURLUPART_PASSWORD);
    p.Host = UrlPart(u.get(), CURLUPART_HOST);
    const std::string port = UrlPart(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    long n = 0;
    for (const char ch : port) {
        if (ch < '0' || ch > '9' || n > 65535) return std::nullopt;
        n = n * 10 + (ch - '0');
    }
    if (n > 65535) return std::nullopt;
    p.Port = uint16_t(n);
    p.Object = UrlPart(u.get(), CURLUPART_PATH);
    if (p.Object.empty()) p.Object = "/";
    const std::string query = UrlPart(u.get(), CURLUPART_QUERY);
    if (!query.empty()) p.Object += "?" + query;
    return p;
}

} // namespace kelm::platform
