// The web services' requests; see http_handler.h.
#include "net/http_handler.h"

#include "platform/ascii_text.h"

namespace kelm {

// Encodes form fields, makes web requests and reads the error texts in their replies. A caller
// builds Data with POSTData_AddParam, then either blocks in POSTData_Reply or queues the request
// through POSTData. Queued entries are taken by a single posting thread, which runs each request
// and its callback before the next. FCrit guards the queue and the state flags, while FStart lets
// one caller at a time replace a thread that has ended.
std::unique_ptr<TSHTTPHandler> HTTPHandler;

platform::HttpOptions WebRequestOptions() {
    platform::HttpOptions o;
    o.UserAgent = "Indy Library";
    o.Accept = "*/*";
    o.ConnectTimeoutMs = 5000;
    o.SendTimeoutMs = 5000;
    o.ReceiveTimeoutMs = 5000;
    // The largest reply a service sends is a game list; a megabyte holds thousands of games.
    o.MaxReplyBytes = size_t(1) << 20;
    return o;
}

std::string Encode(const std::string& Source) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(Source.size());
    for (const char ch : Source) {
        // A plain char may be negative, which would index outside the hex table; as unsigned, byte
        // 0xE9 gives "%E9".
        const auto b = static_cast<unsigned char>(ch);
        if (b == ' ')
            out += '+';
        else if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                 b == '-' || b == '.' || b == '_' || b == '~')
            out += char(b);
        else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

void POSTData_AddParam(std::string& Data, const std::string& Name, const std::string& Value) {
    // Only the separators are added unencoded; an "&" or "=" inside a name or value becomes "%26"
    // or "%3D" and cannot split a field.
    if (!Data.empty()) Data += '&';
    Data += Encode(Name);
    Data += '=';
    Data += Encode(Value);
}

std::string SecureUrl(const std::string& Url) {
    static const std::string plain = "http://";
    std::string out;
    size_t i = 0;
    while (i < Url.size()) {
        // The whole text is searched, so an address carried inside a query is rewritten as well.
        if (Url.size() - i >= plain.size() &&
            platform::AsciiLower(Url.substr(i, plain.size())) == plain) {
            out += "https://";
            i += plain.size();
        } else {
            out += Url[i++];
        }
    }
    return out;
}

std::string POSTData_Reply(const std::string& Url, const std::string& Data) {
    const platform::HttpReply r = platform::HttpRequest(SecureUrl(Url), Data, WebRequestOptions());
    // A failed request and a successful one with an empty body look the same to the caller.
    return r.Ok ? r.Body : std::string();
}

bool CrackURL(const std::string& Url, platform::UrlParts& Parts) {
    auto p = platform::CrackUrl(Url);
    // Parts keeps its old value when the URL is refused.
    if (!p) return false;
    Parts = std::move(*p);
    return true;
}

bool IsError(const std::string& Text) {
    // ERR401 is left to IsError401, so a caller that tests only this one takes it for no error.
    return Text.starts_with("ERR") && !Text.starts_with("ERR401");
}

bool IsError401(const std::string& Text) {
    return Text.starts_with("ERR401");
}

std::string CreateErrorMessage(const std::string& Error) {
    const size_t plus = Error.find('+');
    // Without a "+" the whole text is the code and the line becomes "-1": "ERR404" gives
    // "Incorrect Mod Version On Line: -1".
    const std::string code = platform::AsciiLower(Error.substr(0, plus));
    const std::string line = plus == std::string::npos ? "-1" : Error.substr(plus + 1);
    static const std::pair<const char*, const char*> messages[] = {
        {"err400", "Bad Request"},           {"err401", "Unauthorised"},
        {"err402", "Incompatible Version"},  {"err403", "Unsupported Mod"},
        {"err404", "Incorrect Mod Version"}, {"err500", "Internal Server Error"},
        {"err503", "Service Unavailable"},
    };
    std::string message = "Unknown Error";
    for (const auto& [c, m] : messages)
        if (code == c) message = m;
    return message + " On Line: " + line;
}

std::string RemoveHTML(const std::string& Text) {
    std::string out;
    size_t i = 0;
    while (i < Text.size()) {
        if (Text[i] == '<') {
            const size_t close = Text.find('>', i);
            if (close == std::string::npos) break; // an open tag runs to the end
            i = close + 1;
        } else {
            out += Text[i++];
        }
    }
    return out;
}

std::string ParseHTMLErrorMessages(const std::string& Text) {
    return Text;
}

TSHTTPHandler::~TSHTTPHandler() {
    // Everything still queued is carried out first, so destruction can take as long as those
    // requests.
    WaitIdle();
    // Being idle does not mean the thread was joined, and destroying a joinable std::thread ends
    // the program.
    if (Thread.joinable()) Thread.join();
}

void TSHTTPHandler::POSTData(const std::string& Url, const std::string& Data,
                             THTTPCallback Callback) {
    std::lock_guard starting(FStart); // one caller at a time may replace the ended thread
    std::unique_lock g(FCrit);
    FList.push_back({Url, Data, std::move(Callback)});
    // A callback may post again: it runs while FRunning is set, so it returns here and the thread
    // does not try to join itself.
    if (FRunning) return; // the running thread takes it
    // The last thread found the queue empty and is ending (or has ended): a new one.
    g.unlock();
    // Assigning to a std::thread that is still joinable would end the program.
    if (Thread.joinable()) Thread.join();
    g.lock();
    if (FRunning) return;
    // Set before the thread exists, so that WaitIdle already counts it.
    FRunning = true;
    ++Started;
    Thread = std::thread([this] { Execute(); });
}

void TSHTTPHandler::Execute() {
    for (;;) {
        TEntry entry;
        {
            std::lock_guard g(FCrit);
            // The empty queue is seen and FRunning cleared under one lock. An entry is therefore
            // either found here or added later by a caller who sees that a new thread is needed.
            if (FList.empty()) {
                FRunning = false;
                Idle.notify_all();
                return;
            }
            entry = std::move(FList.front());
            FList.pop_front();
            // The entry has left FList, so this flag is what shows that work is still going on.
            FBusy = true;
        }
        // No lock is held during the request and the callback, so others can queue meanwhile.
        const std::string reply = Request ? Request(entry.Url, entry.Data) : std::string();
        if (entry.Callback) entry.Callback(reply);
        std::lock_guard g(FCrit);
        FBusy = false;
    }
}

void TSHTTPHandler::WaitIdle() {
    std::unique_lock g(FCrit);
    // Must not be called from a callback: FBusy stays set until the callback returns, so the wait
    // would not end.
    Idle.wait(g, [this] { return FList.empty() && !FBusy && !FRunning; });
}

int32_t TSHTTPHandler::ThreadsStarted() const {
    std::lock_guard g(FCrit);
    return Started;
}

void POSTData(const std::string& Url, const std::string& Data, THTTPCallback Callback) {
    // Without a handler the callback is not called at all, not even with an empty reply.
    if (HTTPHandler) HTTPHandler->POSTData(Url, Data, std::move(Callback));
}

} // namespace kelm
