#pragma once
// Registration of clicker remotes by codes: every student gets a short code
// of the letters A to E; a remote that votes a student's code becomes that
// student's remote. Holds the codes, the students, the captured votes and the
// registered remotes, and reads and writes the course's RemoteID.csv.
// Used from one thread at a time; no locking.

#include "implementations/CardData.h"
#include "interfaces/QClickerID.h"
#include "interfaces/QVoteAnswer.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class IVoteEvents;

class CaptureBaseCodeModel : public QObject
{
public:
    CaptureBaseCodeModel(IVoteEvents *events, QObject *parent = nullptr);
    ~CaptureBaseCodeModel() override;

    void initialize(unsigned int numberOfStudents);
    void createCodes(const unsigned int &length);
    // Appends the candidate to the codes unless two neighbouring letters are equal.
    unsigned int validateCode(const char *candidate, const unsigned int &length);
    void shuffleCodes();
    unsigned int getCodeLength() const { return m_codeLength; }
    unsigned int getNumberOfStudents() const { return static_cast<unsigned int>(m_students.size()); }

    QString insertStudent(CardData &card, bool &alreadyHeld);
    bool checkCode(const QString &code);
    void insertVote(QClickerID clickerId, QVoteAnswer answer);
    void captureRemoteID(const QString &code, const QString &clickerId);
    void registerRemote(const QString &code, const QString &clickerId);
    void preRegisterRemote(const QString &code, const QString &clickerId);
    void unregister(const QClickerID &clickerId);
    void checkAlreadyRegistered();
    bool checkForDeletion(const QString &first, const QString &second);

    // Both take the course folder; the file lies in its "SessionData" folder.
    void loadRegisteredStudents(const QString &courseFolder);
    void writeOutData(const QString &courseFolder);
    void clearData();

private:
    static QString remoteIdFilePath(const QString &courseFolder);

    IVoteEvents *m_events; // not owned
    QMap<QString, CardData> m_students;
    QList<QString> m_codes;
    QMap<QClickerID, QString> m_capturedVotes;
    QMap<QString, QString> m_codeToStudent;
    QMap<QString, QString> m_studentToCode;
    QMap<QClickerID, QString> m_registeredRemotes;
    unsigned int m_nextCode = 0;
    unsigned int m_codeLength = 0;
};
