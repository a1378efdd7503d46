// The word-cloud view against the loopback cloud: the request of each mode on
// the wire, the replies and failures it applies, and when it asks at all.

#include "api/clsVellConnectionManager.h"
#include "config/QuorixVariables.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudWordCloud.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/labelwordcloudalert.h"
#include "ui/chartview/ChartViewRig.h"
#include "ui/wordcloud/WordDuruvRig.h"
#include "util/OutsideText.h"
#include "util/qxlog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

using namespace wordduruvtest;
using VCM = clsVellConnectionManager;

namespace {

// Stands in for the main window and chooses the kind of request: with questionMode on, the view
// asks by question id; with it off, it posts the word list with the API key.
class WordDuruvMainWindow : public FakeMainWindow
{
public:
    bool getV2WordDuruvFeatureFlag() const override { return questionMode; }
    bool questionMode = true;
};

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

// File logging on and the folder as the working folder, until left.
class FileLoggingIn
{
public:
    // The members are initialised in the order of their declaration, so the old folder and flag
    // are read before setCurrent() changes the folder. Callers check entered(), as the change can
    // fail.
    explicit FileLoggingIn(const QString &folder)
        : m_previousFolder(QDir::currentPath())
        , m_previousLogFileOn(bLogFileOn)
        , m_entered(QDir::setCurrent(folder))
    {
        bLogFileOn = true;
    }
    // Restores the folder and the flag when a failed assertion leaves the test early.
    ~FileLoggingIn() { leave(); }
    // A copy would put the old state back a second time, at a moment of its own.
    FileLoggingIn(const FileLoggingIn &) = delete;
    FileLoggingIn &operator=(const FileLoggingIn &) = delete;
    bool entered() const { return m_entered; }
    void leave()
    {
        // After an explicit leave() the destructor must do nothing, or it would undo what was set
        // in between.
        if (m_left)
            return;
        m_left = true;
        bLogFileOn = m_previousLogFileOn;
        QDir::setCurrent(m_previousFolder);
    }

private:
    // Keep this order: m_entered comes after the two saved values because initialising it changes
    // the working folder.
    QString m_previousFolder;
    bool m_previousLogFileOn;
    bool m_entered;
    bool m_left = false;
};

// Runs the view against a fresh loopback cloud for each test. The service addresses, the key and
// the branch are process-wide statics, so SetUp keeps their values and points them at the cloud,
// and TearDown puts them back.
class WordDuruvExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A proxy set on the machine must not come between the client and the loopback server.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        wordCloud.install(cloud);
        ASSERT_TRUE(cloud.start()) << cloud.lastError();

        // The old values are read before the assignments below overwrite them.
        m_branch = VCM::BRANCH_SELECTION;
        m_activityUrl = VCM::g_activityServiceUrl;
        m_wordcloudUrl = VCM::g_wordcloudUrl;
        m_apiKey = VCM::WORDCLOUD_APIKEY;
        VCM::BRANCH_SELECTION = 0;
        VCM::g_activityServiceUrl = qs(cloud.baseUrl());
        VCM::g_wordcloudUrl = qs(cloud.baseUrl() + testcloud::TestCloudWordCloud::WORDLIST_POST);
        VCM::WORDCLOUD_APIKEY = qs(wordCloud.apiKey());

        core = std::make_unique<VCM>(&variables);
        cloud.auth().setExpectedClientTag(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER.toStdString());
        token = qs(cloud.auth().issueBearerToken(cloud.auth().instructor().userId));
        mainWindow.m_connectionManager = core.get();
        mainWindow.m_webLoginAccessToken = token;
        // The singleton is a bare pointer to a member of this fixture, so TearDown clears it
        // before the member is gone.
        IMainWindow::g_singleton = &mainWindow;

        ASSERT_TRUE(excluded.parseFromJson(excludedWordsJson()));
        view = std::make_unique<clsVellWordDuruv>();
        // Without the exclusion list a rebuild is refused and no request would go out.
        view->handleExcludedWordMapUpdate(&excluded);
        view->resize(400, 300);
        view->show();
    }

    void TearDown() override
    {
        // The view goes first, while the main window and the connection manager it works with are
        // still in place.
        view.reset();
        IMainWindow::g_singleton = nullptr;
        VCM::BRANCH_SELECTION = m_branch;
        VCM::g_activityServiceUrl = m_activityUrl;
        VCM::g_wordcloudUrl = m_wordcloudUrl;
        VCM::WORDCLOUD_APIKEY = m_apiKey;
    }

    // Waits for `count` replies the view has applied or dropped.
    bool waitForCompletions(QSignalSpy &received, int count)
    {
        // The count is the total since the spy was made, not the number of new replies, so callers
        // pass 1, 2, 3 in turn. A failed reply emits no signal; tests of failures wait for a log
        // line instead.
        return waitUntil([&] { return received.size() >= count; });
    }

    // Members are destroyed in reverse order: the view before the map and the connection manager,
    // and the cloud last, so the server outlives its clients.
    testcloud::TestCloud cloud;
    testcloud::TestCloudWordCloud wordCloud;
    QuorixVariables variables;
    std::unique_ptr<VCM> core;
    WordDuruvMainWindow mainWindow;
    QString token;
    clsExcludedWordMap excluded;
    std::unique_ptr<clsVellWordDuruv> view;

private:
    int m_branch = 0;
    QString m_activityUrl;
    QString m_wordcloudUrl;
    QString m_apiKey;
};

} // namespace

TEST_F(WordDuruvExchange, QuestionModeAsksForTheQuestionsImageWithOrWithoutTheBlockedWordQuery)
{
    struct Case
    {
        bool filter;
        const char *query;
    };
    // With the filter on, the query repeats its key once for each blocked kind; with it off, there
    // is no query at all.
    for (const Case c : {Case{true, "filterBlockedWordType=COMMON&filterBlockedWordType=OFFENSIVE"}, Case{false, ""}}) {
        SCOPED_TRACE(c.filter);
        // Forgets the previous case's request, so that exactly one is expected each time.
        cloud.clearRequests();
        auto question = shortAnswer({{QStringLiteral("blue sky"), 2}}, c.filter ? "q-17" : "q-18");
        wireToCache(*view, *question);
        question->m_wordDuruvWithFilter = c.filter;
        QSignalSpy received(view.get(), &clsVellWordDuruv::on_svgReceived);

        LogCapture log;
        view->handleSetFilter(c.filter, question.get());
        ASSERT_TRUE(waitForCompletions(received, 1));

        const auto requests = cloud.requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto &request = requests.front();
        EXPECT_EQ(request.replyStatus, 200);
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, std::string("/v1/questions/") + (c.filter ? "q-17" : "q-18") + "/generate-word-cloud");
        EXPECT_EQ(request.query, c.query);
        EXPECT_EQ(request.header("Authorization"), "Bearer " + token.toStdString());
        EXPECT_EQ(request.header("Accept"), "image/png,application/jso");
        EXPECT_EQ(request.header("Client-Tag"), VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER.toStdString());
        // In this mode the path names the question and the query the filter, so there is nothing
        // to send in the body.
        EXPECT_TRUE(request.body.empty());

        EXPECT_FALSE(received.at(0).at(0).toByteArray().isEmpty());
        EXPECT_EQ(received.at(0).at(1).toInt(), 0);
        // The signal carries the image bytes and the number of dropped words, and the view holds
        // the same bytes it announced.
        EXPECT_EQ(view->imageBytes(), received.at(0).at(0).toByteArray());
        EXPECT_TRUE(view->hasImage());
        EXPECT_TRUE(view->alert()->isHidden());
        // The bytes reach the question through the connection made by wireToCache(), not by a
        // write of the view.
        EXPECT_EQ(question->m_wordDuruvSvg, view->imageBytes());

        EXPECT_TRUE(log.anyContains(QStringLiteral("Client-Tag: ") + VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER));
        EXPECT_TRUE(log.lines().contains(QStringLiteral("Accept: image/png,application/jso")));
        // The headers are logged by name and value, but the bearer token must not appear in any
        // line.
        EXPECT_FALSE(log.anyContains(token));
        // The view lives on while the question ends with this pass, so both of its connections are
        // cut before the next question is wired.
        QObject::disconnect(view.get(), nullptr, question.get(), nullptr);
    }
}

TEST_F(WordDuruvExchange, WordListModePostsTheListWithTheApiKeyAndShowsTheSkippedCount)
{
    mainWindow.questionMode = false;
    wordCloud.setSkippedWords(3);
    const QByteArray image = pngOf(Qt::darkCyan, 30, 20);
    wordCloud.setImage(image.toStdString());
    // "sky" stands in both answers, 2 + 1 = 3, and "Blue" counts 2 with its capital kept. "the"
    // and "darn" are on the exclusion list, so two words remain, the most frequent first.
    auto question = shortAnswer({{QStringLiteral("Blue sky"), 2}, {QStringLiteral("sky, the darn"), 1}});
    QSignalSpy received(view.get(), &clsVellWordDuruv::on_svgReceived);

    LogCapture log;
    EXPECT_EQ(view->handleRebuildWords(question.get()), 2);
    ASSERT_TRUE(waitForCompletions(received, 1));

    const auto seen = wordCloud.received();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].questionMode);
    const std::vector<std::pair<std::string, long long>> words{{"sky", 3}, {"Blue", 2}};
    EXPECT_EQ(seen[0].words, words);
    const auto request = cloud.requests().front();
    EXPECT_EQ(request.path, testcloud::TestCloudWordCloud::WORDLIST_POST);
    EXPECT_EQ(request.header("Accept"), "application/vnd.wordcloud.app-v1+json");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
    // QJsonObject writes its keys in alphabetical order, so "size" comes before "text" and the
    // body can be compared as a plain string.
    EXPECT_EQ(request.body, R"({"words":[{"size":3,"text":"sky"},{"size":2,"text":"Blue"}]})");

    EXPECT_EQ(received.at(0).at(0).toByteArray(), image);
    EXPECT_EQ(received.at(0).at(1).toInt(), 3);
    EXPECT_TRUE(view->hasImage());
    EXPECT_FALSE(view->alert()->isHidden());
    EXPECT_TRUE(view->alert()->messageText().contains(QStringLiteral(">3 words</span>")));
    EXPECT_FALSE(log.anyContains(VCM::WORDCLOUD_APIKEY));
    // The header's name is a log line by itself, with no value after it.
    EXPECT_TRUE(log.lines().contains(QStringLiteral("apiKey")));
}

// A lecture's word list goes to the service whole; its log line tells how
// many words and the first few.
TEST_F(WordDuruvExchange, ALecturesWordListIsLoggedAsItsCountAndTheFirstWords)
{
    mainWindow.questionMode = false;
    std::vector<std::pair<QString, int>> answers;
    for (int i = 0; i < 300; ++i)
        answers.emplace_back(QStringLiteral("word%1").arg(i), 1 + i % 7);
    // 300 different words, word0 to word299, with counts running from 1 to 7 over and over.
    auto question = shortAnswer(answers);
    QSignalSpy received(view.get(), &clsVellWordDuruv::on_svgReceived);
    LogCapture log;
    view->handleRebuildWords(question.get());
    ASSERT_TRUE(waitForCompletions(received, 1));

    const auto seen = wordCloud.received();
    ASSERT_EQ(seen.size(), 1u);
    const QStringList lines = log.lines().filter(QStringLiteral("startNetRequest words: "));
    ASSERT_EQ(lines.size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
    // The number is compared with what the service received, so the log line and the request have
    // to agree.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("startNetRequest words: %1 items: ").arg(seen[0].words.size())))
        << lines[0].toStdString();
    // The 300 words alone come to 1990 characters, so a line within 500 cannot be listing them
    // all.
    EXPECT_LE(lines[0].size(), 500) << lines[0].left(200).toStdString();
}

TEST_F(WordDuruvExchange, RebuildsAskOnlyForNewWordLists)
{
    auto question = shortAnswer({{QStringLiteral("the sky"), 2}, {QStringLiteral("blue"), 1}});
    wireToCache(*view, *question);
    QSignalSpy received(view.get(), &clsVellWordDuruv::on_svgReceived);

    EXPECT_EQ(view->handleRebuildWords(question.get()), 2);
    ASSERT_TRUE(waitForCompletions(received, 1));
    const QByteArray first = view->imageBytes();
    {
        LogCapture log;
        // The word count is returned on a cache hit too; that no request went out shows in the
        // total of three further down.
        EXPECT_EQ(view->handleRebuildWords(question.get()), 2);
        EXPECT_TRUE(log.anyContains(QStringLiteral("using cached data")));
    }
    EXPECT_EQ(view->imageBytes(), first);

    // "the" is filtered: each toggle changes the list and asks again.
    view->handleSetFilter(false, question.get());
    // The question's flag follows through the wired rebuild signal.
    EXPECT_FALSE(question->m_wordDuruvWithFilter);
    ASSERT_TRUE(waitForCompletions(received, 2));
    // The question caches one list with one image, and the unfiltered one has replaced the first.
    // Going back to the filter therefore asks the service again.
    view->handleSetFilter(true, question.get());
    ASSERT_TRUE(waitForCompletions(received, 3));
    const auto seen = wordCloud.received();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].filtered);
    EXPECT_FALSE(seen[1].filtered);
    EXPECT_TRUE(seen[2].filtered);

    // Nothing filtered: toggling keeps the cached image.
    auto plain = shortAnswer({{QStringLiteral("green grass"), 1}}, QStringLiteral("q-20"));
    wireToCache(*view, *plain);
    view->handleRebuildWords(plain.get());
    ASSERT_TRUE(waitForCompletions(received, 4));
    // Made after the first rebuild, so that it records the two toggles alone.
    QSignalSpy rebuilt(view.get(), &clsVellWordDuruv::on_wordListRebuilt);
    view->handleSetFilter(false, plain.get());
    view->handleSetFilter(true, plain.get());
    EXPECT_TRUE(rebuilt.isEmpty());
    // No word of "green grass" is excluded: both filter settings give the same list, and the
    // cached image stays.
    EXPECT_EQ(view->imageBytes(), plain->m_wordDuruvSvg);
}

TEST_F(WordDuruvExchange, RefreshAsksAgainAndIsDisabledUntilTheDelayEnds)
{
    auto question = shortAnswer({{QStringLiteral("blue"), 1}});
    QSignalSpy received(view.get(), &clsVellWordDuruv::on_svgReceived);
    view->handleRebuildWords(question.get());
    ASSERT_TRUE(waitForCompletions(received, 1));
    // Set before the click that starts the delay, and short enough to wait for in a test.
    view->setReEnableRefreshDelay(300);
    view->enableRefresh(true);
    // Shown by hand, as this reply drops no words and the click must be seen to hide the strip.
    view->alert()->show();

    LogCapture log;
    view->refreshButton()->click();
    EXPECT_TRUE(view->alert()->isHidden());
    EXPECT_FALSE(view->refreshButton()->isEnabled());
    // A click on a disabled button does nothing. The total of two requests below, the first
    // rebuild and one refresh, confirms it.
    view->refreshButton()->click();
    ASSERT_TRUE(waitForCompletions(received, 2));
    ASSERT_TRUE(waitUntil([&] { return view->refreshButton()->isEnabled(); }));
    EXPECT_EQ(cloud.requestCount(), 2u);

    // The same answer gives the same image: announced again, applied once.
    EXPECT_EQ(received.at(1).at(0).toByteArray(), received.at(0).at(0).toByteArray());
    EXPECT_TRUE(
        log.lines().contains(QStringLiteral("handleNetRequestCompletion no change %1").arg(view->imageBytes().size())));
}

// A reply that brings no readable image keeps the image held and is not
// cached; without an image held the view says the cloud could not be loaded,
// and the question's next rebuild asks again.
TEST_F(WordDuruvExchange, FailedEmptyImagelessAndCutRepliesKeepTheImageAndAreAskedForAgain)
{
    mainWindow.questionMode = false;
    auto question = shortAnswer({{QStringLiteral("blue"), 1}});
    wireToCache(*view, *question);
    QSignalSpy received(view.get(), &clsVellWordDuruv::on_svgReceived);
    view->handleRebuildWords(question.get());
    ASSERT_TRUE(waitForCompletions(received, 1));
    const QByteArray held = view->imageBytes();
    ASSERT_FALSE(held.isEmpty());

    const std::string route = testcloud::TestCloudWordCloud::WORDLIST_POST;
    const struct
    {
        const char *name;
        // A case sets either the reply or the fault and leaves the other empty; the loop queues
        // whichever is there.
        std::optional<testcloud::TestCloudReply> reply;
        std::optional<testcloud::TestCloudFault> fault;
        QtMsgType logType;
        const char *logText;
    } cases[] = {
        {"server error", testcloud::TestCloudReply::error(500, "boom"), std::nullopt, QtCriticalMsg,
         "failed word cloud"},
        {"empty body", testcloud::TestCloudReply::json(200, ""), std::nullopt, QtWarningMsg, "empty read"},
        {"no image", testcloud::TestCloudReply::json(200, R"({"skippedWords":"x"})"), std::nullopt, QtWarningMsg,
         "no readable image"},
        {"cut short", std::nullopt, testcloud::TestCloudFault::truncatedBody(), QtWarningMsg, "no readable image"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log(LogCapture::Typed);
        if (c.reply)
            cloud.queueReply("POST", route, *c.reply);
        else
            cloud.queueFault("POST", route, *c.fault);
        // Sent directly, because handleRebuildWords() would find the unchanged list in the
        // question's cache and ask for nothing.
        view->startNetRequest(view->wordList().toJson().toJson(QJsonDocument::Compact));
        // These replies emit no signal, so the log line is the sign that the view has dealt with
        // them.
        ASSERT_TRUE(waitUntil([&] { return log.contains(c.logType, QLatin1String(c.logText)); }));
        EXPECT_EQ(received.size(), 1);
        EXPECT_EQ(view->imageBytes(), held);
        EXPECT_TRUE(view->hasImage());
    }

    // A new list whose image is cut short: nothing to show but the failure,
    // and nothing cached, so the same list asks again and its image shows.
    auto other = shortAnswer({{QStringLiteral("green grass"), 2}}, QStringLiteral("q-21"));
    wireToCache(*view, *other);
    cloud.queueFault("POST", route, testcloud::TestCloudFault::truncatedBody());
    // The chart view shows a question's cached state before it rebuilds.
    view->resetTo(other->m_wordDuruvInput, other->m_wordDuruvSvg, true, 0);
    view->handleRebuildWords(other.get());
    ASSERT_TRUE(waitUntil([&] { return view->centerText() == clsVellWordDuruv::TEXT_LOAD_FAILED; }))
        << view->centerText().toStdString();
    // resetTo() with the new question's empty cache has taken the held image away, so the failure
    // text has room to show.
    EXPECT_FALSE(view->hasImage());
    EXPECT_TRUE(other->m_wordDuruvSvg.isEmpty());
    EXPECT_EQ(received.size(), 1);
    // The list is the same as before, but a cached list without an image does not count as a hit.
    view->handleRebuildWords(other.get());
    ASSERT_TRUE(waitForCompletions(received, 2));
    EXPECT_TRUE(view->hasImage());
    EXPECT_EQ(other->m_wordDuruvSvg, view->imageBytes());
    EXPECT_EQ(view->centerText(), clsWordDuruvInput::TEXT_NOT_EMPTY);
    // One request for the first image, four for the failing cases, one cut short for the second
    // question and one that succeeds: 7.
    EXPECT_EQ(cloud.requests("POST", route).size(), 7u);
}

// What the service answers reaches the log escaped and cut: its reason
// phrase, and of a body of megabytes (a lecture's cloud) its size only.
TEST_F(WordDuruvExchange, TheServicesAnswerReachesTheLogEscapedAndWithinTheBound)
{
    mainWindow.questionMode = false;
    // The answer itself carries an escape sequence, so the word list sent again in the loop is
    // tested for it as well.
    auto question = shortAnswer({{QStringLiteral("blue\x1b[2J"), 1}});
    QSignalSpy received(view.get(), &clsVellWordDuruv::on_svgReceived);
    view->handleRebuildWords(question.get());
    ASSERT_TRUE(waitForCompletions(received, 1));

    const std::string route = testcloud::TestCloudWordCloud::WORDLIST_POST;
    testcloud::TestCloudReply refused = testcloud::TestCloudReply::error(500, "boom");
    refused.reason = "Bad\x1b[31mRED\x07\x1b[2J";
    // Starts with an escape sequence, a bell and a line break followed by text shaped like a log
    // line. The rest, 15 x 1048576 letters, makes it far too long to log.
    const std::string huge = "\x1b[31mRED\a\r\nDebug: 01/01/2030 00:00:00.000 forged " + std::string(15u << 20, 'x');
    const struct
    {
        const char *name;
        testcloud::TestCloudReply reply;
        const char *awaited;
    } cases[] = {
        {"refused with a reason phrase", refused, "failed word cloud"},
        {"fifteen megabytes that hold no image", testcloud::TestCloudReply::json(200, huge), "no readable image"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        cloud.queueReply("POST", route, c.reply);
        view->startNetRequest(view->wordList().toJson().toJson(QJsonDocument::Compact));
        ASSERT_TRUE(waitUntil([&] { return log.anyContains(QLatin1String(c.awaited)); }));
        for (const QString &line : log.lines()) {
            // A failing line is itself cut and escaped before it is printed in the test's output.
            const std::string head = OutsideText::forLog(line, 160).toStdString();
            // The 1024 characters on top leave room for what a log line says around the quoted
            // text.
            EXPECT_LE(line.size(), OutsideText::MAX_LOGGED_CHARS + 1024) << head;
            // Looks for the control characters below 0x20 and for 0x7f, so a raw line break left
            // inside a line fails too.
            EXPECT_FALSE(std::any_of(line.cbegin(), line.cend(),
                                     [](QChar ch) { return ch.unicode() < 0x20 || ch.unicode() == 0x7f; }))
                << "a control character in: " << head;
        }
    }
}

TEST_F(WordDuruvExchange, FileLoggingWritesEachNewImageToANumberedFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Declared after the temporary folder and so destroyed before it: the process has left the
    // folder by the time it is removed.
    FileLoggingIn logging(folder.path());
    ASSERT_TRUE(logging.entered());

    auto question = shortAnswer({{QStringLiteral("blue"), 1}});
    QSignalSpy received(view.get(), &clsVellWordDuruv::on_svgReceived);
    view->handleRebuildWords(question.get());
    ASSERT_TRUE(waitForCompletions(received, 1));
    // Read after the first image has been written, so the three pictures below get the numbers
    // first, first + 1 and first + 2.
    const int first = clsVellWordDuruv::nextImageFileNumber();
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        // A different colour each time, because a reply that brings the same image again counts as
        // no change.
        wordCloud.setImage(pngOf(colours[i]).toStdString());
        // The fixture starts in question mode, where the request has no body, so an empty list is
        // enough.
        view->startNetRequest(QByteArray());
        ASSERT_TRUE(waitForCompletions(received, i + 2));
    }
    logging.leave();

    for (int i = 0; i < 3; ++i) {
        // The number is known but the time in the name is not, so the file is searched for by its
        // number, and its full form is checked afterwards.
        const QStringList found =
            QDir(folder.path()).entryList({QStringLiteral("png_%1_*.png").arg(first + i)}, QDir::Files);
        ASSERT_EQ(found.size(), 1) << i;
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^png_\\d+_\\d{8}-\\d{6}\\.png$")).match(found[0]).hasMatch());
        QFile file(QDir(folder.path()).filePath(found[0]));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), pngOf(colours[i]));
    }
}

// The picture's name can be guessed: a link laid there by someone who may
// write the working folder is not followed, so the file it points to stays
// as it was.
TEST_F(WordDuruvExchange, FileLoggingNeverWritesThroughALinkLaidAtThePicturesName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.path() + QStringLiteral("/elsewhere.txt");
    const QByteArray precious("the user's own file\n");
    {
        // The inner block closes the file, so its content is on disk before a link points to it.
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(precious);
    }
    FileLoggingIn logging(folder.path());
    ASSERT_TRUE(logging.entered());

    auto question = shortAnswer({{QStringLiteral("blue"), 1}});
    QSignalSpy received(view.get(), &clsVellWordDuruv::on_svgReceived);
    // Links at the next picture's name for every second the reply may take.
    const int next = clsVellWordDuruv::nextImageFileNumber();
    const QDateTime now = QDateTime::currentDateTime();
    QStringList links;
    // The name holds the second of writing, which the test cannot know. Links from one second
    // before now to 120 after it, 122 in all, cover the time the reply may take.
    for (int second = -1; second <= 120; ++second) {
        const QString name = QStringLiteral("png_%1_").arg(next)
                             + now.addSecs(second).toString(QStringLiteral("yyyyMMdd-hhmmss")) + QStringLiteral(".png");
        // The name is relative and lands in the temporary folder, which is the working folder by
        // now.
        ASSERT_TRUE(QFile::link(target, name));
        links << name;
    }
    LogCapture log(LogCapture::Warnings);
    view->handleRebuildWords(question.get());
    const bool completed = waitForCompletions(received, 1);
    // The folder and the flag are put back before the result is asserted; the checks below use
    // full paths.
    logging.leave();
    ASSERT_TRUE(completed);

    EXPECT_TRUE(view->hasImage());
    // The number is used up even though the picture could not be written.
    EXPECT_EQ(clsVellWordDuruv::nextImageFileNumber(), next + 1);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Unchanged content shows that the write did not go through the link, and the links still
    // being links shows that they were not replaced either.
    EXPECT_EQ(file.readAll(), precious);
    for (const QString &name : links)
        EXPECT_TRUE(QFileInfo(folder.path() + QLatin1Char('/') + name).isSymLink()) << name.toStdString();
    EXPECT_TRUE(log.anyContains(QStringLiteral("failed to open write-only"))) << log.lines().join('\n').toStdString();
}

// A lecture's tally comes every second while the bar chart is open: the hidden
// word cloud rebuilds nothing and asks the service nothing, and shown, it asks
// once for the words of the latest tally, then again as they change.
TEST_F(WordDuruvExchange, AHiddenWordCloudAsksNothingAtATallyAndOnceAsItIsShown)
{
    using Buckets = std::vector<std::pair<QString, int>>;
    mainWindow.questionMode = false;
    // The chart view rig brings a word cloud of its own, so the fixture's view is dropped and
    // cannot add requests.
    view.reset();
    chartviewtest::ChartViewRig rig;
    mainWindow.toolbar = &rig.toolbars.toolbar;
    // Set again once the rig is built, so that the fixture's window is the one in force from here
    // on.
    IMainWindow::g_singleton = &mainWindow;
    rig.view->handleExcludedWordMapUpdated(&excluded);
    auto question = shortAnswer({{QStringLiteral("blue"), 1}});
    QSignalSpy rebuilt(rig.view->wordDuruv(), &clsVellWordDuruv::on_wordListRebuilt);
    QSignalSpy received(rig.view->wordDuruv(), &clsVellWordDuruv::on_svgReceived);
    // Plays one tally: the answers are saved in the question first and the chart view is told
    // afterwards, as it reads them from there.
    const auto tally = [&](const Buckets &buckets) {
        AnswerBody body;
        for (std::size_t i = 0; i < buckets.size(); ++i) {
            body.questionAnswerBuckets.insert(QStringLiteral("k%1").arg(i), {buckets[i].first, buckets[i].second});
            // The body's count is the sum over the buckets: blue 3 and green sea 1 make 4.
            body.count += buckets[i].second;
        }
        question->saveAnswers(body, Answers(), Answers(), StringToStringMap());
        rig.view->handleQuestionData(question.get(), 0, false);
    };

    tally({{QStringLiteral("blue"), 2}});
    // The test means something only if the word cloud is hidden while the tallies come in.
    ASSERT_TRUE(rig.view->wordDuruv()->isHidden()) << "the bar chart is not what the question opened with";
    tally({{QStringLiteral("blue"), 2}, {QStringLiteral("green sea"), 1}});
    tally({{QStringLiteral("blue"), 3}, {QStringLiteral("green sea"), 1}});
    EXPECT_EQ(rebuilt.size(), 0) << "a hidden word cloud rebuilt its words at a tally";

    rig.view->handleSwitchChart(VellChartKinds::CHART_WORD_CLOUD, 0);
    // Showing the word cloud is what sends the first request; the three tallies before it sent
    // none.
    ASSERT_TRUE(waitForCompletions(received, 1));
    using Words = std::vector<std::pair<std::string, long long>>;
    auto seen = wordCloud.received();
    ASSERT_EQ(seen.size(), 1u) << "the service was asked at a tally the word cloud was hidden for";
    // The words of the third tally: "green sea" splits into two words of 1 each, and the earlier
    // count of 2 for blue was never sent.
    EXPECT_EQ(seen[0].words, (Words{{"blue", 3}, {"sea", 1}, {"green", 1}}));
    EXPECT_EQ(rig.view->wordDuruv()->imageBytes(), question->m_wordDuruvSvg);
    EXPECT_TRUE(rig.view->wordDuruv()->hasImage());

    // Now that the cloud is visible, a tally with changed counts asks at once, which makes the
    // second request.
    tally({{QStringLiteral("blue"), 3}, {QStringLiteral("green sea"), 2}});
    ASSERT_TRUE(waitForCompletions(received, 2));
    seen = wordCloud.received();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].words, (Words{{"blue", 3}, {"sea", 2}, {"green", 2}}));
}
