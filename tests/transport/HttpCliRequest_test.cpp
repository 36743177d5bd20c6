// The HTTP client's requests against scripted servers on 127.0.0.1: what it sends, directly
// and through a proxy, the course of its events, and what it refuses.

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/HttpRecorder.h"
#include "tests/support/HttpTestCalls.h"
#include "tests/support/ScriptedHttpPeer.h"
#include "transport/HttpProt/HttpCli.h"

namespace vantorell::transport {
namespace {

using test::httpAnswer;
using test::requestLines;
using test::ScriptedAnswer;
using test::ScriptedHttpPeer;
using Lines = std::vector<std::string>;

const std::string kAccept = "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";
const std::string kAgent = "User-Agent: Mozilla/3.0 (compatible)";

TEST(HttpRequest, GetSendsThePathAndHostAndStoresTheDocument) {
    ScriptedHttpPeer peer(
        {httpAnswer("HTTP/1.0 200 OK", {"Content-Type: application/zip"}, "PK-bytes")});
    THttpCli client;
    std::ostringstream document;
    client.SetURL(test::urlOf(peer, "/dir/file.zip"));
    client.SetRcvdStream(&document);
    client.Get();

    ASSERT_EQ(peer.requests().size(), 1u);
    EXPECT_EQ(requestLines(peer.requests()[0]),
              (Lines{"GET /dir/file.zip HTTP/1.0", kAccept, kAgent,
                     "Host: 127.0.0.1:" + peer.portText()}));
    EXPECT_EQ(document.str(), "PK-bytes");
    EXPECT_EQ(client.StatusCode(), 200);
    EXPECT_EQ(client.ReasonPhrase(), "OK");
    EXPECT_EQ(client.DocName(), "file.zip");
    EXPECT_EQ(client.ContentType(), "application/zip");
    EXPECT_EQ(client.ContentLength(), 8);
    EXPECT_EQ(client.RcvdCount(), 8);
    EXPECT_EQ(client.RcvdHeader(),
              (Lines{"HTTP/1.0 200 OK", "Content-Type: application/zip", "Content-Length: 8"}));
    EXPECT_EQ(client.State(), httpReady);
    EXPECT_FALSE(client.Connected());
}

TEST(HttpRequest, EventDrivenRequestReportsEachStepAndEndsByAPostedMessage) {
    ScriptedHttpPeer peer({httpAnswer("HTTP/1.0 200 OK", {"Set-Cookie: a=1"}, "abc")});
    THttpCli client;
    test::HttpRecorder events(client);
    client.SetURL(test::urlOf(peer, "/x"));
    client.GetASync();
    EXPECT_FALSE(events.has("done 1 0"));
    ASSERT_TRUE(events.waitDone());
    EXPECT_EQ(events.events(),
              (Lines{"state 1", "state 3", "state 4", "state 2", "connected", "state 5",
                     "header begin", "header data", "cookie a=1", "header data", "header data",
                     "state 6", "header end", "doc begin", "doc end", "state 0", "done 1 0"}));
    EXPECT_EQ(events.document(), "abc");
    EXPECT_EQ(client.LastResponse(), "abc");
}

TEST(HttpRequest, HostNamesAreLookedUpFirst) {
    ScriptedHttpPeer peer({httpAnswer("HTTP/1.0 200 OK", {}, "ok")});
    THttpCli client;
    test::HttpRecorder events(client);
    client.SetURL("http://localhost:" + peer.portText() + "/");
    client.GetASync();
    EXPECT_EQ(client.State(), httpDnsLookup);
    ASSERT_TRUE(events.waitDone());
    EXPECT_EQ(client.DnsResult(), "127.0.0.1");
    EXPECT_EQ(requestLines(peer.requests().at(0)).at(3), "Host: localhost:" + peer.portText());
    EXPECT_EQ(client.DocName(), "document.htm");
}

TEST(HttpRequest, ThroughAProxyTheWholeUrlIsTheTarget) {
    for (const bool portInProxy : {true, false}) {
        ScriptedHttpPeer proxy({httpAnswer("HTTP/1.0 200 OK", {}, "via proxy")});
        THttpCli client;
        client.SetURL("http://server.test:8080/dir/file.zip");
        if (portInProxy) {
            client.SetProxy("127.0.0.1:" + proxy.portText());
        } else {
            client.SetProxy("127.0.0.1");
            client.SetProxyPort(proxy.portText());
        }
        client.SetProxyUsername("pu");
        client.SetProxyPassword("pp");
        client.Get();
        const Lines lines = requestLines(proxy.requests().at(0));
        EXPECT_EQ(lines.at(0), "GET http://server.test:8080/dir/file.zip HTTP/1.0");
        EXPECT_EQ(lines.at(3), "Host: server.test:8080");
        EXPECT_EQ(lines.at(4), "Proxy-Authorization: Basic cHU6cHA=");
        EXPECT_EQ(client.HostName(), "127.0.0.1");
        EXPECT_EQ(client.Port(), proxy.portText());
        EXPECT_EQ(client.DocName(), "file.zip");
    }
}

TEST(HttpRequest, CredentialsGoAsBasicAuthorizationAndAreMaskedForOnCommand) {
    ScriptedHttpPeer peer(
        {httpAnswer("HTTP/1.0 200 OK", {}, ""), httpAnswer("HTTP/1.0 200 OK", {}, "")});
    THttpCli client;
    Lines shown;
    client.OnCommand = [&](TObject*, std::string& S) { shown.push_back(S); };
    client.SetURL("http://analyst:s3cret@127.0.0.1:" + peer.portText() + "/a");
    client.Get();
    EXPECT_EQ(requestLines(peer.requests().at(0)).at(4),
              "Authorization: Basic YW5hbHlzdDpzM2NyZXQ=");
    EXPECT_EQ(requestLines(peer.requests().at(0)).at(0), "GET /a HTTP/1.0");
    EXPECT_EQ(client.Username(), "analyst");
    EXPECT_EQ(shown.at(4), "Authorization: ********");
    for (const auto& line : shown) {
        EXPECT_EQ(line.find("YW5hbHlzdDpzM2NyZXQ="), std::string::npos) << line;
    }

    // A line a handler changes goes out as changed; one it empties is left out.
    client.SetURL(test::urlOf(peer, "/b"));
    client.SetPassword("");
    client.OnCommand = [](TObject*, std::string& S) {
        if (S.rfind("Authorization:", 0) == 0) {
            S = "Authorization: Basic changed";
        } else if (S.rfind("Accept:", 0) == 0) {
            S.clear();
        }
    };
    client.Get();
    EXPECT_EQ(requestLines(peer.requests().at(1)),
              (Lines{"GET /b HTTP/1.0", kAgent, "Host: 127.0.0.1:" + peer.portText(),
                     "Authorization: Basic changed"}));
}

TEST(HttpRequest, PostSendsTheStreamFromItsPositionWithItsLength) {
    std::string body(20000, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<char>('a' + i % 26);
    }
    ScriptedHttpPeer peer({httpAnswer("HTTP/1.0 200 OK", {}, "thanks")});
    THttpCli client;
    test::HttpRecorder events(client);
    std::istringstream source(body);
    source.seekg(5);
    std::vector<int> chunks;
    client.OnSendData = [&](TObject*, const void*, int Len) { chunks.push_back(Len); };
    client.SetURL(test::urlOf(peer, "/form"));
    client.SetSendStream(&source);
    client.Post();
    const std::string request = peer.requests().at(0);
    const Lines lines = requestLines(request);
    EXPECT_EQ(lines.at(0), "POST /form HTTP/1.0");
    EXPECT_EQ(lines.at(2), "Content-Type: application/x-www-form-urlencoded");
    EXPECT_EQ(lines.at(5), "Content-Length: 19995");
    EXPECT_EQ(test::requestBody(request), body.substr(5));
    EXPECT_EQ(client.SentCount(), 19995);
    EXPECT_EQ(chunks, (std::vector<int>{8193, 8193, 3609}));
    EXPECT_EQ(events.count("send begin"), 1);
    EXPECT_EQ(events.count("send end"), 1);
    EXPECT_EQ(events.document(), "thanks");
}

TEST(HttpRequest, HeadEndsWithTheHeader) {
    // The server announces the document's length and holds the connection: no body comes.
    ScriptedHttpPeer peer({ScriptedAnswer("HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n",
                                          ScriptedAnswer::End::Hold)});
    THttpCli client;
    test::HttpRecorder events(client);
    client.SetURL(test::urlOf(peer, "/big.bin"));
    client.Head();
    EXPECT_EQ(requestLines(peer.requests().at(0)).at(0), "HEAD /big.bin HTTP/1.0");
    EXPECT_EQ(client.ContentLength(), 5000);
    EXPECT_EQ(client.RcvdCount(), 0);
    EXPECT_FALSE(events.has("doc begin"));
}

TEST(HttpRequest, RefusalsOfTheRequestCalls) {
    ScriptedHttpPeer peer({ScriptedAnswer("", ScriptedAnswer::End::Hold)});
    THttpCli client;
    client.SetURL(test::urlOf(peer, "/"));
    client.GetASync();
    EXPECT_EQ(test::raisedHttp([&] { client.GetASync(); }),
              (test::HttpRaised{1, "HTTP component is busy"}));
    EXPECT_EQ(test::raisedHttp([&] { client.Get(); }),
              (test::HttpRaised{1, "HTTP component is busy"}));
    client.Abort();

    THttpCli poster;
    EXPECT_EQ(test::raisedHttp([&] { poster.PostASync(); }),
              (test::HttpRaised{2, "HTTP component has nothing to post"}));
    EXPECT_EQ(poster.State(), httpReady);
}

TEST(HttpRequest, LineBreaksNeverReachTheServer) {
    for (const std::string& path :
         std::vector<std::string>{"/a\r\nX-Injected: 1", std::string("/a\0b", 4)}) {
        ScriptedHttpPeer peer({ScriptedAnswer("HTTP/1.0 200 OK\r\n\r\n")});
        THttpCli client;
        client.SetURL(test::urlOf(peer, path));
        EXPECT_EQ(
            test::raisedHttp([&] { client.Get(); }),
            (test::HttpRaised{404, "request refused: a header line holds a line break or NUL"}));
        EXPECT_EQ(client.RequestDoneError(), httpErrLocal);
        ASSERT_TRUE(peer.waitFinished(1, test::kSocketDeadline));
        EXPECT_EQ(peer.requests().at(0), "");
    }
    ScriptedHttpPeer peer({ScriptedAnswer("HTTP/1.0 200 OK\r\n\r\n")});
    THttpCli client;
    client.SetURL(test::urlOf(peer, "/"));
    client.SetAgent("agent\nX-Injected: 1");
    EXPECT_EQ(test::raisedHttp([&] { client.Get(); }).code, 404);
}

TEST(HttpRequest, TheTargetIsEncodedAndTheHostLineNamesAPortOtherThan80) {
    struct Case {
        const char* url;
        const char* requestLine;
        const char* hostLine;
    };
    // Through a proxy, so that any origin server can be named.
    const Case cases[] = {
        {"http://server.test/a b/c d.zip", "GET http://server.test/a%20b/c%20d.zip HTTP/1.0",
         "Host: server.test"},
        {"http://server.test:80/q?x=a b&y=\"<>\"|{}",
         "GET http://server.test/q?x=a%20b&y=%22%3C%3E%22%7C%7B%7D HTTP/1.0", "Host: server.test"},
        {"http://server.test:9206/caf\xC3\xA9%20ok\t^`\\",
         "GET http://server.test:9206/caf%C3%A9%20ok%09%5E%60%5C HTTP/1.0",
         "Host: server.test:9206"},
        {"http://server.test:8080/page#part", "GET http://server.test:8080/page HTTP/1.0",
         "Host: server.test:8080"},
    };
    for (const Case& c : cases) {
        ScriptedHttpPeer proxy({httpAnswer("HTTP/1.0 200 OK", {}, "")});
        THttpCli client;
        client.SetURL(c.url);
        client.SetProxy("127.0.0.1:" + proxy.portText());
        client.SetAccept("");
        client.SetAgent("");
        client.Get();
        EXPECT_EQ(requestLines(proxy.requests().at(0)), (Lines{c.requestLine, c.hostLine}))
            << c.url;
    }
    // Straight to the server the target is the encoded path alone.
    ScriptedHttpPeer peer({httpAnswer("HTTP/1.0 200 OK", {}, "")});
    THttpCli client;
    client.SetURL(test::urlOf(peer, "/in folder/cube 1.mdc"));
    client.Get();
    EXPECT_EQ(requestLines(peer.requests().at(0)).at(0), "GET /in%20folder/cube%201.mdc HTTP/1.0");
    EXPECT_EQ(client.DocName(), "cube 1.mdc");
}

TEST(HttpRequest, APortTextThatNamesNoPortReachesNoServer) {
    // Where a port text cut to 16 bits or read up to its junk would lead.
    ScriptedHttpPeer peer({httpAnswer("HTTP/1.0 200 OK", {}, "wrong server")});
    const long long port = peer.port();
    for (const std::string& text : {std::to_string(port + 65536), std::to_string(port) + "x",
                                    std::to_string(port + 4294967296LL), std::string("0")}) {
        THttpCli client;
        client.SetURL("http://127.0.0.1:" + text + "/");
        EXPECT_EQ(test::raisedHttp([&] { client.Get(); }),
                  (test::HttpRaised{404,
                                    "can't connect: connect: WSocketResolvePort: Cannot "
                                    "convert port '" +
                                        text + "', Error #11004"}));
    }
    EXPECT_TRUE(peer.requests().empty());
}

TEST(HttpRequest, ModifiedSinceNoCacheRangeAndLocalDefaults) {
    ScriptedHttpPeer peer({httpAnswer("HTTP/1.0 206 Partial",
                                      {"Content-Range: bytes 10-99/100", "Accept-Ranges: bytes"},
                                      std::string(90, 'x'))});
    THttpCli client;
    client.SetURL(test::urlOf(peer, "/r"));
    client.SetModifiedSince(45292.5);
    client.SetNoCache(true);
    client.SetContentRangeBegin("10");

    client.SetAccept("");
    client.SetAgent("");
    client.SetCookie("k=v");
    client.Get();
    EXPECT_EQ(requestLines(peer.requests().at(0)),
              (Lines{"GET /r HTTP/1.0", "Host: 127.0.0.1:" + peer.portText(), "Pragma: no-cache",
                     "If-Modified-Since: Mon, 01 Jan 2024 12:00:00 GMT", "Cookie: k=v",
                     "Range: bytes=10-"}));
    // The range asked for is cleared; the one answered is kept.
    EXPECT_EQ(client.ContentRangeBegin(), "10");
    EXPECT_EQ(client.ContentRangeEnd(), "99");
    EXPECT_EQ(client.AcceptRanges(), "bytes");
    EXPECT_EQ(client.StatusCode(), 206);

    THttpCli fresh;
    EXPECT_EQ(fresh.LocalAddr(), "0.0.0.0");
    EXPECT_EQ(fresh.ProxyPort(), "80");
    EXPECT_EQ(fresh.ContentTypePost(), "application/x-www-form-urlencoded");
    EXPECT_EQ(fresh.Timeout(), 15);
    EXPECT_EQ(fresh.SocksLevel(), "5");
    EXPECT_EQ(fresh.ContentLength(), -1);
}

}  // namespace
}  // namespace vantorell::transport
