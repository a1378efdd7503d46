// The held clicker votes' file, as a later run reads it back: arbitrary bytes
// through the decoder. A file it takes must give upload bodies for every
// batch, and write out again as a file that reads back to the same form.
#include "QuorixUSB/gateway/VoteHandler.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    VoteHandlerJournal::Addresses addresses;
    std::list<VoteHandlerHeldEvents> held;
    if (!VoteHandlerJournal::decode(bytes, addresses, held))
        return 0;
    for (const VoteHandlerHeldEvents &batch : held)
        (void)VoteHandler::uploadBodies(batch.events, batch.context);

    const QByteArray written = VoteHandlerJournal::encode(addresses, held);
    VoteHandlerJournal::Addresses againAddresses;
    std::list<VoteHandlerHeldEvents> again;
    if (!VoteHandlerJournal::decode(written, againAddresses, again) || !(againAddresses == addresses)
        || again.size() != held.size() || VoteHandlerJournal::encode(againAddresses, again) != written)
        std::abort();
    return 0;
}
