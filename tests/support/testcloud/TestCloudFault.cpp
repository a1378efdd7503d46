/*
 * Builds fault descriptions as plain values; nothing is sent from here. The static functions start
 * from make() and fill the fields their kind needs, while after(), until() and whileTrue() return
 * altered copies, so calls chain: withStatus(503).after(100ms) is a Status fault with status 503
 * and a delay of 100 ms. The fault a modifier is called on stays as it was.
 */
#include "support/testcloud/TestCloudFault.h"

namespace testcloud {

namespace {

// Fields a factory leaves alone keep the struct's defaults, among them status 500, no delay and no
// conditions.
TestCloudFault make(TestCloudFault::Kind kind)
{
    TestCloudFault f;
    f.kind = kind;
    return f;
}

} // namespace

TestCloudFault TestCloudFault::withStatus(int status, std::string body)
{
    TestCloudFault f = make(Kind::Status);
    f.status = status;
    f.body = std::move(body);
    return f;
}

TestCloudFault TestCloudFault::delayed(std::chrono::milliseconds delay)
{
    return make(Kind::None).after(delay);
}

TestCloudFault TestCloudFault::stalledBody()
{
    return make(Kind::StalledBody);
}

TestCloudFault TestCloudFault::dropConnection()
{
    return make(Kind::DropConnection);
}

TestCloudFault TestCloudFault::malformedBody(std::string text)
{
    TestCloudFault f = make(Kind::MalformedBody);
    f.body = std::move(text);
    return f;
}

TestCloudFault TestCloudFault::emptyBody()
{
    return make(Kind::EmptyBody);
}

TestCloudFault TestCloudFault::truncatedBody()
{
    return make(Kind::TruncatedBody);
}

TestCloudFault TestCloudFault::lostAfterActing(int status, std::string body)
{
    TestCloudFault f = withStatus(status, std::move(body));
    // withStatus() has set Kind::Status, so the kind must be replaced after that call; status and
    // body stay.
    f.kind = Kind::LostAfterActing;
    return f;
}

TestCloudFault TestCloudFault::arrivesLate(std::chrono::milliseconds delay)
{
    return make(Kind::ArrivesLate).after(delay);
}

TestCloudFault TestCloudFault::endlessBody(std::string opening, std::string filler)
{
    TestCloudFault f = make(Kind::EndlessBody);
    f.status = 200;
    f.body = std::move(opening);
    // An empty filler would add nothing however often it is repeated, so a single space takes its
    // place.
    f.filler = filler.empty() ? std::string(" ") : std::move(filler);
    return f;
}

TestCloudFault TestCloudFault::oversizedBody(std::size_t bytes)
{
    TestCloudFault f = make(Kind::OversizedBody);
    f.bodyBytes = bytes;
    return f;
}

TestCloudFault TestCloudFault::redirectTo(std::string location, int status)
{
    TestCloudFault f = make(Kind::Redirect);
    f.status = status;
    f.location = std::move(location);
    return f;
}

TestCloudFault TestCloudFault::endlessHeaders(std::size_t pieceBytes, std::chrono::milliseconds pace)
{
    TestCloudFault f = make(Kind::EndlessHeaders);
    f.status = 200;
    f.filler = std::string(64, 'h');
    f.pieceBytes = pieceBytes;
    f.pace = pace;
    return f;
}

TestCloudFault TestCloudFault::endlessHeaderLine(std::size_t pieceBytes, std::chrono::milliseconds pace)
{
    TestCloudFault f = endlessHeaders(pieceBytes, pace);
    f.oneLine = true;
    return f;
}

TestCloudFault TestCloudFault::longHeaders(std::size_t bytes)
{
    // The kind stays EndlessHeaders; a non-zero bodyBytes is what gives the headers an end. With
    // values of 1000 characters, 50000 bytes take about 50 lines.
    TestCloudFault f = endlessHeaders();
    f.filler = std::string(1000, 'h'); // few lines: Qt takes at most a hundred
    f.bodyBytes = bytes;
    return f;
}

TestCloudFault TestCloudFault::after(std::chrono::milliseconds wait) const
{
    TestCloudFault f = *this;
    // Replaces the delay and does not add to it: delayed(100ms).after(50ms) has a delay of 50 ms.
    f.delay = wait;
    return f;
}

TestCloudFault TestCloudFault::until(std::function<bool()> condition) const
{
    TestCloudFault f = *this;
    f.heldUntil = std::move(condition);
    return f;
}

TestCloudFault TestCloudFault::whileTrue(std::function<bool()> condition) const
{
    TestCloudFault f = *this;
    f.onlyWhile = std::move(condition);
    return f;
}

} // namespace testcloud
