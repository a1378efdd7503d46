#include "api/pusher/pusher_client.h"

namespace pusher {
namespace detail {
namespace client {

signal_filter::signal_filter(key_function key)
    : m_key(key)
{
}

void signal_filter::connect_source(event_signal &source)
{
    m_source = &source;
    source.connect([this](const event &e) { (*this)(e); });
}

boost::signals2::connection signal_filter::bind(const std::string &key, const handler &h)
{
    return entry(key).connect(h);
}

event_signal &signal_filter::entry(const std::string &key, bool *inserted)
{
    auto it = m_table.find(key);
    const bool created = it == m_table.end();
    if (created)
        it = m_table.emplace(key, std::make_unique<event_signal>()).first;
    if (inserted)
        *inserted = created;
    return *it->second;
}

bool signal_filter::contains(const std::string &key) const
{
    return m_table.find(key) != m_table.end();
}

void signal_filter::operator()(const event &e) const
{
    const std::string &key = m_key(e);
    if (key.empty())
        return;
    const auto it = m_table.find(key);
    if (it != m_table.end())
        (*it->second)(e);
}

const std::string &by_channel(const event &e)
{
    return e.channel;
}

const std::string &by_name(const event &e)
{
    return e.name;
}

} // namespace client
} // namespace detail
} // namespace pusher
