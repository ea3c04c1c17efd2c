// HTTP requests through libcurl; see http.h.
#include "platform/http.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace kelm::platform {

namespace {

// Guards TrustedAuthorities, which SetHttpTrustedAuthorities may replace while requests on other
// threads read it.
std::mutex AuthoritiesLock;
std::string TrustedAuthorities;

// Both request functions call this before they make a handle. The first caller runs
// curl_global_init, and callers on other threads wait until it has finished.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Ends a transfer when no byte went either way for the time-out.
struct Stall {
    uint32_t timeoutMs;
    // No real total is -1, so the first call of Progress sees a change and restarts the clock,
    // even when 0 bytes have moved.
    curl_off_t moved = -1;
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
};

// libcurl calls this also while nothing moves, which is how silence gets noticed. With timeoutMs
// 5000 and the total stuck at 300 bytes, it returns 0 until more than 5000 ms have passed since
// the last change, then 1, and a nonzero return makes curl_easy_perform fail.
int Progress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    auto& s = *static_cast<Stall*>(user);
    const auto now = std::chrono::steady_clock::now();
    // Both directions count together, so an upload that still advances keeps the exchange alive
    // before any reply has begun.
    if (down + up != s.moved) {
        s.moved = down + up;
        s.since = now;
        return 0;
    }
    return now - s.since > std::chrono::milliseconds(s.timeoutMs) ? 1 : 0;
}

// The body never holds more than limit bytes, and Write relies on that. The overflow flag lets
// HttpRequest tell this bound from other transfer errors.
struct Sink {
    std::string* body;
    size_t limit;
    bool overflow = false;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
    auto& sink = *static_cast<Sink*>(user);
    const size_t bytes = size * count;
    // Comparing with the room left avoids a sum that could wrap. With a limit of 100 and 90 bytes
    // held, 10 more are taken and 11 are refused whole.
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

// A part the URL lacks gives an empty string, as a failed query does. The text belongs to
// libcurl's allocator, so it is copied and then released with curl_free.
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

namespace {

using Headers = std::unique_ptr<curl_slist, ListDeleter>;

// When the append fails, the list built so far stays owned and intact, and the request goes out
// without this header.
void AddHeader(Headers& headers, const std::string& h) {
    curl_slist* l = curl_slist_append(headers.get(), h.c_str());
    if (l) {
        (void)headers.release();
        // The append returns the same head once the list has an entry. Without the release()
        // before it, reset() would free the very list it is meant to keep.
        headers.reset(l);
    }
}

// What every request of the process shares: HTTPS only with the peer checked, no redirects, no
// cache, and the time-outs.
void Configure(CURL* c, const std::string& Url, const HttpOptions& Options, Headers& headers,
               Stall& stall) {
    AddHeader(headers, "Accept: " + Options.Accept);
    AddHeader(headers, "Pragma: no-cache");
    AddHeader(headers, "Cache-Control: no-cache");
    std::string authorities;
    {
        // The name is copied out so that the lock is not held while the handle is set up.
        std::lock_guard g(AuthoritiesLock);
        authorities = TrustedAuthorities;
    }
    curl_easy_setopt(c, CURLOPT_URL, Url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its time-outs, since those act on the whole process and
    // not just on the calling thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host asked for; the peer check alone
    // would accept a valid certificate of another host.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!authorities.empty()) {
        // curl copies the text.
        curl_easy_setopt(c, CURLOPT_CAINFO, authorities.c_str());
        // Drops the default directory of authorities, which would otherwise still count beside the
        // chosen file.
        curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(c, CURLOPT_USERAGENT, Options.UserAgent.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(Options.ConnectTimeoutMs));
    // A transfer that moves no byte for the send or receive time-out has stalled.
    stall.timeoutMs = std::max(Options.SendTimeoutMs, Options.ReceiveTimeoutMs);
    // Progress is not called unless this is 0. The handle keeps only the address of stall, so the
    // caller's object must outlive the transfer.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &stall);
}

// State shared by the header and body callbacks of one HttpStream call. The two function pointers
// refer to the caller's arguments and are valid only during that call.
struct Stream {
    CURL* curl = nullptr;
    const std::function<bool(const HttpStreamHead&)>* head = nullptr;
    const std::function<bool(std::string_view)>* piece = nullptr;
    HttpStreamHead seen;
    bool headDone = false;
    bool stopped = false;

    // Hands over the head at most once. Later calls return true without asking again, so a refusal
    // must be acted on by the call that receives it.
    bool GiveHead() {
        if (headDone) return true;
        headDone = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &seen.Status);
        curl_off_t length = -1;
        if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            seen.ContentLength = length;
        return (*head)(seen);
    }
};

// libcurl passes one header line per call. The name is matched without regard to case, so
// "Content-Range: bytes 0-99/500" with its line end stores "bytes 0-99/500".
size_t StreamHeader(char* data, size_t size, size_t count, void* user) {
    auto& s = *static_cast<Stream*>(user);
    const std::string_view line(data, size * count);
    // A new status line (after a "100 Continue", say) starts the headers again.
    if (line.substr(0, 5) == "HTTP/") s.seen.ContentRange.clear();
    constexpr std::string_view kRange = "content-range:";
    if (line.size() > kRange.size()) {
        bool same = true;
        for (size_t i = 0; i < kRange.size() && same; ++i) {
            char ch = line[i];
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
            same = ch == kRange[i];
        }
        if (same) {
            std::string_view value = line.substr(kRange.size());
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() &&
                   (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
                value.remove_suffix(1);
            s.seen.ContentRange = std::string(value);
        }
    }
    // Any other count would make libcurl fail the transfer, so lines of no interest are accepted
    // in full too.
    return size * count;
}

size_t StreamWrite(char* data, size_t size, size_t count, void* user) {
    auto& s = *static_cast<Stream*>(user);
    const size_t bytes = size * count;
    // The head goes out before the first piece, and a refused head means that Piece is not called.
    // Returning 0 for a block with bytes in it makes libcurl end the transfer with a write error.
    if (!s.GiveHead() || !(*s.piece)(std::string_view(data, bytes))) {
        s.stopped = true;
        return 0;
    }
    return bytes;
}

} // namespace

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
    Headers headers;
    Stall stall{0};
    Configure(c, Url, Options, headers, stall);
    if (!FormBody.empty()) AddHeader(headers, "Content-type: application/x-www-form-urlencoded");
    // Set only after the last AddHeader, because the first append is what creates the list head.
    // The handle does not copy the list, so headers must live until the transfer ends.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // Bounds the whole exchange: with the default time-outs this is 3 * (5000 + 5000 + 5000) =
    // 45000 ms.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS,
                     long(3) * (long(Options.ConnectTimeoutMs) + long(Options.SendTimeoutMs) +
                                long(Options.ReceiveTimeoutMs)));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    // Lets libcurl refuse a reply by its declared length before reading the body; Write still
    // enforces the bound when no length is declared. The option takes a long, hence the range
    // check.
    if (Options.MaxReplyBytes <= size_t(0x7FFFFFFF))
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE, long(Options.MaxReplyBytes));
    if (!FormBody.empty()) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // libcurl keeps the pointer and does not copy the body. The explicit size below lets the
        // body contain zero bytes.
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
    // A status such as 404 also ends up here, because no option turns HTTP error codes into
    // transfer errors.
    reply.Ok = true;
    reply.Body = std::move(body);
    return reply;
}

HttpStreamResult HttpStream(const std::string& Url, const std::vector<std::string>& ExtraHeaders,
                            const HttpOptions& Options,
                            const std::function<bool(const HttpStreamHead&)>& Head,
                            const std::function<bool(std::string_view)>& Piece) {
    GlobalInit();
    HttpStreamResult result;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        result.NoHandle = true;
        result.Error = "no HTTP handle";
        return result;
    }
    CURL* c = curl.get();
    Headers headers;
    // Unlike HttpRequest, no limit on the total time is set, so a long download may run on as long
    // as bytes keep moving.
    Stall stall{0};
    Configure(c, Url, Options, headers, stall);
    for (const std::string& h : ExtraHeaders)
        AddHeader(headers, h);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    Stream stream;
    stream.curl = c;
    stream.head = &Head;
    stream.piece = &Piece;
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, StreamHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &stream);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, StreamWrite);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &stream);
    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // The status stays 0 until a status line arrives. A body cut off midway therefore gives
    // Replied true and Completed false.
    result.Replied = status != 0;
    if (result.Replied && !stream.headDone && !stream.stopped) {
        // A reply without a body still tells its status.
        stream.GiveHead();
    }
    if (rc != CURLE_OK) {
        long osError = 0;
        if (!result.Replied && curl_easy_getinfo(c, CURLINFO_OS_ERRNO, &osError) == CURLE_OK)
            result.SystemError = static_cast<int>(osError);
        result.Error = curl_easy_strerror(rc);
        return result;
    }
    result.Completed = true;
    return result;
}

std::optional<UrlParts> CrackUrl(const std::string& Url) {
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    // With no flags set, no scheme is guessed, so a URL without one is refused.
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
        // Testing n before each further digit keeps it small however long the text is. For "65536"
        // the loop ends with 65536, and the check after it refuses that.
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
