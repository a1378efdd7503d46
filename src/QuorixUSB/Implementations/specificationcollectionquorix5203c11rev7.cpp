/*
 * Fills a map of command entries from a fixed table, looks them up by type and value, and
 * separately encodes welcome text into one-byte codes. Both constructors use the same fill step,
 * which runs after the base class is constructed and hands its transport and writer loop pointers
 * to each entry. The map owns the entries, and lookups return pointers into it.
 */
#include "QuorixUSB/Implementations/specificationcollectionquorix5203c11rev7.h"

#include "util/qxlog.h"

#include <cstring>

namespace {

// The commands of the first-generation base, in the order they are added.
struct CommandTableRow
{
    CommandType type;
    CommandValue value;
    const char *description;
};

constexpr CommandType kCommandTableGen1Type = 1;

// The value 0x18 stands in two rows with the same key, so these 26 rows produce 25 map entries.
const CommandTableRow kCommandTableGen1Rows[] = {
    {kCommandTableGen1Type, 0x10, "Set frequencies for communication with remote units"},
    {kCommandTableGen1Type, 0x11, ""},
    {kCommandTableGen1Type, 0x12, "Stop vote"},
    {kCommandTableGen1Type, 0x15, ""},
    {kCommandTableGen1Type, 0x16, ""},
    {kCommandTableGen1Type, 0x17, ""},
    {kCommandTableGen1Type, 0x19, ""},
    {kCommandTableGen1Type, 0x1E, ""},
    {kCommandTableGen1Type, 0x1F, ""},
    {kCommandTableGen1Type, 0x20, ""},
    {kCommandTableGen1Type, 0x21, ""},
    {kCommandTableGen1Type, 0x22, ""},
    {kCommandTableGen1Type, 0x23, ""},
    {kCommandTableGen1Type, 0x24, ""},
    {kCommandTableGen1Type, 0x25, ""},
    {kCommandTableGen1Type, 0x13, ""},
    {kCommandTableGen1Type, 0x14, ""},
    {kCommandTableGen1Type, 0x18, ""},
    {kCommandTableGen1Type, 0x29, ""},
    {kCommandTableGen1Type, 0x2A, ""},
    {kCommandTableGen1Type, 0x2D, ""},
    {kCommandTableGen1Type, 0x2E, ""},
    {kCommandTableGen1Type, 0x30, ""},
    {kCommandTableGen1Type, 0x18, ""},
    {kCommandTableGen1Type, 0x32, ""},
    {kCommandTableGen1Type, 0xFF, ""},
};

// Type 1 with value 0x10 gives 1 * 255 + 16 = 271. The rows above share one type, so their
// different values get different keys.
constexpr int kCommandTableKeyMultiplier = 255;
constexpr unsigned char kCommandTableWelcomeCodeBase = 0x80;

} // namespace

// A character's position decides its code, so inserting or reordering characters changes the
// encoded bytes. The digits run from 1 to 9 and then 0: '1' has index 1, '0' has 10 and 'A' has
// 11.
const char SpecificationCollectionQuorix5203C11Rev7::kWelcomeAlphabet[] = " 1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ-+=?_";

SpecificationCollectionQuorix5203C11Rev7::SpecificationCollectionQuorix5203C11Rev7()
{
    defaultConstructor();
}

SpecificationCollectionQuorix5203C11Rev7::SpecificationCollectionQuorix5203C11Rev7(IHID *hid,
                                                                                   WriterBaseLoop *writerBaseLoop)
    : ISpecificationCollection(hid, writerBaseLoop)
{
    defaultConstructor();
}

void SpecificationCollectionQuorix5203C11Rev7::defaultConstructor()
{
    for (const CommandTableRow &row : kCommandTableGen1Rows)
        addSpecification(row.type, row.value, row.description);
}

void SpecificationCollectionQuorix5203C11Rev7::addSpecification(CommandType commandType, CommandValue commandValue,
                                                                const std::string &description)
{
    // Indexing creates a default entry for a new key before the assignment, so the entry type must
    // stay default constructible. An existing entry is assigned in place, so pointers already
    // returned by Command() stay valid and show the new contents.
    m_specifications[makeKey(commandType, commandValue)] =
        IUSBSpecifications(commandType, commandValue, description, m_hid, m_writerBaseLoop);
}

// Returns null for an unknown pair, so callers must check. The entry belongs to the map and must
// not be deleted by the caller. Using find() rather than indexing keeps a miss from adding an
// entry.
IUSBSpecifications *SpecificationCollectionQuorix5203C11Rev7::Command(int commandType, int commandValue)
{
    const int key = makeKey(commandType, commandValue);
    auto found = m_specifications.find(key);
    if (found == m_specifications.end()) {
        qCWarning(qxCategory).nospace() << "Command not found: commandType = " << commandType
                                        << "  commandValue = " << commandValue << "  (key = " << key << ")";
        return nullptr;
    }
    return &found->second;
}

int SpecificationCollectionQuorix5203C11Rev7::makeKey(int commandType, int commandValue) const
{
    return commandType * kCommandTableKeyMultiplier + commandValue;
}

// Writes no terminator, and nothing at all for an empty text. "A1 b" becomes 0x8B, 0x81, 0x80,
// 0x80, because the lower-case 'b' is not in the alphabet. The result is true even when characters
// were replaced.
bool SpecificationCollectionQuorix5203C11Rev7::convertStdStringToChar(const std::string &text, unsigned char *output)
{
    qCDebug(qxCategory) << "Going to parse welcome string:" << text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        const int index = convert(text[i]);
        const bool coded = index >= 1;
        output[i] = static_cast<unsigned char>(kCommandTableWelcomeCodeBase + (coded ? index : 0));
        qCDebug(qxCategory) << "Char for Welcome Message:" << (coded ? text[i] : ' ');
    }
    return true;
}

int SpecificationCollectionQuorix5203C11Rev7::convert(char character)
{
    // The terminating zero is not part of the alphabet.
    if (character == '\0')
        return -1;
    // strchr would match a zero character at the terminator, index 42, which is why zero is turned
    // away first.
    const char *found = std::strchr(kWelcomeAlphabet, character);
    return found ? static_cast<int>(found - kWelcomeAlphabet) : -1;
}
