// HTTP requests through libcurl, as the game's web services use them: one request at a time on
// the calling thread, a GET without a body or a form POST with one. Only HTTPS is spoken, the
// server's certificate is checked against the system's authorities (or the one file a test
// trusts), redirects are not followed, and a reply is read up to a fixed bound: a longer one
// counts as a failure, so a hostile server cannot make the game hold what it sends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelm::platform {

struct HttpOptions {
    std::string UserAgent;
    std::string Accept = "*/*";
    uint32_t ConnectTimeoutMs = 5000;
    // A request fails when no byte comes for this long; the whole exchange is also bounded, at
    // three times the sum of the time-outs, so a server that trickles cannot hold the caller.
    uint32_t SendTimeoutMs = 5000;
    uint32_t ReceiveTimeoutMs = 5000;
    size_t MaxReplyBytes = size_t(1) << 20;
};

struct HttpReply {
    bool Ok = false;   // the exchange completed (whatever the status code)
    long Status = 0;   // the HTTP status code when Ok
    std::string Body;  // the body as received when Ok, else empty
    std::string Error; // why not, for logs
};

// A GET when FormBody is empty, else a POST with the header
// "Content-type: application/x-www-form-urlencoded" and FormBody as its body. Nothing is cached
// and no cookies are kept.
HttpReply HttpRequest(const std::string& Url, const std::string& FormBody,
                      const HttpOptions& Options);

// What a streamed GET learns before the first byte of its body.
struct HttpStreamHead {
    long Status = 0;
    int64_t ContentLength = -1; // -1 when the server sent none
    std::string ContentRange;   // the Content-Range header's value; empty when none
};

struct HttpStreamResult {
    bool NoHandle = false;  // the HTTP library could not be set up
    bool Replied = false;   // a status line arrived
    bool Completed = false; // the exchange ended normally (the whole body arrived)
    int SystemError = 0;    // the system's error code when no connection could be made
    std::string Error;      // why not, for logs
};

// A GET whose body is handed over piece by piece as it arrives, for downloads too large to hold
// in memory. Head is called once, before the first piece (or at the end of a reply without a
// body); Head or Piece returning false ends the transfer there. MaxReplyBytes does not apply:
// the caller bounds what it keeps.
HttpStreamResult HttpStream(const std::string& Url, const std::vector<std::string>& ExtraHeaders,
                            const HttpOptions& Options,
                            const std::function<bool(const HttpStreamHead&)>& Head,
                            const std::function<bool(std::string_view)>& Piece);

// The authorities' file the requests of this process trust instead of the system's; empty
// restores the system's. Only the tests set it, for servers they start themselves.
void SetHttpTrustedAuthorities(const std::string& PemFile);

struct UrlParts {
    std::string Scheme, User, Password, Host;
    uint16_t Port = 0;  // the scheme's default when the URL gives none
    std::string Object; // the path followed by the query ("/" when the URL has no path)
};
// The URL canonicalised (percent-escapes normalised, dot segments resolved) and split; none when
// it is no absolute URL.
std::optional<UrlParts> CrackUrl(const std::string& Url);

} // namespace kelm::platform
