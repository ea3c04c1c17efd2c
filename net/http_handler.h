// The web services' requests: form fields (an ACTION name and its parameters, form-encoded),
// the synchronous request any thread may make, and the posting thread that makes queued
// requests one after another and hands each reply to its callback. Every service address is
// requested over HTTPS, whatever scheme it was written with; a failed request gives the empty
// reply, and callers judge a reply by its first characters ("OK:" is valid).
#pragma once

#include "platform/http.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kelm {

// The request settings of every web service exchange.
platform::HttpOptions WebRequestOptions();

// Each byte: a blank becomes "+", A-Z a-z 0-9 "-" "." "_" "~" stay, every other byte becomes
// "%" and two upper-case hexadecimal digits.
std::string Encode(const std::string& Source);
// Appends Encode(Name) "=" Encode(Value), with "&" in front unless Data is empty.
void POSTData_AddParam(std::string& Data, const std::string& Name, const std::string& Value);
// Every "http://" (any letter case) becomes "https://".
std::string SecureUrl(const std::string& Url);
// A POST of Data (a GET when it is empty) to the URL made secure; the reply's body, or the
// empty text when the connection or the request failed. Blocks the calling thread.
std::string POSTData_Reply(const std::string& Url, const std::string& Data);
// The URL canonicalised and split; false when it is no absolute URL.
bool CrackURL(const std::string& Url, platform::UrlParts& Parts);

// Replies of the league service: "ERR..." is an error except "ERR401..." (not authorised).
bool IsError(const std::string& Text);
bool IsError401(const std::string& Text);
// "ERR402+17" gives "Incompatible Version On Line: 17"; an unknown code "Unknown Error".
std::string CreateErrorMessage(const std::string& Error);
// Removes every part from a "<" to the next ">" (a ">" before any "<" stays).
std::string RemoveHTML(const std::string& Text);
std::string ParseHTMLErrorMessages(const std::string& Text);

// A reply handler; called on the posting thread with the reply (empty when the request failed).
using THTTPCallback = std::function<void(const std::string& Reply)>;

// The posting thread: requests are made in queue order; the thread ends when the queue runs
// dry, and the next request starts a new one.
class TSHTTPHandler {
public:
    TSHTTPHandler() = default;
    ~TSHTTPHandler();
    TSHTTPHandler(const TSHTTPHandler&) = delete;
    TSHTTPHandler& operator=(const TSHTTPHandler&) = delete;

    void POSTData(const std::string& Url, const std::string& Data, THTTPCallback Callback);
    // Waits until every queued request was made and its callback ran.
    void WaitIdle();
    // How many posting threads were started so far.
    int32_t ThreadsStarted() const;

    // The request itself; POSTData_Reply unless a test routes it elsewhere.
    std::function<std::string(const std::string& Url, const std::string& Data)> Request =
        POSTData_Reply;

private:
    struct TEntry {
        std::string Url, Data;
        THTTPCallback Callback;
    };
    void Execute();

    std::mutex FStart;
    mutable std::mutex FCrit;
    std::condition_variable Idle;
    std::deque<TEntry> FList;
    bool FRunning = false; // a thread takes entries; cleared in the step that finds none
    bool FBusy = false;    // an entry is being made
    int32_t Started = 0;
    std::thread Thread;
};

// The program's posting thread; made at start, freed at the end.
extern std::unique_ptr<TSHTTPHandler> HTTPHandler;
// Queues the request on HTTPHandler; does nothing without one (at shutdown).
void POSTData(const std::string& Url, const std::string& Data, THTTPCallback Callback);

} // namespace kelm
