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
    };

    Kind kind = Kind::None;
    int status = 500;
    std::string body; // Status, LostAfterActing: the body sent; MalformedBody: the text sent, when not empty
    std::chrono::milliseconds delay{0}; // waited before anything goes out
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

    TestCloudFault after(std::chrono::milliseconds wait) const;
    TestCloudFault whileTrue(std::function<bool()> condition) const;
    TestCloudFault until(std::function<bool()> condition) const;
};

} // namespace testcloud
