// Redirections of the HTTP client between scripted servers on 127.0.0.1. Host names other
// than 127.0.0.1 are answered by a fake look-up with 127.0.0.1.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/HttpRecorder.h"
#include "tests/support/HttpTestCalls.h"
#include "tests/support/ScriptedHttpPeer.h"
#include "tests/support/WinsockFaults.h"
#include "transport/HttpProt/HttpCli.h"

namespace vantorell::transport {
namespace {

using test::httpAnswer;
using test::HttpRaised;
using test::raisedHttp;
using test::requestLines;
using test::ScriptedAnswer;
using test::ScriptedHttpPeer;
using Lines = std::vector<std::string>;

std::string Moved(const std::string& location, const char* status = "HTTP/1.0 302 Found") {
    return httpAnswer(status, {"Location: " + location}, "moved");
}

class HttpRedirect : public ::testing::Test {
protected:
    void SetUp() override {
        faults.api().gethostbyname = [](const std::string& name) {
            THostEnt entry;
            entry.h_name = name;
            entry.h_addr_list = {htonl(INADDR_LOOPBACK)};
            return std::optional<THostEnt>(entry);
        };
        client.SetTimeout(5);
    }

    test::ApiOverride faults;
    THttpCli client;
};

TEST_F(HttpRedirect, FollowedOnANewConnectionWithTheNewPath) {
    ScriptedHttpPeer peer({Moved("/new/doc.txt"), httpAnswer("HTTP/1.0 200 OK", {}, "here")});
    test::HttpRecorder events(client);
    client.SetURL(test::urlOf(peer, "/old/doc.txt"));
    client.GetASync();
    ASSERT_TRUE(events.waitDone());
    EXPECT_EQ(events.withoutStates(),
              (Lines{"connected", "header begin", "header data", "header data", "header data",
                     "header end", "location", "connected", "header begin", "header data",
                     "header data", "header end", "doc begin", "doc end", "done 1 0"}));
    EXPECT_EQ(events.document(), "here");
    ASSERT_EQ(peer.requests().size(), 2u);
    EXPECT_EQ(requestLines(peer.requests()[1]).at(0), "GET /new/doc.txt HTTP/1.0");
    EXPECT_EQ(client.Location(), test::urlOf(peer, "/new/doc.txt"));
    EXPECT_EQ(client.DocName(), "doc.txt");
    EXPECT_EQ(client.URL(), test::urlOf(peer, "/old/doc.txt"));
}

TEST_F(HttpRedirect, RelativeAndAbsoluteLocations) {
    struct Case {
        std::string location;  // {port} stands for the peer's port
        const char* target;
    };
    const Case cases[] = {
        {"next.htm", "GET /dir/next.htm HTTP/1.0"},
        {"../up.htm#part", "GET /dir/../up.htm HTTP/1.0"},
        {"http://127.0.0.1:{port}/abs?x=1", "GET /abs?x=1 HTTP/1.0"},
        {"//127.0.0.1:{port}/net", "GET /net HTTP/1.0"},
    };
    for (const auto& c : cases) {
        ScriptedHttpPeer target({httpAnswer("HTTP/1.0 200 OK", {}, "ok")});
        std::string location = c.location;
        const auto at = location.find("{port}");
        const bool absolute = at != std::string::npos;
        if (absolute) {
            location.replace(at, 6, target.portText());
        }
        std::vector<ScriptedAnswer> script{Moved(location, "HTTP/1.1 301 Moved Permanently")};
        if (!absolute) {
            script.emplace_back(httpAnswer("HTTP/1.0 200 OK", {}, "ok"));
        }
        ScriptedHttpPeer moving(script);
        client.SetURL(test::urlOf(moving, "/dir/page.htm?q=a/b"));
        EXPECT_EQ(raisedHttp([&] { client.Get(); }).code, 0) << c.location;
        const ScriptedHttpPeer& served = absolute ? target : moving;
        ASSERT_FALSE(served.requests().empty()) << c.location;
        EXPECT_EQ(requestLines(served.requests().back()).at(0), c.target) << c.location;
        EXPECT_EQ(client.StatusCode(), 200) << c.location;
    }
}

TEST_F(HttpRedirect, APostIsRepeatedAsAGet) {
    ScriptedHttpPeer peer({Moved("/done"), httpAnswer("HTTP/1.0 200 OK", {}, "ok")});
    test::HttpRecorder events(client);
    std::istringstream body("a=1&b=2");
    client.SetSendStream(&body);
    client.SetURL(test::urlOf(peer, "/form"));
    client.PostASync();
    ASSERT_TRUE(events.waitDone());
    EXPECT_EQ(events.events().back(), "done 1 0");
    EXPECT_EQ(client.RequestType(), httpGET);
    EXPECT_EQ(test::requestBody(peer.requests().at(0)), "a=1&b=2");
    const Lines second = requestLines(peer.requests().at(1));
    EXPECT_EQ(second.at(0), "GET /done HTTP/1.0");
    for (const auto& line : second) {
        EXPECT_NE(line.rfind("Content-", 0), 0u) << line;
    }
}

TEST_F(HttpRedirect, CredentialsStayWithTheirServer) {
    ScriptedHttpPeer other({Moved("/back"), httpAnswer("HTTP/1.0 200 OK", {}, "")});
    ScriptedHttpPeer first({Moved("http://other.test:" + other.portText() + "/b")});
    client.SetURL("http://analyst:s3cret@server.test:" + first.portText() + "/a");
    client.Get();
    EXPECT_EQ(requestLines(first.requests().at(0)).at(4),
              "Authorization: Basic YW5hbHlzdDpzM2NyZXQ=");
    ASSERT_EQ(other.requests().size(), 2u);
    for (const auto& request : other.requests()) {
        const Lines lines = requestLines(request);
        EXPECT_EQ(lines.at(3), "Host: other.test:" + other.portText());
        EXPECT_EQ(lines.size(), 4u) << request;
    }

    // Credentials in the location itself go with it.
    ScriptedHttpPeer third({httpAnswer("HTTP/1.0 200 OK", {}, "")});
    ScriptedHttpPeer fourth({Moved("http://u:p@other.test:" + third.portText() + "/c")});
    client.SetURL(test::urlOf(fourth, "/"));
    client.Get();
    EXPECT_EQ(requestLines(third.requests().at(0)).at(4), "Authorization: Basic dTpw");
}

TEST_F(HttpRedirect, ThroughAProxyTheProxyIsAskedAgain) {
    ScriptedHttpPeer proxy({Moved("http://other.test/b"), httpAnswer("HTTP/1.0 200 OK", {}, "b")});
    client.SetProxy("127.0.0.1:" + proxy.portText());
    client.SetURL("http://server.test/a");
    std::ostringstream document;
    client.SetRcvdStream(&document);
    client.Get();
    ASSERT_EQ(proxy.requests().size(), 2u);
    EXPECT_EQ(requestLines(proxy.requests()[0]).at(0), "GET http://server.test/a HTTP/1.0");
    EXPECT_EQ(requestLines(proxy.requests()[1]).at(0), "GET http://other.test/b HTTP/1.0");
    EXPECT_EQ(requestLines(proxy.requests()[1]).at(3), "Host: other.test");
    EXPECT_EQ(document.str(), "b");
    EXPECT_EQ(client.Location(), "http://other.test/b");
}

TEST_F(HttpRedirect, LocationsThatAreNotFollowed) {
    // A location beside a document that is no redirection.
    ScriptedHttpPeer created({httpAnswer("HTTP/1.0 201 Created", {"Location: /made/1"}, "made")});
    std::ostringstream document;
    client.SetRcvdStream(&document);
    client.SetURL(test::urlOf(created, "/make"));
    client.Get();
    EXPECT_EQ(document.str(), "made");
    EXPECT_EQ(created.requests().size(), 1u);

    ScriptedHttpPeer secure({Moved("https://server.test/a")});
    client.SetURL(test::urlOf(secure, "/a"));
    EXPECT_EQ(raisedHttp([&] { client.Get(); }),
              (HttpRaised{404, "cannot follow the redirection: not an http location"}));
    EXPECT_EQ(client.RequestDoneError(), httpErrRedirection);

    std::vector<ScriptedAnswer> loop(kHttpMaxRedirections + 1, ScriptedAnswer(Moved("/loop")));
    ScriptedHttpPeer looping(loop);
    client.SetURL(test::urlOf(looping, "/loop"));
    EXPECT_EQ(raisedHttp([&] { client.Get(); }), (HttpRaised{404, "too many redirections"}));
    EXPECT_EQ(looping.requests().size(), static_cast<std::size_t>(kHttpMaxRedirections + 1));
}

}  // namespace
}  // namespace vantorell::transport
