#pragma once
// The card of one student in registration by codes: names, identifier, the
// code handed to the student and whether a remote is registered.

#include <QObject>
#include <QString>

class CardData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool registeredStatus READ getRegistered WRITE setRegistered NOTIFY statusChangedSignal)

public:
    CardData();
    CardData(const QString &name, const QString &surname, const QString &id, QObject *parent = nullptr);
    // Copies the values; the copy gets no parent.
    CardData(const CardData &other);
    CardData &operator=(const CardData &other);

    QString getName() const { return m_name; }
    QString getSurname() const { return m_surname; }
    QString getId() const { return m_id; }
    QString getCode() const { return m_code; }
    void setCode(const QString &code) { m_code = code; }
    bool getRegistered() const { return m_registered; }
    // Emits statusChangedSignal every time, also when the value stays.
    void setRegistered(const bool &registered);

signals:
    void statusChangedSignal(bool status);

private:
    QString m_name;
    QString m_surname;
    QString m_id;
    QString m_code;
    bool m_registered = false;
};
