#pragma once
// The command table of the base: one IUSBSpecifications per command.

class IHID;
class IUSBSpecifications;
class WriterBaseLoop;

class ISpecificationCollection
{
public:
    ISpecificationCollection() = default;
    ISpecificationCollection(IHID *hid, WriterBaseLoop *writerBaseLoop)
        : m_hid(hid)
        , m_writerBaseLoop(writerBaseLoop)
    {
    }
    virtual ~ISpecificationCollection() = default;
    ISpecificationCollection(const ISpecificationCollection &) = delete;
    ISpecificationCollection &operator=(const ISpecificationCollection &) = delete;

    // The entry of this command, or null when the table has none.
    virtual IUSBSpecifications *Command(int commandType, int commandValue) = 0;

protected:
    IHID *m_hid = nullptr;                      // not owned
    WriterBaseLoop *m_writerBaseLoop = nullptr; // not owned
};
