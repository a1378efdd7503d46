// The activity service of the loopback cloud, driven with requests written
// here from the wire format alone (paths, the bearer and signed forms).

#include "support/QtText.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudActivities.h"
#include "support/testcloud/TestCloudServices.h"
#include "support/testcloud/TestCloudMeeting.h"
#include "testcloud_testutil.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <functional>
#include <memory>

using testcloud::TestCloudActivities;
using testcloud::TestCloudMeeting;
using namespace testcloudtest;

namespace {

// The paths as the client fills them: placeholders between colons, values
// percent-encoded as path segments (query values after the "?").
struct VCM
{
    // A name between colons is a placeholder that fillPlaceholders swaps for a value; the rest of
    // the path goes out as written. Other constants in this struct are copied from or built on
    // earlier ones, and static members are initialised in the order they are declared, so a
    // constant has to stand below the one it uses.
    static inline const QString ACTIVITIES_V2_STDZN_POST = QStringLiteral("/v2/courses/:courseid:/activities");
    static inline const QString ACTIVITIES_V2_POST = QStringLiteral("/v2/activities");
    static inline const QString ACTIVITIES_V2_STDZN_QUESTION_START_POST =
        QStringLiteral("/v2/activities/:activityid:/questions");
    // Both forms of starting a question post to one path. What tells them apart is the credentials
    // and the shape of the body, which is why the tests vary those and not the URL.
    static inline const QString ACTIVITIES_V2_QUESTION_START_POST = ACTIVITIES_V2_STDZN_QUESTION_START_POST;
    static inline const QString ACTIVITIES_V2_STDZN_QUESTION_BATCH_START_POST =
        QStringLiteral("/v2/activities/:activityid:/questions/batch");
    static inline const QString ACTIVITIES_V2_QUESTION_END_PATCH =
        QStringLiteral("/v2/activities/:activityid:/questions/:questionid:");
    static inline const QString ACTIVITIES_V2_STDZN_QUESTION_END_POST =
        QStringLiteral("/v2/questions/:questionid:/end-question");
    static inline const QString ACTIVITIES_V2_STDZN_ACTIVITY_STOP_POST =
        QStringLiteral("/v2/activities/:activityid:/end-activity");
    static inline const QString ACTIVITIES_V2_ACTIVITY_STOP_PATCH = QStringLiteral("/v2/activities/:activityid:");
    // Starting a pre-authored quiz and ending an activity in the older form share this path and
    // the PATCH verb. The start sends "started" with the bearer token, the end sends "ended" with
    // a signature.
    static inline const QString ACTIVITIES_V2_STDZN_ACTIVITIES_START_PRE_CREATED_QUIZ_PATCH =
        ACTIVITIES_V2_ACTIVITY_STOP_PATCH;
    static inline const QString ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_VIEW_GET =
        QStringLiteral("/v2/reporting/courses/:courseid:/activities/:activityid:/questions/view");
    // Narrows the whole-activity view to one question by adding a query to its path, so a caller
    // has to supply three values: course, activity and question.
    static inline const QString ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_ONE_QUESTION_VIEW_GET =
        ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_VIEW_GET + QStringLiteral("?questionId=:questionid:");
    static inline const QString ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_CONFIDENCES_GET =
        QStringLiteral("/v2/activities/:activityid:/questions/confidence");
    static inline const QString ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_ONE_QUESTION_CONFIDENCE_GET =
        ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_CONFIDENCES_GET + QStringLiteral("?questionId=:questionid:");
    static inline const QString ACTIVITIES_V2_STDZN_ACTIVITIES_QUESTIONS_GET =
        QStringLiteral("/v2/activities/:activityid:/questions");
    static inline const QString ACTIVITIES_V2_STDZN_ACTIVITIES_QUESTIONS_RESULTS_GET =
        QStringLiteral("/v2/activities/:activityid:/questions/results");
    // The attachment id is part of the path while the question id goes in the query; a request
    // needs both values.
    static inline const QString ATTACHMENT_API_STORE_QUESTION_ATTACHMENT_PUT =
        QStringLiteral("/pelvar/v1/attachment/:attachmentid:?questionId=:questionid:");

    // Replaces every occurrence of each given placeholder. A placeholder without a value stays in
    // the URL as text, and a value whose placeholder is absent changes nothing, so a misspelt name
    // shows up as a wrong URL and not as an error here.
    static QString fillPlaceholders(QString path, const QList<QPair<QString, QString>> &values)
    {
        // The encoding also covers "/" and ":", so a value stays within one path segment and
        // cannot form a placeholder for a later round. The id "poll 1/a" becomes "poll%201%2Fa",
        // which the service has to decode back to the same id.
        for (const auto &value : values)
            path.replace(value.first, QString::fromLatin1(QUrl::toPercentEncoding(value.second)));
        return path;
    }
};

// The cloud, its activity service and the demo instructor's credentials.
struct Rig
{
    // Puts the routes in, starts the cloud, then reads the demo instructor's credentials and has a
    // bearer token issued for that user. When the cloud does not start, it returns false with the
    // three credential strings still empty, so a caller must check the result before sending
    // anything.
    bool start()
    {
        activities.install(cloud.router(), cloud.auth());
        if (!cloud.start())
            return false;
        const auto instructor = cloud.auth().instructor();
        userId = QString::fromStdString(instructor.userId);
        secretKey = QString::fromStdString(instructor.secretKey);
        bearerToken = QString::fromStdString(cloud.auth().issueBearerToken(instructor.userId));
        return true;
    }
    QString serviceBaseUrl() const { return QString::fromStdString(cloud.baseUrl()); }

    testcloud::TestCloud cloud;
    TestCloudActivities activities;
    QString userId;
    QString secretKey;
    QString bearerToken;
    // The same value goes into the path and into the "courseId" of a creation body. The service
    // refuses a creation in which the two differ.
    QString courseId = QStringLiteral("c0ffee00-0000-4000-8000-00000000c001");
};

// The client's headers: the client tag and the date always; the content type
// with a body; the bearer token, or the signature over method, content type,
// length and date.
void addClientHeaders(QNetworkRequest &request, const Rig &rig, const QByteArray &verb, const QByteArray &body,
                      const QString &contentType, bool bearer)
{
    // One reading of the clock serves both the Date header and the signature. Two readings could
    // differ, and the signature would then not match the header sent with it.
    const QString date = httpDate(QDateTime::currentDateTimeUtc());
    request.setRawHeader("Client-Tag", CLIENT_TAG);
    request.setRawHeader("Date", date.toUtf8());
    // An empty content type means a request without a body, as get() makes it: neither Accept nor
    // Content-Type is set, and the signed form signs the empty string in that place.
    if (!contentType.isEmpty()) {
        request.setRawHeader("Accept", contentType.toUtf8());
        request.setRawHeader("Content-Type", contentType.toUtf8());
    }
    // The body enters the signature through its length alone, so the caller has to send exactly
    // the bytes it passed here. Any header that is part of the signature and changes after this
    // point leaves the signature behind.
    request.setRawHeader("Authorization", bearer ? "Bearer " + rig.bearerToken.toUtf8()
                                                 : signedAuthorization(QString::fromLatin1(verb), contentType,
                                                                       body.size(), date, rig.userId, rig.secretKey));
}

// Encodes a small one-colour picture in memory. The colour lets a test make two images with
// different bytes and so tell which of them the service stored last.
QByteArray jpeg(const QColor &colour = QColor(200, 40, 90))
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// A complete image in the wrong format, so that a refusal is down to the format and not to damaged
// data.
QByteArray png()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The service takes times in UTC with three digits of milliseconds and a closing Z. The Z is plain
// text in the format, so the time must already be UTC when it is formatted; a moment 5 ms past the
// second ends in ".005Z".
QString nowUtc()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Keeps an array as the top level of the body, which the standardized question batch needs; the
// older batch goes through the object overload.
QByteArray compact(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// A body that is not JSON, or whose top level is not an object, gives an empty object. Lookups in
// it yield undefined values, so the test fails at its comparison and does not crash.
QJsonObject objectOf(const HttpResult &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

// Gives an empty array for anything but a JSON array. Reading past its end yields an undefined
// value, but tests that index into it assert the size first to get a clear failure.
QJsonArray arrayOf(const HttpResult &r)
{
    return QJsonDocument::fromJson(r.body).array();
}

// GoogleTest builds a new fixture for each test, so each one has its own cloud, its own service
// state and counters that start from zero. That is what lets the tests compare counters with
// absolute numbers.
class ActivityService : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test sends requests to
        // a cloud that did not start.
        ASSERT_TRUE(rig.start()) << rig.cloud.lastError();
        noProxy(nam);
    }

    // The base address comes from the running cloud, so this is for use after SetUp.
    QUrl url(const QString &pathTemplate, const QList<QPair<QString, QString>> &values = {}) const
    {
        return QUrl(rig.serviceBaseUrl() + VCM::fillPlaceholders(pathTemplate, values));
    }

    QUrl activityUrl(const QString &pathTemplate, const std::string &activityId) const
    {
        return url(pathTemplate, {{":activityid:", q(activityId)}});
    }

    // A request of the standardized (bearer) or older (signed) form.
    HttpResult send(const QByteArray &verb, const QUrl &target, const QByteArray &body, bool bearer,
                    const QString &contentType = QStringLiteral("application/json"),
                    const std::function<void(QNetworkRequest &)> &edit = {})
    {
        QNetworkRequest request(target);
        addClientHeaders(request, rig, verb, body, contentType, bearer);
        // The edit comes last, on top of finished headers, so a test can replace or blank a single
        // header and leave the others valid. It also comes after signing: an edit of a signed
        // request does not renew the signature unless it does so itself.
        if (edit)
            edit(request);
        // The qualification is needed because the member of the same name hides the helper in the
        // namespace.
        return testcloudtest::send(nam, request, verb, body);
    }

    // A GET as the class session builds it: no JSON body, signed with the token.
    HttpResult get(const QUrl &target, const std::function<void(QNetworkRequest &)> &edit = {})
    {
        QNetworkRequest request(target);
        // The empty content type leaves out Accept and Content-Type, and the last argument selects
        // the bearer token. A test that wants a signed GET has to build its request by hand.
        addClientHeaders(request, rig, "GET", QByteArray(), QString(), true);
        if (edit)
            edit(request);
        return testcloudtest::send(nam, request, "GET");
    }

    // The body of a poll creation that the service accepts; the refusal tests start from it and
    // spoil one thing. The two forms differ in the name of the meeting field, and a body that
    // carries both names is refused.
    QJsonObject pollBody(bool standardized) const
    {
        QJsonObject body;
        body.insert("courseId", rig.courseId);
        body.insert("activityType", "POLL");
        body.insert(standardized ? "meetingId" : "classSectionId", "meeting-1");
        body.insert("started", nowUtc());
        body.insert("answerPoints", 1);
        body.insert("correctAnswerPoints", 2);
        return body;
    }

    // The fields both question forms share. As returned it fits the older form, which puts it
    // under "question"; standardizedQuestion() adds what the flat form needs. There is no "name",
    // so a name in the answer comes from the service.
    QJsonObject questionObject(const QString &answerType, const QByteArray &image) const
    {
        QJsonObject question;
        question.insert("answerType", answerType);
        question.insert("enableGroups", false);
        question.insert("anonymous", false);
        question.insert("enableConfidenceRating", true);
        question.insert("started", nowUtc());
        // Standard base64 alphabet with padding. The service refuses the URL variant of the same
        // bytes.
        question.insert("attachment", QString::fromLatin1(image.toBase64()));
        return question;
    }

    QJsonObject standardizedQuestion(const QString &answerType, const QByteArray &image) const
    {
        QJsonObject question = questionObject(answerType, image);
        question.insert("graded", false);
        return question;
    }

    // Creates a poll in the standardized form and returns the id the service gave it. GoogleTest's
    // ASSERT macros need a function that returns void, so a failure here is recorded, the test
    // goes on, and the returned id is empty.
    std::string createPoll()
    {
        const HttpResult r = send("POST", url(VCM::ACTIVITIES_V2_STDZN_POST, {{":courseid:", rig.courseId}}),
                                  compact(pollBody(true)), true);
        EXPECT_EQ(r.status, 200) << r.body.toStdString();
        return s(objectOf(r).value("activityId").toString());
    }

    // Adds a question with the default JPEG, so the service's last image is that picture
    // afterwards. As in createPoll(), a failure is recorded and an empty id is returned.
    std::string createQuestion(const std::string &activityId, const QString &answerType)
    {
        const HttpResult r = send("POST", activityUrl(VCM::ACTIVITIES_V2_STDZN_QUESTION_START_POST, activityId),
                                  compact(standardizedQuestion(answerType, jpeg())), true);
        EXPECT_EQ(r.status, 200) << r.body.toStdString();
        return s(objectOf(r).value("questionId").toString());
    }

    // Asks for the report of one question and expects exactly one entry in it, even when the
    // activity has several. On an empty list the result is an empty object and the caller's checks
    // fail on its missing values.
    QJsonObject viewOfQuestion(const std::string &activityId, const std::string &questionId)
    {
        const HttpResult r =
            get(url(VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_ONE_QUESTION_VIEW_GET,
                    {{":courseid:", rig.courseId}, {":activityid:", q(activityId)}, {":questionid:", q(questionId)}}));
        EXPECT_EQ(r.status, 200) << r.body.toStdString();
        const QJsonArray questions = objectOf(r).value("questions").toArray();
        EXPECT_EQ(questions.size(), 1);
        return questions.last().toObject();
    }

    Rig rig;
    // A short name for the service inside the rig, not a second instance. It has to be declared
    // after the rig it refers to.
    TestCloudActivities &activities = rig.activities;
    // Declared after the rig, so it is destroyed before it: the client side closes while the cloud
    // still exists.
    QNetworkAccessManager nam;
};

// ---- Credentials and headers

TEST_F(ActivityService, RefusesWrongCredentialsAndHeaders)
{
    // The one creation that succeeds in this test. It gives the view an existing activity and
    // accounts for the count of 1 at the end.
    const std::string activityId = createPoll();
    const QUrl stdznCreate = url(VCM::ACTIVITIES_V2_STDZN_POST, {{":courseid:", rig.courseId}});
    // No question has the id "x". The cases that use this URL expect 401 and not 404, so they also
    // hold the service to judging credentials before it looks up ids.
    const QUrl endQuestion = url(VCM::ACTIVITIES_V2_QUESTION_END_PATCH,
                                 {{":activityid:", q(activityId)}, {":questionid:", QStringLiteral("x")}});
    const QUrl view = url(VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_VIEW_GET,
                          {{":courseid:", rig.courseId}, {":activityid:", q(activityId)}});
    // A valid body, so that the refusals of a standardized creation below can come from the
    // headers alone.
    const QByteArray poll = compact(pollBody(true));
    const QByteArray ended = compact(QJsonObject{{"ended", nowUtc()}});

    // Each case keeps its request as a function, so it is sent in the loop, next to the check that
    // names it. The statuses separate the causes: 401 for credentials, 400 for a required header
    // that is absent, 415 for the content type.
    struct Case
    {
        const char *name;
        std::function<HttpResult()> send;
        int status;
    };
    const std::vector<Case> cases{
        {"standardized creation without a token (signed form)", [&] { return send("POST", stdznCreate, poll, false); },
         401},
        {"bearer token the cloud never issued",
         [&] {
             // The edit overwrites the rig's good token; everything else in the request stays as
             // the service accepts it.
             return send("POST", stdznCreate, poll, true, QStringLiteral("application/json"),
                         [](QNetworkRequest &r) { r.setRawHeader("Authorization", "Bearer not-issued"); });
         },
         401},
        {"no Authorization",
         [&] {
             return send("POST", stdznCreate, poll, true, QStringLiteral("application/json"),
                         [](QNetworkRequest &r) { r.setRawHeader("Authorization", QByteArray()); });
         },
         401},
        {"no client tag",
         [&] {
             return send("POST", stdznCreate, poll, true, QStringLiteral("application/json"),
                         [](QNetworkRequest &r) { r.setRawHeader("Client-Tag", QByteArray()); });
         },
         400},
        {"no Date",
         [&] {
             // The bearer form does not sign the date, yet the service still demands the header.
             return send("POST", stdznCreate, poll, true, QStringLiteral("application/json"),
                         [](QNetworkRequest &r) { r.setRawHeader("Date", QByteArray()); });
         },
         400},
        {"another content type",
         [&] {
             // Sent with the bearer token on purpose: the signature covers the content type, so
             // changing it after signing would make the credentials wrong as well and blur the
             // cause of the refusal.
             return send("POST", stdznCreate, poll, true, QStringLiteral("application/json"),
                         [](QNetworkRequest &r) { r.setRawHeader("Content-Type", "text/plain"); });
         },
         415},
        {"older end of a question with a bearer token", [&] { return send("PATCH", endQuestion, ended, true); }, 401},
        {"older creation with a bearer token",
         [&] { return send("POST", url(VCM::ACTIVITIES_V2_POST), compact(pollBody(false)), true); }, 401},
        {"signature of another secret",
         [&] {
             // Signs the request again with the verb, content type, length, user and date it
             // really has, so the secret is the one thing that is wrong. The date is read back
             // from the request, where addClientHeaders() has already put it.
             const auto otherSecret = [&](QNetworkRequest &r) {
                 const QString date = QString::fromLatin1(r.rawHeader("Date"));
                 r.setRawHeader("Authorization",
                                signedAuthorization("PATCH", "application/json", ended.size(), date, rig.userId,
                                                    QStringLiteral("00000000-0000-4000-8000-000000000000")));
             };
             return send("PATCH", endQuestion, ended, false, QStringLiteral("application/json"), otherSecret);
         },
         401},
        {"view in the signed form without a token",
         [&] {
             // Built by hand because get() sends the token.
             QNetworkRequest r(view);
             addClientHeaders(r, rig, "GET", QByteArray(), QString(), false);
             return testcloudtest::send(nam, r, "GET");
         },
         401},
    };
    // The refused requests leave nothing behind, so the cases do not depend on their order.
    for (const Case &c : cases) {
        const HttpResult r = c.send();
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body.toStdString();
    }
    EXPECT_EQ(activities.activityCreations(), 1); // none of the refused creations counted
}

// Each body differs from an accepted one in a single point, and the credentials are right
// throughout, so a 400 can be traced to that point.
TEST_F(ActivityService, RefusesBodiesThatAreNotTheClientsForm)
{
    const QUrl stdznCreate = url(VCM::ACTIVITIES_V2_STDZN_POST, {{":courseid:", rig.courseId}});
    QJsonObject local = pollBody(true);
    local.insert("started", QDateTime::currentDateTime().toString(Qt::ISODate)); // no milliseconds, no Z
    // The standardized body already has "meetingId"; adding the older name gives a body that
    // belongs to neither form.
    QJsonObject both = pollBody(true);
    both.insert("classSectionId", "meeting-1");
    // Inserting an existing key replaces its value, so the body now names another course than the
    // path does.
    QJsonObject otherCourse = pollBody(true);
    otherCourse.insert("courseId", "another-course");
    QJsonObject noPoints = pollBody(true);
    noPoints.remove("answerPoints");

    for (const QJsonObject &body : {local, both, otherCourse, noPoints}) {
        const HttpResult r = send("POST", stdznCreate, compact(body), true);
        EXPECT_EQ(r.status, 400) << compact(body).toStdString();
        // A refusal also has to explain itself: the answer holds an "error" object with a
        // "description" in it.
        EXPECT_TRUE(objectOf(r).value("error").toObject().contains("description"));
    }
    // No poll is created beforehand in this test, so the expected count is zero and not one.
    EXPECT_EQ(activities.activityCreations(), 0);
}

// ---- The question's image

TEST_F(ActivityService, QuestionAttachmentMustBeBase64OfAJpeg)
{
    const std::string activityId = createPoll();
    const QUrl create = url(VCM::ACTIVITIES_V2_STDZN_QUESTION_START_POST, {{":activityid:", q(activityId)}});
    const QByteArray image = jpeg();

    struct Case
    {
        const char *name;
        QString attachment;
        int status;
    };
    // The accepted case stands last, so the checks below find one question, made from this image.
    // The base64url case needs an image whose two encodings differ: a JPEG starts with the bytes
    // FF D8 FF, which give "/9j/" in the standard alphabet and "_9j_" in the URL one, so they do.
    const std::vector<Case> cases{
        {"a PNG", QString::fromLatin1(png().toBase64()), 400},
        {"a JPEG without its end marker", QString::fromLatin1(image.left(image.size() - 2).toBase64()), 400},
        {"not base64", QStringLiteral("@@not*base64@@"), 400},
        {"base64url alphabet", QString::fromLatin1(image.toBase64(QByteArray::Base64UrlEncoding)), 400},
        {"empty", QString(), 400},
        {"a JPEG", QString::fromLatin1(image.toBase64()), 200},
    };
    for (const Case &c : cases) {
        QJsonObject body = standardizedQuestion(QStringLiteral("SINGLE_ANSWER"), image);
        // Replaces the valid attachment that standardizedQuestion() put in and leaves the rest of
        // the body acceptable.
        body.insert("attachment", c.attachment);
        const HttpResult r = send("POST", create, compact(body), true);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body.toStdString();
    }
    // Fatal, because the next line takes the first id of the list, and a count other than 1 would
    // make the checks after it meaningless.
    ASSERT_EQ(activities.questionCreations(), 1);
    const auto question = activities.question(activities.questionIds().front());
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->imageReceived);
    // The service hands back the decoded picture, byte for byte, and not the base64 text that was
    // sent.
    EXPECT_EQ(activities.lastImage(), image.toStdString());
    EXPECT_EQ(question->body.find("attachment"), std::string::npos); // kept without the image
}

// The upload has the image itself as its body, not base64 in JSON, and is signed even though it
// belongs to a standardized question.
TEST_F(ActivityService, ImageUploadTakesOnlyABinaryJpegOfAKnownQuestion)
{
    const std::string activityId = createPoll();
    const std::string questionId = createQuestion(activityId, QStringLiteral("SINGLE_ANSWER"));
    const QByteArray image = jpeg(Qt::blue); // not the question's own image
    // Sends one signed upload; the flag decides whether the header that declares a binary body
    // goes along. The question id is a parameter so that an unknown one can be tried with an
    // otherwise valid request.
    const auto upload = [&](const QString &question, const QByteArray &body, bool binary) {
        return send("PUT",
                    url(VCM::ATTACHMENT_API_STORE_QUESTION_ATTACHMENT_PUT,
                        {{":questionid:", question}, {":attachmentid:", QStringLiteral("img-7")}}),
                    body, false, QStringLiteral("image/jpeg"), [binary](QNetworkRequest &r) {
                        if (binary)
                            r.setRawHeader("Content-Transfer-Encoding", "binary");
                    });
    };

    EXPECT_EQ(upload(q(questionId), image, false).status, 400); // no transfer encoding
    EXPECT_EQ(upload(q(questionId), png(), true).status, 400);  // not a JPEG
    EXPECT_EQ(upload(QStringLiteral("no-such-question"), image, true).status, 404);
    // The same upload as the accepted one below, except for the bearer token in place of the
    // signature.
    const HttpResult bearer = send("PUT",
                                   url(VCM::ATTACHMENT_API_STORE_QUESTION_ATTACHMENT_PUT,
                                       {{":questionid:", q(questionId)}, {":attachmentid:", QStringLiteral("img-7")}}),
                                   image, true, QStringLiteral("image/jpeg"),
                                   [](QNetworkRequest &r) { r.setRawHeader("Content-Transfer-Encoding", "binary"); });
    EXPECT_EQ(bearer.status, 401); // the upload is signed without a token
    // Creating the question also delivered an image, but that does not count as an upload, and
    // neither do the four refused requests.
    EXPECT_EQ(activities.imageUploads(), 0);

    const HttpResult r = upload(q(questionId), image, true);
    ASSERT_EQ(r.status, 200) << r.body.toStdString();
    // The answer repeats the attachment id from the path.
    EXPECT_EQ(objectOf(r).value("attachmentId").toString(), QStringLiteral("img-7"));
    EXPECT_EQ(activities.imageUploads(), 1);
    // The question was created with the default picture, so finding the blue one here proves that
    // the upload took its place.
    EXPECT_EQ(activities.lastImage(), image.toStdString());
    EXPECT_EQ(activities.question(questionId)->imageBytes, std::size_t(image.size()));
}

// ---- A poll: create, answer, view, end

TEST_F(ActivityService, PollStateRunsFromCreationThroughAnswersToTheEnd)
{
    // Ids that need percent-encoding reach the state decoded.
    activities.setNextActivityId("poll 1/a");
    // Comes back from the JSON answer undecorated. From here on the id travels percent-encoded in
    // the URLs, and its space and slash would break any request where encoding and decoding did
    // not match.
    const std::string activityId = createPoll();
    ASSERT_EQ(activityId, "poll 1/a");
    const auto activity = activities.activity(activityId);
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->activityType, "POLL");
    EXPECT_EQ(activity->courseId, s(rig.courseId));
    EXPECT_EQ(activity->meetingId, "meeting-1");
    EXPECT_FALSE(activity->ended);

    const std::string single = createQuestion(activityId, QStringLiteral("SINGLE_ANSWER"));
    const std::string multiple = createQuestion(activityId, QStringLiteral("MULTIPLE_ANSWER"));
    // The ids come back in the order of creation, the order that also gives the question numbers,
    // counted from 1.
    EXPECT_EQ(activities.questionIds(activityId), (std::vector<std::string>{single, multiple}));
    EXPECT_EQ(activities.question(multiple)->questionNumber, 2);
    EXPECT_TRUE(activities.question(single)->confidenceEnabled);

    // A student has one answer per question and a later one replaces it. After the four calls u1,
    // u2 and u3 all stand at B, so the view must show 3 responses, not 4, and no entry for A.
    activities.addAnswer(single, "u1", "A");
    activities.addAnswer(single, "u2", "B", true);
    activities.addAnswer(single, "u3", "B");
    activities.addAnswer(single, "u1", "B"); // u1 changes its mind
    activities.setCorrectAnswers(single, {"B"});
    // The letters of one answer string are separate options. "AB" from u1 and "B" from u2 make 2
    // responses; by option that is A once and B twice, by combination it is one AB and one B.
    activities.addAnswer(multiple, "u1", "AB");
    activities.addAnswer(multiple, "u2", "B");

    const QJsonObject view = viewOfQuestion(activityId, single);
    EXPECT_EQ(view.value("questionId").toString(), q(single));
    EXPECT_EQ(view.value("answerType").toString(), QStringLiteral("SINGLE_ANSWER"));
    EXPECT_EQ(view.value("responseCount").toInt(), 3);
    const QJsonArray overview = view.value("answerOverview").toArray();
    // One entry, because A lost its only vote when u1 switched to B.
    ASSERT_EQ(overview.size(), 1);
    EXPECT_EQ(overview[0].toObject().value("answer").toString(), QStringLiteral("B"));
    EXPECT_EQ(overview[0].toObject().value("count").toInt(), 3);
    EXPECT_TRUE(overview[0].toObject().value("correct").toBool());
    // The answer key set by the test arrives under "results", marked both as correct and as the
    // instructor's. It shares its "resultId" with the overview entry for the same answer, which is
    // how the two can be matched.
    const QJsonObject key = view.value("results").toArray().first().toObject();
    EXPECT_EQ(key.value("answer").toString(), QStringLiteral("B"));
    EXPECT_TRUE(key.value("correct").toBool() && key.value("instructorAnswer").toBool());
    EXPECT_EQ(key.value("resultId").toString(), overview[0].toObject().value("resultId").toString());

    // A multiple-answer question: options in the overview, combinations in the buckets.
    const QJsonObject second = viewOfQuestion(activityId, multiple);
    EXPECT_EQ(second.value("responseCount").toInt(), 2);
    // Collected into a map so that the comparison does not depend on the order of the options in
    // the answer.
    QMap<QString, int> options;
    for (const QJsonValue &entry : second.value("answerOverview").toArray())
        options[entry.toObject().value("answer").toString()] = entry.toObject().value("count").toInt();
    EXPECT_EQ(options, (QMap<QString, int>{{"A", 1}, {"B", 2}}));
    const QJsonArray all = second.value("answerBuckets").toObject().value("allAnswers").toArray();
    ASSERT_EQ(all.size(), 2);
    // The combination is sent as an array of single letters, not as the string "AB" it was entered
    // as.
    EXPECT_EQ(all[0].toObject().value("answers").toArray(), (QJsonArray{"A", "B"}));

    // The whole activity's view holds both questions in order.
    const HttpResult whole = get(url(VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_VIEW_GET,
                                     {{":courseid:", rig.courseId}, {":activityid:", q(activityId)}}));
    ASSERT_EQ(whole.status, 200);
    const QJsonArray questions = objectOf(whole).value("questions").toArray();
    ASSERT_EQ(questions.size(), 2);
    // The second entry is the question created second.
    EXPECT_EQ(questions[1].toObject().value("questionId").toString(), q(multiple));

    activities.setConfidence(single, "CONFIDENT", 2);
    activities.setConfidence(single, "NOT_CONFIDENT", 1);
    const HttpResult confidence = get(url(VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_ONE_QUESTION_CONFIDENCE_GET,
                                          {{":activityid:", q(activityId)}, {":questionid:", q(single)}}));
    ASSERT_EQ(confidence.status, 200) << confidence.body.toStdString();
    // The confidence answer is an array of summaries even when the query names one question.
    const QJsonObject summary = arrayOf(confidence).first().toObject();
    EXPECT_EQ(summary.value("questionId").toString(), q(single));
    QMap<QString, int> ratings;
    for (const QJsonValue &entry : summary.value("confidenceSummary").toArray())
        ratings[entry.toObject().value("confidenceRating").toString()] = entry.toObject().value("count").toInt();
    EXPECT_EQ(ratings, (QMap<QString, int>{{"CONFIDENT", 2}, {"NOT_CONFIDENT", 1}}));

    // End the question; ending it again is answered as the inactive question.
    const QUrl end = url(VCM::ACTIVITIES_V2_STDZN_QUESTION_END_POST, {{":questionid:", q(single)}});
    // The standardized end needs no time in its body; an empty JSON object is enough.
    EXPECT_EQ(send("POST", end, "{}", true).status, 200);
    EXPECT_TRUE(activities.question(single)->ended);
    const HttpResult again = send("POST", end, "{}", true);
    EXPECT_EQ(again.status, 400);
    EXPECT_EQ(objectOf(again).value("message").toString(), QStringLiteral("Question is inactive."));
    // The refused second request is counted as well, so the count shows what the client sent and
    // not how often the question changed state.
    EXPECT_EQ(activities.question(single)->endRequests, 2);

    // Ending the activity ends its other question too; no question joins an ended activity.
    EXPECT_EQ(
        send("POST", url(VCM::ACTIVITIES_V2_STDZN_ACTIVITY_STOP_POST, {{":activityid:", q(activityId)}}), "{}", true)
            .status,
        200);
    EXPECT_TRUE(activities.activity(activityId)->ended);
    // This question had no end request of its own; the end of the activity closed it.
    EXPECT_TRUE(activities.question(multiple)->ended);
    const HttpResult late = send("POST", activityUrl(VCM::ACTIVITIES_V2_STDZN_QUESTION_START_POST, activityId),
                                 compact(standardizedQuestion(QStringLiteral("SINGLE_ANSWER"), jpeg())), true);
    EXPECT_EQ(late.status, 400);
    // Only the two questions from the start of the test count; the late one was refused.
    EXPECT_EQ(activities.questionCreations(), 2);
}

// Walks the older form from creation to end: signed requests, "classSectionId" in the poll, the
// question wrapped in an object and the end time in the body. Group questions are the exception
// and use the standardized form.
TEST_F(ActivityService, OlderFormsCreateWrapAndEndWithTheirOwnBodies)
{
    const HttpResult created = send("POST", url(VCM::ACTIVITIES_V2_POST), compact(pollBody(false)), false);
    ASSERT_EQ(created.status, 200) << created.body.toStdString();
    const std::string activityId = s(objectOf(created).value("activityId").toString());
    // The service remembers which form created the activity.
    EXPECT_FALSE(activities.activity(activityId)->standardized);

    const QUrl create = url(VCM::ACTIVITIES_V2_QUESTION_START_POST, {{":activityid:", q(activityId)}});
    // The flat form is the standardized one; the older form wraps it.
    EXPECT_EQ(send("POST", create, compact(standardizedQuestion(QStringLiteral("SHORT_ANSWER"), jpeg())), false).status,
              400);
    // No "graded" inside: that field belongs to the flat form.
    const QJsonObject wrapped{{"question", questionObject(QStringLiteral("SHORT_ANSWER"), jpeg())}};
    const HttpResult question = send("POST", create, compact(wrapped), false);
    ASSERT_EQ(question.status, 200) << question.body.toStdString();
    // The answer is wrapped the same way as the request, so the fields have to be read one level
    // down.
    const QJsonObject inner = objectOf(question).value("question").toObject();
    const std::string questionId = s(inner.value("questionId").toString());
    EXPECT_EQ(inner.value("activityId").toString(), q(activityId));
    // The request had no name, so the service must have supplied one.
    EXPECT_FALSE(inner.value("name").toString().isEmpty());

    // A group question always goes flat, with its activity and the bearer token.
    QJsonObject group = standardizedQuestion(QStringLiteral("SINGLE_ANSWER"), jpeg());
    // The group flag changes what the service demands: an ordinary flat question, as
    // createQuestion() sends it, passes without "activityId", a group question does not.
    group.insert("enableGroups", true);
    EXPECT_EQ(send("POST", create, compact(group), true).status, 400); // "activityId" missing
    group.insert("activityId", q(activityId));
    // The body is complete by now, so the signature in place of the token is the one reason left
    // for refusal.
    EXPECT_EQ(send("POST", create, compact(group), false).status, 401);
    EXPECT_EQ(send("POST", create, compact(group), true).status, 200);

    const QUrl endQuestion =
        url(VCM::ACTIVITIES_V2_QUESTION_END_PATCH, {{":activityid:", q(activityId)}, {":questionid:", q(questionId)}});
    EXPECT_EQ(send("PATCH", endQuestion, "{}", false).status, 400); // the older body carries "ended"
    // Kept in a variable because the stored end time is compared with it: the service records the
    // time the client sent, not the time it received the request.
    const QString ended = nowUtc();
    EXPECT_EQ(send("PATCH", endQuestion, compact(QJsonObject{{"ended", ended}}), false).status, 200);
    EXPECT_EQ(activities.question(questionId)->endedAt, s(ended));

    // The older end patches the activity itself and has no path of its own, unlike the
    // standardized one.
    const QUrl endActivity = url(VCM::ACTIVITIES_V2_ACTIVITY_STOP_PATCH, {{":activityid:", q(activityId)}});
    EXPECT_EQ(send("PATCH", endActivity, compact(QJsonObject{{"ended", ended}}), false).status, 200);
    EXPECT_TRUE(activities.activity(activityId)->ended);
}

// Two kinds of refusal: 400 for a question that exists but is inactive, 404 for an id that is
// unknown or does not belong to the course in the path.
TEST_F(ActivityService, InactiveQuestionAndUnknownIdsAreRefused)
{
    const std::string activityId = createPoll();
    const std::string questionId = createQuestion(activityId, QStringLiteral("NUMERIC_ANSWER"));
    // Makes the service answer the end request as it would for an inactive question, without the
    // question having been ended first.
    activities.setInactiveQuestion(questionId);
    const HttpResult inactive =
        send("POST", url(VCM::ACTIVITIES_V2_STDZN_QUESTION_END_POST, {{":questionid:", q(questionId)}}), "{}", true);
    EXPECT_EQ(inactive.status, 400);
    EXPECT_EQ(objectOf(inactive).value("message").toString(), QStringLiteral("Question is inactive."));
    // The refusal leaves the state alone: the question still does not count as ended.
    EXPECT_FALSE(activities.question(questionId)->ended);

    EXPECT_EQ(send("POST", url(VCM::ACTIVITIES_V2_STDZN_QUESTION_END_POST, {{":questionid:", QStringLiteral("nope")}}),
                   "{}", true)
                  .status,
              404);
    // Course and activity are right here, so the unknown question alone has to cause the 404 and
    // not an empty list.
    EXPECT_EQ(get(url(VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_ONE_QUESTION_VIEW_GET,
                      {{":courseid:", rig.courseId},
                       {":activityid:", q(activityId)},
                       {":questionid:", QStringLiteral("nope")}}))
                  .status,
              404);
    // The activity exists, but not under this course; a view needs both to match.
    EXPECT_EQ(get(url(VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_VIEW_GET,
                      {{":courseid:", QStringLiteral("other-course")}, {":activityid:", q(activityId)}}))
                  .status,
              404);
    EXPECT_EQ(get(url(VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_CONFIDENCES_GET,
                      {{":activityid:", QStringLiteral("no-such-activity")}}))
                  .status,
              404);
}

// ---- Quizzes

TEST_F(ActivityService, QuickStartQuizIsCreatedThenStartedInOneBatch)
{
    QJsonObject body;
    body.insert("activityType", "QUIZ");
    body.insert("numberOfQuestions", 3);
    body.insert("name", "Quiz 1");
    body.insert("meetingId", "meeting-1");
    body.insert("courseId", rig.courseId);
    body.insert("started", nowUtc());
    body.insert("answerPoints", 1);
    // A fraction on purpose: the points must survive the way into the state without being rounded.
    body.insert("correctAnswerPoints", 2.5);
    // Sent without "quizType". The service keeps the given setting and adds the type QUICK_START,
    // which the check of the answer expects.
    body.insert("quizSettings", QJsonObject{{"shareResults", true}});
    // Sent indented, where other tests send compact JSON, so the service has to accept whitespace
    // between the elements.
    const HttpResult created = send("POST", url(VCM::ACTIVITIES_V2_STDZN_POST, {{":courseid:", rig.courseId}}),
                                    QJsonDocument(body).toJson(QJsonDocument::Indented), true);
    ASSERT_EQ(created.status, 200) << created.body.toStdString();
    const QJsonObject quiz = objectOf(created);
    const std::string activityId = s(quiz.value("activityId").toString());
    ASSERT_FALSE(activityId.empty());
    EXPECT_EQ(quiz.value("quizSettings").toObject(),
              (QJsonObject{{"shareResults", true}, {"quizType", "QUICK_START"}}));
    const auto activity = activities.activity(activityId);
    EXPECT_EQ(activity->activityType, "QUIZ");
    EXPECT_EQ(activity->numberOfQuestions, 3);
    EXPECT_DOUBLE_EQ(activity->correctAnswerPoints, 2.5);
    // Creation alone does not start the quiz; the batch of questions further down does.
    EXPECT_FALSE(activity->quizStarted);

    const QString started = nowUtc();
    // Builds a batch in either form. The standardized one is a bare array of flat questions, each
    // with its activity id; the older one is an object whose "questions" array holds each question
    // wrapped once more. Both go to the same URL.
    const auto batchOf = [&](bool standardized, int count) {
        QJsonArray questions;
        // Counts from 1 so that the names agree with the question numbers the service gives out.
        for (int i = 1; i <= count; ++i) {
            QJsonObject question{{"name", QStringLiteral("Question %1").arg(i)},
                                 {"answerType", "SINGLE_ANSWER"},
                                 {"started", started},
                                 {"anonymous", false},
                                 {"graded", false}};
            if (standardized) {
                question.insert("activityId", q(activityId));
                question.insert("enableConfidenceRating", false);
                questions.append(question);
            } else {
                questions.append(QJsonObject{{"question", question}});
            }
        }
        return standardized ? compact(questions) : compact(QJsonObject{{"questions", questions}});
    };
    const QUrl batch = url(VCM::ACTIVITIES_V2_STDZN_QUESTION_BATCH_START_POST, {{":activityid:", q(activityId)}});

    // Each form with its own credentials.
    EXPECT_EQ(send("POST", batch, batchOf(false, 3), true).status, 400);
    const HttpResult r = send("POST", batch, batchOf(true, 3), true);
    ASSERT_EQ(r.status, 200) << r.body.toStdString();
    const QJsonArray startedQuestions = arrayOf(r);
    ASSERT_EQ(startedQuestions.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject question = startedQuestions[i].toObject();
        // The numbers start at 1 and follow the order in the batch, so the entry at index 0 is
        // question 1.
        EXPECT_EQ(question.value("questionNumber").toInt(), i + 1);
        EXPECT_EQ(question.value("name").toString(), QStringLiteral("Question %1").arg(i + 1));
        EXPECT_EQ(question.value("activityId").toString(), q(activityId));
    }
    EXPECT_TRUE(activities.activity(activityId)->quizStarted);
    // Three and not six: the refused batch before it added nothing.
    EXPECT_EQ(activities.questionIds(activityId).size(), 3u);

    // The older form answers each question wrapped; an empty batch is still answered.
    const HttpResult older = send("POST", batch, batchOf(false, 1), false);
    ASSERT_EQ(older.status, 200) << older.body.toStdString();
    // Numbering goes on within the activity. Three questions exist already, so the one in this
    // batch becomes number 4.
    EXPECT_EQ(arrayOf(older).first().toObject().value("question").toObject().value("questionNumber").toInt(), 4);
    const HttpResult empty = send("POST", batch, batchOf(true, 0), true);
    EXPECT_EQ(empty.status, 200);
    // Compared as raw bytes, because arrayOf() would also give an empty array for a body that is
    // no JSON array at all.
    EXPECT_EQ(empty.body, QByteArray("[]"));

    // Stopping the quiz is ending the activity.
    EXPECT_EQ(send("POST", activityUrl(VCM::ACTIVITIES_V2_STDZN_ACTIVITY_STOP_POST, activityId), "{}", true).status,
              200);
    EXPECT_TRUE(activities.activity(activityId)->ended);
}

// Places the quiz in the service's state directly, as something that existed before the class, and
// then reads and starts it over HTTP.
TEST_F(ActivityService, PreAuthoredQuizListsItsQuestionsThenTheirResults)
{
    TestCloudActivities::Activity quiz;
    quiz.activityType = "QUIZ";
    quiz.courseId = s(rig.courseId);
    quiz.name = "Chapter 3";
    const std::string activityId = activities.addActivity(quiz);
    TestCloudActivities::Question first;
    first.activityId = activityId;
    first.answerType = "SHORT_ANSWER";
    // Copied before either question is added, so the copy takes over the activity but no id;
    // addQuestion() returns a separate id for each.
    TestCloudActivities::Question second = first;
    second.answerType = "SINGLE_ANSWER";
    const std::string firstId = activities.addQuestion(first);
    const std::string secondId = activities.addQuestion(second);
    activities.addAnswer(secondId, "u1", "C");
    activities.setCorrectAnswers(firstId, {"Paris"});

    const HttpResult list = get(activityUrl(VCM::ACTIVITIES_V2_STDZN_ACTIVITIES_QUESTIONS_GET, activityId));
    ASSERT_EQ(list.status, 200) << list.body.toStdString();
    const QJsonArray questions = arrayOf(list);
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0].toObject().value("questionId").toString(), q(firstId));
    // The questions were added without a number; the service numbers them in the order they were
    // added.
    EXPECT_EQ(questions[1].toObject().value("questionNumber").toInt(), 2);

    const HttpResult results =
        get(url(VCM::ACTIVITIES_V2_STDZN_ACTIVITIES_QUESTIONS_RESULTS_GET, {{":activityid:", q(activityId)}}));
    ASSERT_EQ(results.status, 200);
    const QJsonArray resultObjects = arrayOf(results);
    ASSERT_EQ(resultObjects.size(), 2);
    // The results keep the order of the list. The first question has an answer key but no
    // responses, the second one response and no key, so each check can be met by its own question
    // alone.
    EXPECT_EQ(resultObjects[0].toObject().value("results").toArray().first().toObject().value("answer").toString(),
              QStringLiteral("Paris"));
    EXPECT_EQ(resultObjects[1].toObject().value("responseCount").toInt(), 1);

    // The pre-authored start and the older end of the activity.
    const QUrl patch = activityUrl(VCM::ACTIVITIES_V2_STDZN_ACTIVITIES_START_PRE_CREATED_QUIZ_PATCH, activityId);
    // The same path accepts a signed request when it ends an activity in the older form. Starting
    // a quiz needs the token.
    EXPECT_EQ(send("PATCH", patch, compact(QJsonObject{{"started", nowUtc()}}), false).status, 401);
    EXPECT_EQ(send("PATCH", patch, compact(QJsonObject{{"started", nowUtc()}}), true).status, 200);
    EXPECT_TRUE(activities.activity(activityId)->quizStarted);
    // Starting the quiz reaches its questions too: each check of a question after the start may
    // count on a start time, here tested on the first one.
    EXPECT_FALSE(activities.question(firstId)->started.empty());
}

// submitQuiz() returns how many different students have submitted so far: 1 for u1, 2 after u2,
// and still 2 when u1 submits again. For anything but a known quiz it returns 0.
TEST_F(ActivityService, QuizSubmissionsCountEachStudentOnceAndOnlyForAQuiz)
{
    TestCloudActivities::Activity quiz;
    quiz.activityType = "QUIZ";
    const std::string quizId = activities.addActivity(quiz);
    // An activity left at its defaults does not count as a quiz.
    const std::string pollId = activities.addActivity(TestCloudActivities::Activity());

    EXPECT_EQ(activities.submitQuiz(quizId, "u1"), 1);
    EXPECT_EQ(activities.submitQuiz(quizId, "u2"), 2);
    EXPECT_EQ(activities.submitQuiz(quizId, "u1"), 2); // a second submit of the same phone
    // The repeated submission neither adds u1 a second time nor moves it behind u2.
    EXPECT_EQ(activities.quizSubmissions(quizId), (std::vector<std::string>{"u1", "u2"}));

    EXPECT_EQ(activities.submitQuiz(pollId, "u1"), 0);
    EXPECT_EQ(activities.submitQuiz("no-such-activity", "u1"), 0);
    EXPECT_TRUE(activities.quizSubmissions(pollId).empty());
}

// ---- Beside the meeting service

TEST_F(ActivityService, ReportsOfOtherActivitiesFallBackToTheMeetingService)
{
    TestCloudMeeting meetings;
    meetings.install(rig.cloud.router(), rig.cloud.auth());
    // SetUp has installed the service once already, on its own. This call installs it with the
    // meeting service beside it, so that a report it has no activity for can be answered from
    // there.
    activities.install(rig.cloud.router(), rig.cloud.auth(), meetings);
    TestCloudMeeting::Activity running;
    // Ready-made JSON with an id that no question of the activity service has, so the answer shows
    // which service it came from.
    running.questionsJson = R"([{"questionId":"from-meeting"}])";
    const std::string runningId = meetings.setRunningActivity(s(rig.courseId), running);
    const std::string ownId = createPoll();

    // One URL form for all the activities in this test; the id decides which service answers.
    const auto viewOf = [&](const std::string &activityId) {
        return get(url(VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_VIEW_GET,
                       {{":courseid:", rig.courseId}, {":activityid:", q(activityId)}}));
    };
    const HttpResult fromMeeting = viewOf(runningId);
    ASSERT_EQ(fromMeeting.status, 200);
    EXPECT_EQ(objectOf(fromMeeting).value("questions").toArray().first().toObject().value("questionId").toString(),
              QStringLiteral("from-meeting"));
    const HttpResult own = viewOf(ownId);
    ASSERT_EQ(own.status, 200);
    EXPECT_EQ(objectOf(own).value("activityType").toString(), QStringLiteral("POLL"));
    // When neither service knows the id, the fallback ends in a 404.
    EXPECT_EQ(viewOf("neither").status, 404);

    // A fault scripted under the meeting's name hits the shared route.
    rig.cloud.queueFault("GET", TestCloudMeeting::QUESTIONS_VIEW_GET, testcloud::TestCloudFault::withStatus(503));
    // The same request succeeded a moment ago, and the activity belongs to the activity service,
    // so the 503 can only come from the scripted fault.
    EXPECT_EQ(viewOf(ownId).status, 503);
}

// Follows a client that opens a class again: it reads the meeting, finds the running activity
// listed there and fetches its questions and answers. Ending the poll must take it off that list.
TEST_F(ActivityService, AResumedClassFindsItsStartTimeAndThePollsTheDesktopStarted)
{
    TestCloudMeeting meetings;
    meetings.install(rig.cloud.router(), rig.cloud.auth());
    activities.install(rig.cloud.router(), rig.cloud.auth(), meetings);
    // Connects the two services, so that activities created in one appear in the class section the
    // other reports.
    testcloud::TestCloudServices::linkClassActivities(meetings, activities);
    TestCloudMeeting::Meeting running;
    // Must be the id that pollBody() sends as "meetingId"; the poll belongs to this class through
    // it.
    running.meetingId = "meeting-1";
    meetings.startMeeting(s(rig.courseId), running);
    // A pre-authored quiz of the course, made outside any class, is not the class's.
    TestCloudActivities::Activity preAuthored;
    preAuthored.activityType = "QUIZ";
    preAuthored.courseId = s(rig.courseId);
    // The quiz shares the course with the class but names no meeting, and it must stay out of both
    // lists below.
    preAuthored.quizType = "PRE_CREATED";
    activities.addActivity(preAuthored);
    const std::string poll = createPoll();
    const std::string question = createQuestion(poll, QStringLiteral("SINGLE_ANSWER"));
    activities.addAnswer(question, "u1", "A");

    // Fetches the course's active class section with its activities expanded and returns the first
    // one. If there were none the result would be an empty object, so the check of the meeting id
    // below comes before the list is used.
    const auto openClass = [&] {
        const HttpResult r = get(QUrl(rig.serviceBaseUrl() + QStringLiteral("/v2/courses/") + rig.courseId
                                      + QStringLiteral("/class-sections?expandChild=activities&active=1")));
        EXPECT_EQ(r.status, 200) << r.body.toStdString();
        return arrayOf(r).first().toObject();
    };
    // The open meeting, as the course's meetings list shows it, names its start.
    const QJsonObject meeting =
        QJsonDocument::fromJson(
            QByteArray::fromStdString(TestCloudMeeting::meetingDocument(*meetings.meeting("meeting-1"))))
            .object();
    EXPECT_TRUE(QDateTime::fromString(meeting.value("started").toString(), Qt::ISODateWithMs).isValid())
        << meeting.value("started").toString().toStdString();
    const QJsonObject section = openClass();
    EXPECT_EQ(section.value("meetingId").toString(), QStringLiteral("meeting-1"));
    const QJsonArray listed = section.value("activities").toArray();
    // One entry: the poll is there, the pre-authored quiz is not.
    ASSERT_EQ(listed.size(), 1);
    // The class section calls the id "_id", whereas the list of activities further down calls it
    // "activityId". Both must name the same poll.
    EXPECT_EQ(listed.first().toObject().value("_id").toString(), q(poll));
    EXPECT_EQ(listed.first().toObject().value("activityType").toString(), QStringLiteral("POLL"));
    // The second way to the running activity, asked of the course directly and not through its
    // class section.
    const HttpResult active = get(QUrl(rig.serviceBaseUrl() + QStringLiteral("/v2/courses/") + rig.courseId
                                       + QStringLiteral("/activities?active=1&sort=-started")));
    ASSERT_EQ(active.status, 200) << active.body.toStdString();
    ASSERT_EQ(arrayOf(active).size(), 1);
    EXPECT_EQ(arrayOf(active).first().toObject().value("activityId").toString(), q(poll));
    // The poll's question and its answer come with the report of the activity.
    EXPECT_EQ(viewOfQuestion(poll, question).value("responseCount").toInt(), 1);

    // An ended poll is no longer the class's running one.
    const HttpResult ended = send("POST", activityUrl(VCM::ACTIVITIES_V2_STDZN_ACTIVITY_STOP_POST, poll), "{}", true);
    ASSERT_EQ(ended.status, 200) << ended.body.toStdString();
    // Asks again instead of reusing the earlier section, since that one shows the state before the
    // end.
    EXPECT_TRUE(openClass().value("activities").toArray().isEmpty());
}

} // namespace
