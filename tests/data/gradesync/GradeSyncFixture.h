/*
 * Drives grade synchronizers against a local results service and gives each test a fresh rig,
 * question and grade. Tests call makeSync, start what it returns, then use a wait helper that
 * spins the event loop until enough reports or requests have come in. The retry dialog factory and
 * the transfer time-out are static, so TearDown puts them back for the next test.
 */
#pragma once
// A signed-in REST core against the loopback cloud, one question record and
// its grade, and synchronizers made for them whose reports are recorded.

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionGrade.h"
#include "data/clsQuestionGradeSynchronizer.h"
#include "data/clsQuestionResults.h"
#include "support/CourseSessionRig.h"
#include "support/ShowCounter.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudJson.h"
#include "ui/dialogs/clsRetryDialogForm.h"

#include <QDialog>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace gradesync {

using Kind = testcloud::TestCloudResults::Kind;

// Text that isn't JSON, or whose top level is an array such as [{"a":1}], gives an empty object,
// so lookups then fall back to their defaults.
inline QJsonObject jsonObject(const std::string &text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

using ::ShowCounter;

class GradeSyncFixture : public ::testing::Test
{
protected:
    // Copied when the signal fires, so a report stays readable after its synchronizer changes
    // status or is deleted.
    struct Report
    {
        int referenceIndex = -1;
        int status = -1;
        int serial = 0;
    };

    void SetUp() override
    {
        clsQuestionGradeSynchronizer::setRetryDialogFactory(&clsRetryDialogForm::createRetryDialog);
        ASSERT_TRUE(rig.start()) << rig.lastError();
        rig.mainWindow.m_mainToolbar = rig.toolbar.get();
        question = std::make_unique<clsQuestionResults>(clsUPixmap(), 1, false, QStringLiteral("Question 1"));
        question->m_activityId = QStringLiteral("act-1");
        question->m_questionUuid = QStringLiteral("q-1");
        question->m_questionType = clsQuestionTypes::POLL_QUESTION_MC;
        grade = std::make_unique<clsQuestionGrade>(nullptr, nullptr, nullptr, &areas);
    }

    void TearDown() override
    {
        // One that has already deleted itself reads as null here, and deleting null does nothing.
        for (const QPointer<clsQuestionGradeSynchronizer> &sync : m_syncs)
            delete sync.data();
        // The grade's uploads outlive it until their requests are done.
        QList<QPointer<clsQuestionGradeSynchronizer>> released;
        // The grade is null if the rig failed to start, since TearDown runs even then. The
        // pointers are copied first because the list goes with the grade.
        if (grade) {
            for (clsQuestionGradeSynchronizer *upload : grade->m_synchronizers)
                released.append(upload);
        }
        grade.reset();
        // Not an ASSERT, so the cleanup below still runs after a time-out.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return std::all_of(released.begin(), released.end(),
                                   [](const auto &upload) { return upload.isNull(); });
            },
            kWaitMs));
        question.reset();
        rig.mainWindow.m_mainToolbar = nullptr;
        clsQuestionGradeSynchronizer::setRetryDialogFactory({});
        clsQuestionGradeSynchronizer::setTransferTimeoutMs(0);
    }

    // A synchronizer of `grade` for `question`, its reports recorded; the
    // fixture deletes it.
    clsQuestionGradeSynchronizer *makeSync(QStringList answers, QList<bool> corrects, QString other = {},
                                           bool otherCorrect = false, bool isOther = false, bool targetCorrect = false,
                                           bool quiz = false, bool deleteButton = false)
    {
        // The reference index is the number made here so far: 0 for the first, 1 for the second.
        auto *sync = new clsQuestionGradeSynchronizer(grade.get(), m_syncs.size(), question.get(), answers, corrects,
                                                      other, otherCorrect, isOther, targetCorrect, quiz, deleteButton);
        QObject::connect(sync, &clsQuestionGradeSynchronizer::on_syncStatus,
                         [this](int referenceIndex, clsQuestionGradeSynchronizer *from) {
                             reports.append({referenceIndex, from->m_status, from->m_serialNumber});
                         });
        m_syncs.append(sync);
        return sync;
    }

    // The count covers all reports since the list was last cleared, so later waits must add the
    // earlier ones.
    bool waitForReports(int count)
    {
        return QTest::qWaitFor([&] { return reports.size() >= count; }, kWaitMs);
    }

    // A received request may still have its reply pending; wait for requestsInFlight() to reach 0
    // before checking the outcome.
    bool waitForReceived(Kind kind, std::size_t count)
    {
        return QTest::qWaitFor([&] { return rig.results.received(kind).size() >= count; }, kWaitMs);
    }

    // A known result on the cloud for the question.
    std::string addResult(const std::string &resultId, const std::string &answer, bool instructorAnswer = false)
    {
        testcloud::TestCloudResults::Result result;
        result.resultId = resultId;
        result.activityId = "act-1";
        result.questionId = "q-1";
        result.answer = answer;
        result.instructorAnswer = instructorAnswer;
        return rig.results.addResult(result);
    }

    // A failed ASSERT leaves only this function; the calling test goes on.
    static void click(QDialog *dialog, const char *buttonName)
    {
        ASSERT_NE(dialog, nullptr);
        auto *button = dialog->findChild<QPushButton *>(QString::fromLatin1(buttonName));
        ASSERT_NE(button, nullptr) << buttonName;
        button->click();
    }

    CourseSessionRig rig;
    // Declared before the grade, which holds its address, so it is destroyed after it.
    QList<clsVellTargetGradingArea *> areas;
    std::unique_ptr<clsQuestionResults> question;
    std::unique_ptr<clsQuestionGrade> grade;
    QList<Report> reports;

private:
    QList<QPointer<clsQuestionGradeSynchronizer>> m_syncs;
};

} // namespace gradesync
