#include "implementations/CardData.h"

CardData::CardData()
    : QObject(nullptr)
{
}

CardData::CardData(const QString &name, const QString &surname, const QString &id, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_surname(surname)
    , m_id(id)
{
}

CardData::CardData(const CardData &other)
    : QObject(nullptr)
    , m_name(other.m_name)
    , m_surname(other.m_surname)
    , m_id(other.m_id)
    , m_code(other.m_code)
    , m_registered(other.m_registered)
{
}

CardData &CardData::operator=(const CardData &other)
{
    m_name = other.m_name;
    m_surname = other.m_surname;
    m_id = other.m_id;
    m_code = other.m_code;
    m_registered = other.m_registered;
    return *this;
}

void CardData::setRegistered(const bool &registered)
{
    m_registered = registered;
    emit statusChangedSignal(registered);
}
