#pragma once
// A fault a test injects on a route: what goes wrong on the wire instead of, or
// on top of, the route's ordinary reply.

#include <chrono>
#include <functional>
#include <string>

namespace testcloud {

struct TestCloudFault
{
    enum class Kind {
        None,            // the ordinary reply (with `delay`, a late one)
        Status,          // `status` with `body` instead of the ordinary reply; the handler does not run
        StalledBody,     // status line, headers and part of the body; the rest never comes
        DropConnection,  // the connection is closed without any reply; the handler does not run.
                         // Qt sends a request again when this happens before any reply byte,
                         // so a one-shot drop is not seen by a Qt client: set it persistent.
        MalformedBody,   // the ordinary status with a body that is not the JSON it claims to be
        EmptyBody,       // the ordinary status with an empty body
        TruncatedBody,   // the ordinary status with the first half of the ordinary body, sent whole
                         // (its length says so): a reply cut short on its way, taken as complete
        LostAfterActing, // the handler runs (the cloud acts) and its reply is lost: `status` with
                         // `body` goes out instead, as from a gateway that gave up waiting
        ArrivesLate,     // the request reaches the handler only after `delay` (a slow link): the
                         // cloud acts then, whether or not the client still waits, and answers;
                         // it is recorded then
        EndlessBody,     // the ordinary status with a body that never ends (chunked, no length):
                         // `body` (the opening) then `filler` over and over, as fast as the
                         // socket takes it, until the client leaves; the handler does not run
        OversizedBody,   // the ordinary reply with its body padded with spaces (still the same
                         // JSON) to `bodyBytes`, its length announced, streamed as fast as the
                         // socket takes it
        Redirect,        // `status` (302) with a Location header of `location` and no body;
                         // the handler does not run
        EndlessHeaders,  // the ordinary status line, then header lines that never end: `filler`
                         // as a header's value over and over, as fast as the socket takes it,
                         // or `pieceBytes` of them every `pace`, until the client leaves; the
                         // handler does not run. With `bodyBytes`, the lines end past that
                         // many bytes and a body of "{}" follows. With `oneLine`, the
                         // header's value itself never ends: `filler` over and over, no
                         // line end.
    };

    Kind kind = Kind::None;
    int status = 500;
    std::string body; // Status, LostAfterActing: the body sent; MalformedBody: the text sent, when not empty
    std::chrono::milliseconds delay{0}; // waited before anything goes out
    std::string filler;                 // EndlessBody: what repeats after the opening
    std::size_t bodyBytes = 0;          // OversizedBody: the whole body's length; EndlessHeaders: the headers'
    std::string location;               // Redirect: where the client is sent
    std::size_t pieceBytes = 0;         // EndlessHeaders: bytes written at a time (0: a few kilobytes)
    std::chrono::milliseconds pace{0};  // EndlessHeaders: the wait between pieces
    bool oneLine = false;               // EndlessHeaders: one header line without end
    // When set, the fault applies only to requests that arrive while this
    // holds (asked on the server thread, on HTTP routes); others get the
    // ordinary reply. A scripted fault stays set either way.
    std::function<bool()> onlyWhile;
    // When set, what goes out waits (after `delay`) until this holds, asked on
    // the server thread every few milliseconds: a reply (or a socket's opening) held
    // until something the test waits for has reached the cloud.
    std::function<bool()> heldUntil;

    static TestCloudFault withStatus(int status, std::string body = {});
    static TestCloudFault delayed(std::chrono::milliseconds delay);
    static TestCloudFault stalledBody();
    static TestCloudFault dropConnection();
    static TestCloudFault malformedBody(std::string text = {});
    static TestCloudFault emptyBody();
    static TestCloudFault truncatedBody();
    static TestCloudFault lostAfterActing(int status = 504, std::string body = {});
    static TestCloudFault arrivesLate(std::chrono::milliseconds delay);
    static TestCloudFault endlessBody(std::string opening = "{\"questions\":[", std::string filler = "0,");
    static TestCloudFault oversizedBody(std::size_t bytes);
    static TestCloudFault redirectTo(std::string location, int status = 302);
    static TestCloudFault endlessHeaders(std::size_t pieceBytes = 0, std::chrono::milliseconds pace = {});
    static TestCloudFault endlessHeaderLine(std::size_t pieceBytes = 0, std::chrono::milliseconds pace = {});
    // Header lines of a kilobyte each past `bytes` in all, then a body of "{}".
    static TestCloudFault longHeaders(std::size_t bytes);

    TestCloudFault after(std::chrono::milliseconds wait) const;
    TestCloudFault whileTrue(std::function<bool()> condition) const;
    TestCloudFault until(std::function<bool()> condition) const;
};

} // namespace testcloud
