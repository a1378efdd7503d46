/*
 * Holds emoji codes and their counts as two string lists, which QML reads through notifying
 * properties. Batches enter through processStudentReactions as index-matched lists, and the
 * private helpers take the same pair. Clearing and animation have invokable methods of their own,
 * so QML can call them directly.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The emoji codes received since the last clear with their latest counts.
// Merges each batch of counts and tells the reactions view only what changed:
// one addEmoji per new code, at most one count change per batch.
// GUI thread only.
class StudentReactionsProcessor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList studentReactionsUnicodeList READ studentReactionsUnicodeList NOTIFY
                   studentReactionsUnicodeListChanged)
    Q_PROPERTY(QStringList studentReactionsUnicodeCountList READ studentReactionsUnicodeCountList NOTIFY
                   studentReactionsUnicodeCountListChanged)
    Q_PROPERTY(QVariantList studentReactionsAnimationList READ studentReactionsAnimationList NOTIFY
                   studentReactionsAnimationListChanged)
    Q_PROPERTY(bool clearStudentReactionsAnimation READ clearStudentReactionsAnimation NOTIFY
                   clearStudentReactionsAnimationChanged)

public:
    static StudentReactionsProcessor *instance();

    explicit StudentReactionsProcessor(QObject *parent = nullptr);
    ~StudentReactionsProcessor() override;

    // The getters return lists by value; Qt shares the data until one side writes, so a caller
    // that edits its result does not change the processor.
    QStringList studentReactionsUnicodeList() const { return m_studentReactionsUnicodeList; }
    QStringList studentReactionsUnicodeCountList() const { return m_studentReactionsUnicodeCountList; }
    QVariantList studentReactionsAnimationList() const { return m_studentReactionsAnimationList; }
    bool clearStudentReactionsAnimation() const { return m_clearStudentReactionsAnimation; }

    // counts[i] is the count of unicodes[i].
    void processStudentReactions(const QStringList &unicodes, const QStringList &counts);

    Q_INVOKABLE void clearReactions();
    Q_INVOKABLE void setAnimation(int index, bool running);
    Q_INVOKABLE void animateReactionsWhenClearing();

signals:
    // QML bindings reread a property only when its notify signal is emitted, so a member changed
    // without it leaves old data on screen.
    void studentReactionsUnicodeListChanged();
    void studentReactionsUnicodeCountListChanged();
    void addEmoji(const QString &unicode, const QString &count);
    void emptyStudentReactionsReceived();
    void studentReactionsAnimationListChanged();
    void clearStudentReactionsAnimationChanged();
    void studentReactionsAnimationNeededWhenClearing();

private:
    void logLists(const char *when) const;
    bool updateKnownCounts(const QStringList &unicodes, const QStringList &counts);
    void appendNewCodes(const QStringList &unicodes, const QStringList &counts);

    // Codes and counts sit in separate lists, so an insertion or removal in one needs its match in
    // the other to keep an index meaning the same emoji.
    QStringList m_studentReactionsUnicodeList;
    QStringList m_studentReactionsUnicodeCountList;
    QVariantList m_studentReactionsAnimationList;
    bool m_clearStudentReactionsAnimation = false;
};
