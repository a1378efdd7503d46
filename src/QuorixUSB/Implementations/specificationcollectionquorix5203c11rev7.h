#pragma once
// Idle on this system: built and held, never consulted; commands reach the base through the gateway.
// The command table of the first-generation base, keyed by
// type * 255 + value.

#include "QuorixUSB/Interfaces/ISpecificationCollection.h"
#include "QuorixUSB/Interfaces/IUSBSpecifications.h"

#include <map>
#include <string>

class SpecificationCollectionQuorix5203C11Rev7 : public ISpecificationCollection
{
public:
    // The welcome alphabet of the first-generation base.
    static const char kWelcomeAlphabet[];

    SpecificationCollectionQuorix5203C11Rev7();
    SpecificationCollectionQuorix5203C11Rev7(IHID *hid, WriterBaseLoop *writerBaseLoop);
    ~SpecificationCollectionQuorix5203C11Rev7() override = default;

    // Adds (or replaces) the entry of this type and value.
    void addSpecification(CommandType commandType, CommandValue commandValue, const std::string &description);
    IUSBSpecifications *Command(int commandType, int commandValue) override;
    int makeKey(int commandType, int commandValue) const;

    // One byte per character: 0x80 + its index in the welcome alphabet, 0x80
    // for the space and characters outside it. `output` holds text.size()
    // bytes.
    static bool convertStdStringToChar(const std::string &text, unsigned char *output);
    // Index in the welcome alphabet, or -1.
    static int convert(char character);

    // Number of entries (tests).
    size_t size() const { return m_specifications.size(); }

private:
    void defaultConstructor();

    std::map<int, IUSBSpecifications> m_specifications;
};
