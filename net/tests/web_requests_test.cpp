// The web services' requests: the form encoding, the error texts of the league's replies, the
// posting thread's order, and real HTTPS exchanges with a loopback server (certificates
// checked, replies bounded, the 5 s time-out).
#include "net/http_handler.h"
#include "net/tests/web_peer.h"
#include "platform/clock.h"

#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kelm {
namespace {

// Letters, digits and "-._~" pass unchanged, a space becomes "+", and other bytes become "%" and
// two upper-case hex digits. The case with the zero byte gives its length, because a plain literal
// would end at that byte.
TEST(WebRequests, FormFieldsAreEncodedByteByByte) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"a b&c", "a+b%26c"},
        {"\xE9", "%E9"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"/+=%?", "%2F%2B%3D%25%3F"},
        {std::string("\0\x7F\xFF", 3), "%00%7F%FF"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encode(c.in), c.out) << c.in;
    std::string data;
    POSTData_AddParam(data, "ACTION", "GETLIST");
    EXPECT_EQ(data, "ACTION=GETLIST");
    // The "&" is put in only when data already holds something, and names are encoded just like
    // values.
    POSTData_AddParam(data, "U SER", "x&y");
    EXPECT_EQ(data, "ACTION=GETLIST&U+SER=x%26y");
}

// The scheme is matched in any letter case and anywhere in the text, so even an address inside a
// query is changed. Other schemes stay as they are.
TEST(WebRequests, EveryPlainSchemeBecomesSecure) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"HTTP://ms.test/list.php", "https://ms.test/list.php"},
        {"http://a/?next=HtTp://b", "https://a/?next=https://b"},
        {"https://ms.test/", "https://ms.test/"},
        {"ftp://ms.test/", "ftp://ms.test/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecureUrl(c.in), c.out) << c.in;
}

// The text after the first "+" is copied as it stands, so "ERR404+2+3" ends in "2+3" and "ERR500+"
// in nothing. Without a "+" the line is given as -1. An unknown code still yields a text.
TEST(WebRequests, LeagueErrorRepliesBecomeTexts) {
    const struct {
        const char *in, *out;
    } messages[] = {
        {"ERR400", "Bad Request On Line: -1"},
        {"ERR401+3", "Unauthorised On Line: 3"},
        {"ERR402+17", "Incompatible Version On Line: 17"},
        {"err403+1", "Unsupported Mod On Line: 1"},
        {"ERR404+2+3", "Incorrect Mod Version On Line: 2+3"},
        {"ERR500+", "Internal Server Error On Line: "},
        {"ERR503", "Service Unavailable On Line: -1"},
        {"err999", "Unknown Error On Line: -1"},
    };
    for (const auto& m : messages)
        EXPECT_EQ(CreateErrorMessage(m.in), m.out) << m.in;
    EXPECT_TRUE(IsError("ERR500"));
    // 401 is kept out of IsError and has its own check, so a caller that must notice both has to
    // ask both.
    EXPECT_FALSE(IsError("ERR401"));
    EXPECT_TRUE(IsError401("ERR401+4"));
    EXPECT_FALSE(IsError("OK:ERR"));
    const struct {
        const char *in, *out;
    } html[] = {
        {"<html><b>down</b></html>", "down"},
        {"a <b>bold</b> word, then more", "a bold word, then more"},
        {"1 > 0 <i>x", "1 > 0 x"},
        {"cut <here", "cut "},
    };
    // Outside a tag a ">" is ordinary text and stays, while a "<" that is never closed takes the
    // rest of the text with it.
    for (const auto& h : html)
        EXPECT_EQ(RemoveHTML(h.in), h.out) << h.in;
    EXPECT_EQ(ParseHTMLErrorMessages("<b>x</b>"), "<b>x</b>");
}

TEST(WebRequests, QueuedRequestsRunInOrderOnOneThreadThatEndsWhenTheQueueRunsDry) {
    TSHTTPHandler handler;
    std::mutex lock;
    std::vector<std::string> made;
    std::vector<std::thread::id> threads;
    // Stands in for the network. The 2 ms pause keeps the queue from running dry while the loop
    // below is still posting; otherwise the thread could end early and a second one be started.
    handler.Request = [&](const std::string& url, const std::string& data) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return url + "?" + data;
    };
    std::vector<std::string> replies;
    for (int i = 0; i < 10; ++i)
        handler.POSTData("u" + std::to_string(i), "d", [&](const std::string& reply) {
            // The callbacks run on the posting thread, not on the test's. The vectors are read
            // without the lock only after WaitIdle has returned.
            std::lock_guard g(lock);
            replies.push_back(reply);
            threads.push_back(std::this_thread::get_id());
        });
    handler.WaitIdle();
    ASSERT_EQ(replies.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(replies[size_t(i)], "u" + std::to_string(i) + "?d");
    for (const auto& t : threads)
        EXPECT_EQ(t, threads[0]);
    EXPECT_EQ(handler.ThreadsStarted(), 1);
    // A request may be posted without a callback. The queue has run dry by now, so this one needs
    // a new thread.
    handler.POSTData("again", "", nullptr);
    handler.WaitIdle();
    EXPECT_EQ(handler.ThreadsStarted(), 2) << "the ended thread is replaced";
}

TEST(WebRequests, RequestsGoSecureToTheServerAndItsCertificateIsChecked) {
    test::TWebPeer peer;
    ASSERT_TRUE(peer.Running());
    peer.SetReply("PING", "OK:pong");
    peer.SetReply("/version", "QVPV");
    EXPECT_EQ(POSTData_Reply(peer.Url("/ms.php"), "ACTION=PING&X=1"), "OK:pong");
    EXPECT_EQ(POSTData_Reply(peer.Url("/version"), ""), "QVPV");
    const auto log = peer.Log();
    // Only the two requests under test are counted; the peer leaves its own "/_reply" and "/_log"
    // calls out. The log is fetched before the trusted authorities are changed, as it travels over
    // HTTPS too.
    ASSERT_EQ(log.size(), 2u);
    const auto& post = log[0];
    EXPECT_EQ(post[0], "POST");
    EXPECT_EQ(post[1], "/ms.php");
    EXPECT_EQ(post[2], "ACTION=PING&X=1");
    EXPECT_EQ(post[3], "application/x-www-form-urlencoded");
    EXPECT_EQ(log.back()[0], "GET") << "no data: a GET";

    // A server whose certificate no trusted authority signed is not spoken to.
    platform::SetHttpTrustedAuthorities("/nonexistent/ca.pem");
    // A refused certificate shows only as an empty reply, the same result as for the other
    // failures tested here.
    EXPECT_EQ(POSTData_Reply(peer.Url("/ms.php"), "ACTION=PING"), "");
    platform::SetHttpTrustedAuthorities("");
    EXPECT_EQ(POSTData_Reply(peer.Url("/ms.php"), "ACTION=PING"), "")
        << "the system's authorities do not know the test's";
}

TEST(WebRequests, OverlongAndLateRepliesCountAsFailures) {
    test::TWebPeer peer;
    ASSERT_TRUE(peer.Running());
    peer.SetReply("BIG", "__BIG__");
    EXPECT_EQ(POSTData_Reply(peer.Url("/"), "ACTION=BIG"), "") << "2 MiB is beyond the bound";
    peer.SetReply("HANG", "__HANG__");
    const uint32_t start = platform::GetTickCount();
    EXPECT_EQ(POSTData_Reply(peer.Url("/"), "ACTION=HANG"), "");
    // Unsigned subtraction stays right when the tick count wraps: from 4294967000 to 4704 it gives
    // 296 + 4704 = 5000.
    const uint32_t took = platform::GetTickCount() - start;
    // The lower bound leaves half a second of slack below the time-out; the upper one lies just
    // under the server's 8 s, so a client that waited for the answer would fail.
    EXPECT_GE(took, 4500u) << "the receive time-out is 5000 ms";
    EXPECT_LT(took, 7900u) << "given up before the server's 8 s answer";
    EXPECT_EQ(POSTData_Reply("http://127.0.0.1:1/", "ACTION=X"), "") << "nobody listens";
}

TEST(WebRequests, UrlsAreSplitIntoTheirParts) {
    platform::UrlParts p;
    ASSERT_TRUE(CrackURL("https://user:pw@ms.test:8443/a/../list.php?x=1", p));
    EXPECT_EQ(p.Scheme, "https");
    EXPECT_EQ(p.User, "user");
    EXPECT_EQ(p.Password, "pw");
    EXPECT_EQ(p.Host, "ms.test");
    EXPECT_EQ(p.Port, 8443);
    // The ".." has removed "/a", and the query stays part of Object.
    EXPECT_EQ(p.Object, "/list.php?x=1");
    // The same p is used again, so the defaults, 443 for https and "/" for the missing path, must
    // replace the earlier 8443 and "/list.php?x=1".
    ASSERT_TRUE(CrackURL("https://ms.test", p));
    EXPECT_EQ(p.Port, 443);
    EXPECT_EQ(p.Object, "/");
    EXPECT_FALSE(CrackURL("not a url", p));
}

} // namespace
} // namespace kelm
