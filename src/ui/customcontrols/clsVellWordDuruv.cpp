/*
 * Shows the word cloud image of a question's word list and fetches it over the network when the
 * question's cached one does not serve. handleRebuildWords computes the list, then either reuses
 * the cached image through resetTo or calls startNetRequest. The reply arrives later in
 * handleNetRequestCompletion, which checks the image, announces it with on_svgReceived, stores it
 * and paints it. Lists and images are handed out by signal; this code does not write them into the
 * question. An exclusion map must be set before a rebuild can do anything. paintEvent takes
 * m_mutex, so repaint() is called only after a lock has been released.
 */
#include "ui/customcontrols/clsVellWordDuruv.h"

#include "api/clsVellConnectionManager.h"
#include "api/clsVellWordDuruvExchange.h"
#include "api/globalLogText.h"
#include "data/clsExcludedWordMap.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/labelwordcloudalert.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "api/ICloudMainWindow.h"
#include "util/IMainWindow.h"
#include "util/NoLinkFile.h"
#include "util/OutsideText.h"
#include "util/qxlog.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QNetworkReply>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

// Number of the next saved image file, shared by all instances.
int clsVellWordDuruv::g_imageFileSequence = 1;
const QString clsVellWordDuruv::TEXT_LOAD_FAILED = QObject::tr("Word cloud could not be loaded.");

namespace {

// The word list as its log line holds it: how many words and the first few,
// not a lecture's every word.
QString wordListForLog(const QByteArray &wordListJson)
{
    // Text that is no JSON object gives an empty array here, not an error, and is then logged as
    // plain text with a length limit.
    const QJsonArray words = QJsonDocument::fromJson(wordListJson).object().value(QStringLiteral("words")).toArray();
    if (words.isEmpty())
        return OutsideText::forLog(QString::fromUtf8(wordListJson), MAX_EVENT_DATA_CHARS);
    QStringList texts;
    texts.reserve(words.size());
    for (const QJsonValue &word : words)
        texts << word.toObject().value(QStringLiteral("text")).toString();
    return QStringLiteral("words: ") + OutsideText::listForLog(texts);
}

clsVellTheme *wordDuruvTheme()
{
    IMainToolbarWindow *toolbar = IMainToolbarWindow::active();
    clsVellThemeManager *manager = toolbar ? toolbar->getThemeManager() : nullptr;
    return manager ? manager->getCurrent() : nullptr;
}

const char *wordDuruvBoolText(bool value)
{
    return value ? "true" : "false";
}

} // namespace

clsVellWordDuruv::clsVellWordDuruv(QWidget *parent)
    : QWidget(parent)
{
    // The refresh button, hidden until the chart view enables it.
    m_refreshButton = new clsSvgActionButton(this, QString());
    // Without a toolbar or theme the button is still set up, only without its images.
    if (clsVellTheme *theme = wordDuruvTheme()) {
        m_refreshButton->setSource(theme->getResource(QStringLiteral("images/refresh")));
        m_refreshButton->setDisabledSource(theme->getResource(QStringLiteral("images/disabled/refresh")));
    }
    m_refreshButton->setRect(QRect(MARGIN_LEFT_REFRESH_BTN,
                                   height() - MARGIN_BOTTOM_REFRESH_BTN - SIZE_REFRESH_BTN_HEIGHT,
                                   SIZE_REFRESH_BTN_WIDTH, SIZE_REFRESH_BTN_HEIGHT));
    m_refreshButton->resize(SIZE_REFRESH_BTN_WIDTH, SIZE_REFRESH_BTN_HEIGHT);
    m_refreshButton->setAccessibleName(QStringLiteral("Refresh Word Duruv"));
    m_refreshButton->hide();

    // One slot takes the replies to all requests of this manager, in the order they finish, which
    // need not be the order they were sent.
    connect(&m_networkManager, &QNetworkAccessManager::finished, this, &clsVellWordDuruv::handleNetRequestCompletion);
    connect(m_refreshButton, &QAbstractButton::clicked, this, &clsVellWordDuruv::handleRefreshBtnClicked);

    m_alert = new labelwordcloudalert(this);
    // Only the size matters here; resizeEvent moves the message to the lower right corner.
    m_alert->setGeometry(0, 0, DROPPED_WORDS_MESSAGE_RECT_WIDTH, DROPPED_WORDS_MESSAGE_RECT_HEIGHT);
    m_alert->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    hide();
}

clsVellWordDuruv::~clsVellWordDuruv()
{
    if (m_alert) {
        m_alert->deleteLater();
        m_alert = nullptr;
    }
}

int clsVellWordDuruv::droppedWordCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_droppedWords;
}

bool clsVellWordDuruv::hasImage() const
{
    QMutexLocker lock(&m_mutex);
    // Both are needed: bytes that did not decode leave m_image null, and paintEvent then shows
    // text in place of the image.
    return !m_imageBytes.isEmpty() && !m_image.isNull();
}

QString clsVellWordDuruv::centerText() const
{
    // A failed load outranks the reason code, which tells only why a list is empty.
    return loadFailedForCurrentList() ? TEXT_LOAD_FAILED
                                      : clsWordDuruvInput::_reasonCodeToText(m_wordList.m_emptyReason);
}

bool clsVellWordDuruv::loadFailedForCurrentList() const
{
    // The failure counts only for the question and list it was recorded with. After a switch to
    // another question the text is gone without anyone clearing m_loadFailed, and it returns if
    // the same question and list come back before a later success or an empty list resets the
    // flag.
    return m_loadFailed && m_failedQuestionId == m_questionId && m_failedList == m_wordList;
}

void clsVellWordDuruv::markLoadFailed()
{
    // The image bytes are left alone, so after a failed refresh the earlier cloud stays on screen;
    // the failure text is painted only when there is no image.
    m_loadFailed = true;
    m_failedList = m_wordList;
    m_failedQuestionId = m_questionId;
    update();
}

QRect clsVellWordDuruv::centerTextBox() const
{
    return QRect(width() / 2 - CENTER_TEXT_BOX_WIDTH / 2, height() / 2 - CENTER_TEXT_BOX_HEIGHT / 2,
                 CENTER_TEXT_BOX_WIDTH, CENTER_TEXT_BOX_HEIGHT);
}

bool clsVellWordDuruv::questionMode() const
{
    // Decides both how the request is built and how its reply is parsed. Without a main window the
    // question mode applies.
    return IMainWindow::g_singleton ? IMainWindow::g_singleton->getV2WordDuruvFeatureFlag() : true;
}

// ---- Painting and layout -------------------------------------------------

void clsVellWordDuruv::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    qCDebug(qxCategory) << "resizeEvent" << size;
    m_refreshButton->setRect(QRect(MARGIN_LEFT_REFRESH_BTN,
                                   size.height() - MARGIN_BOTTOM_REFRESH_BTN - SIZE_REFRESH_BTN_HEIGHT,
                                   SIZE_REFRESH_BTN_WIDTH, SIZE_REFRESH_BTN_HEIGHT));
    if (m_alert)
        m_alert->move(size.width() - DROPPED_WORDS_MESSAGE_RECT_WIDTH - DROPPED_WORDS_MESSAGE_MARGIN_RIGHT,
                      size.height() - DROPPED_WORDS_MESSAGE_RECT_HEIGHT - DROPPED_WORDS_MESSAGE_MARGIN_BOTTOM);
}

void clsVellWordDuruv::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect textBox = centerTextBox();
    // The wait is bounded so that a lock held elsewhere cannot freeze painting. From here to the
    // unlock() at the end there must be no return, because no locker object releases the mutex.
    if (!m_mutex.tryLock(PAINT_LOCK_TIMEOUT_MS)) {
        qCWarning(qxCategory) << "paintEvent"
                              << "lock failed";
        painter.drawText(textBox, Qt::AlignHCenter | Qt::AlignVCenter, tr("lock failed"));
        return;
    }
    if (m_imageBytes.isEmpty() || m_image.isNull()) {
        // centerText takes no lock itself, so it can be called while m_mutex is held.
        painter.drawText(textBox, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, centerText());
    } else {
        // The image is stretched to the full width and to the height above the button row; its
        // aspect ratio is not kept.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Own coordinates: the view's position in its parent must not shift the image.
        painter.drawPixmap(QRect(0, 0, width(), height() - SIZE_REFRESH_BTN_HEIGHT), m_image);
    }
    m_mutex.unlock();
}

// ---- Chart view operations ------------------------------------------------

void clsVellWordDuruv::handleExcludedWordMapUpdate(const clsExcludedWordMap *excludedWordMap)
{
    // Keeps the pointer, not a copy, so the map must outlive its use here. A new map changes
    // nothing on screen until the next handleRebuildWords, and null makes that call return 0.
    m_excludedWordMap = excludedWordMap;
}

// Returns the word count of the rebuilt list, or 0 when the map or the question is missing. A
// positive count does not mean that an image is there yet, as it may still be on its way.
int clsVellWordDuruv::handleRebuildWords(clsQuestionResults *questionData)
{
    qCDebug(qxCategory) << "handleRebuildWords";
    if (!m_excludedWordMap) {
        qCCritical(qxCategory) << "handleRebuildWords"
                               << "no exclusion list yet";
        return 0;
    }
    if (!questionData) {
        qCCritical(qxCategory) << "handleRebuildWords"
                               << "unexpected null";
        return 0;
    }
    // Set before any request starts, since startNetRequest sends this id and markLoadFailed
    // records it.
    m_questionId = questionData->m_questionUuid;
    qCDebug(qxCategory) << "m_questionId=" << m_questionId;

    const int n = m_wordList.rebuildWords(questionData, *m_excludedWordMap, m_filter);

    // A cached list with words but no image is one whose image never came
    // (or is still on its way): it is asked for again.
    const bool cachedImageMissing = n > 0 && questionData->m_wordDuruvSvg.isEmpty();
    // The cache serves only if the filter and the freshly built list both match. With 40 equal
    // words but no stored image a new request goes out; with an equal list of 0 words the missing
    // image is fine and the empty result is restored without a request.
    if (questionData->m_isWordListRebuilt && questionData->m_wordDuruvWithFilter == m_filter
        && questionData->m_wordDuruvInput == m_wordList && !cachedImageMissing) {
        qCDebug(qxCategory) << "q:" << questionData->m_questionIndex << "using cached data"
                            << wordDuruvBoolText(m_filter) << n;
        resetTo(questionData->m_wordDuruvInput, questionData->m_wordDuruvSvg, questionData->m_wordDuruvWithFilter,
                questionData->m_numberOfWordsDropped);
        return n;
    }

    // Emitted before the request, so listeners know the new list before on_svgReceived brings its
    // image.
    emit on_wordListRebuilt(m_wordList, m_filter);

    if (n <= 0) {
        // An empty list needs no image, so an earlier failure no longer applies and centerText
        // gives the reason for the emptiness.
        m_loadFailed = false;
        {
            // The inner block ends the lock before repaint(), which paints at once and has
            // paintEvent take m_mutex.
            QMutexLocker lock(&m_mutex);
            m_imageBytes.clear();
            m_image = QPixmap();
            m_droppedWords = 0;
            m_alert->handleUpdateDroppedWords(0);
        }
        repaint();
        return n;
    }
    startNetRequest(m_wordList.toJson().toJson(QJsonDocument::Compact));
    return n;
}

void clsVellWordDuruv::handleSetFilter(bool onoff, clsQuestionResults *questionData)
{
    qCDebug(qxCategory) << "handleSetFilter" << wordDuruvBoolText(onoff)
                        << "q:" << (questionData ? questionData->m_questionIndex : 0);
    m_filter = onoff;
    // Stored before the rebuild, so the cache test there sees equal filters and the word list
    // decides. If switching the filter leaves the list the same, the cached image is kept and
    // nothing is requested.
    if (questionData)
        questionData->m_wordDuruvWithFilter = onoff;
    const int count = handleRebuildWords(questionData);
    qCDebug(qxCategory) << "handleSetFilter"
                        << "new count:" << count;
}

// Runs when the delay started by handleRefreshBtnClicked is over, whether or not a reply has come.
void clsVellWordDuruv::handleReEnableRefresh()
{
    if (!m_refreshButton->isEnabled())
        m_refreshButton->setEnabled(true);
}

void clsVellWordDuruv::resetTo(clsWordDuruvInput list, QByteArray image, bool withFilter, int dropped)
{
    m_filter = withFilter;
    m_wordList = list;
    // Must come before applyImage, which decodes m_imageBytes when it gets no pixmap. Empty bytes
    // leave no image, and the centre text is painted.
    m_imageBytes = image;
    applyImage(dropped);
    repaint();
}

// Clears image and dropped count, and the word list too if resetList is set. It does not repaint,
// so the old cloud stays visible until the next paint.
void clsVellWordDuruv::resetResults(bool resetList)
{
    QMutexLocker lock(&m_mutex);
    m_imageBytes.clear();
    m_image = QPixmap();
    m_droppedWords = 0;
    m_alert->handleUpdateDroppedWords(0);
    if (resetList)
        m_wordList.resetResults();
}

void clsVellWordDuruv::enableRefresh(bool show)
{
    if (show) {
        // isHidden() asks for the button's own state. isVisible() would also be false while only a
        // parent is hidden, and the button would then be taken for switched off.
        if (m_refreshButton->isHidden()) {
            m_refreshButton->show();
            m_refreshButton->setEnabled(true);
        } else {
            qCDebug(qxCategory) << "enableRefresh"
                                << "already visible";
        }
        return;
    }
    if (!m_refreshButton->isHidden())
        m_refreshButton->hide();
    else
        qCDebug(qxCategory) << "enableRefresh"
                            << "already hidden";
}

void clsVellWordDuruv::handleRefreshBtnClicked(bool)
{
    qCDebug(qxCategory) << "handleRefreshBtnClicked";
    m_alert->hide();
    // Sends the present list again without rebuilding it, and without looking at the question's
    // cache.
    startNetRequest(m_wordList.toJson().toJson(QJsonDocument::Compact));
    m_refreshButton->setEnabled(false);
    // The button comes back after a fixed delay and not on the reply, which limits how often a
    // user can ask and also covers a reply that fails. With this as context the timer does not
    // fire once the widget is destroyed.
    QTimer::singleShot(m_reEnableRefreshDelayMs, this, &clsVellWordDuruv::handleReEnableRefresh);
}

void clsVellWordDuruv::applyImage(int dropped, const QPixmap &decoded)
{
    QMutexLocker lock(&m_mutex);
    // A pixmap the caller has already decoded is taken as it is, which saves a second decoding.
    // Otherwise the bytes are decoded here; if that fails, m_image stays null and paintEvent shows
    // the text.
    m_image = decoded;
    if (m_image.isNull() && !m_imageBytes.isEmpty())
        m_image.loadFromData(m_imageBytes, "PNG");
    m_droppedWords = dropped;
    m_alert->handleUpdateDroppedWords(dropped);
}

// ---- Service exchange -------------------------------------------------------

void clsVellWordDuruv::startNetRequest(QByteArray wordListJson)
{
    qCDebug(qxCategory) << "startNetRequest"
                        << "m_questionId=" << m_questionId << ", m_filter=" << wordDuruvBoolText(m_filter);

    QNetworkRequest request;
    // In question mode the body is empty and the request carries the question id and the filter;
    // wordListJson then serves the log line only. In the other mode the list itself is the body.
    if (questionMode()) {
        ICloudMainWindow *mainWindow = ICloudMainWindow::registered();
        request = clsVellWordDuruvExchange::questionRequest(m_questionId, m_filter,
                                                            mainWindow ? mainWindow->m_webLoginAccessToken : QString(),
                                                            mainWindow ? mainWindow->m_connectionManager : nullptr);
        m_networkManager.post(request, QByteArray());
    } else {
        request = clsVellWordDuruvExchange::wordListRequest(wordListJson.size());
        m_networkManager.post(request, wordListJson);
    }
    // One timer serves all requests: a second request restarts it, so the time logged for an
    // overlapping earlier one counts from the later start.
    m_requestTimer.start();

    qCDebug(qxCategory) << "startNetRequest"
                        << "wordDuruvRequest.url()=" << request.url().toString();
    // rawHeaderList holds header names without their values.
    qCDebug(qxCategory) << "startNetRequest" << request.rawHeaderList();
    for (const QString &line : clsVellWordDuruvExchange::headerLogLines(request))
        qCDebug(qxCategory).noquote() << line;
    // The students' words: outside text, and a lecture's list is long.
    qCDebug(qxCategory).noquote() << "startNetRequest" << wordListForLog(wordListJson);
}

void clsVellWordDuruv::handleNetRequestCompletion(QNetworkReply *reply)
{
    if (!reply)
        return;
    // The manager leaves its replies to the receiver. Deletion is deferred because the reply is
    // still in use below and in the signal that led here.
    reply->deleteLater();
    qCDebug(qxCategory) << "network request took : " << m_requestTimer.elapsed() << "ms";

    if (reply->error() != QNetworkReply::NoError) {
        qCCritical(qxCategory).noquote() << "handleNetRequestCompletion"
                                         << "failed word cloud" << scrubbedUrl(reply->url())
                                         << loggedReplyError(*reply);
        markLoadFailed();
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.isEmpty()) {
        qCWarning(qxCategory) << "handleNetRequestCompletion"
                              << "empty read";
        markLoadFailed();
        return;
    }
    // The image's bytes are no reading for the log, and a cloud of a
    // lecture runs to megabytes: the size only.
    qCDebug(qxCategory) << "handleNetRequestCompletion"
                        << " replyBody " << body.size() << "bytes";

    const clsVellWordDuruvExchange::Reply parsed = clsVellWordDuruvExchange::parseReply(questionMode(), body);
    // A reply cut short or without its image is no cloud: neither shown nor
    // cached, so the question's next rebuild asks again.
    QPixmap decoded;
    if (parsed.image.isEmpty() || !decoded.loadFromData(parsed.image, "PNG")) {
        qCWarning(qxCategory) << "handleNetRequestCompletion"
                              << "no readable image" << parsed.image.size();
        markLoadFailed();
        return;
    }
    m_loadFailed = false;
    // Emitted before the comparison below, so listeners get the image even when it equals the one
    // on screen, for instance when the question has no cached image yet.
    emit on_svgReceived(parsed.image, parsed.skippedWords);

    // Equal bytes mean the same picture: nothing is stored, painted or saved to a file again.
    if (parsed.image == m_imageBytes) {
        qCDebug(qxCategory) << "handleNetRequestCompletion"
                            << "no change" << parsed.image.size();
        return;
    }
    qCDebug(qxCategory).noquote() << "handleNetRequestCompletion"
                                  << "response jsonDoc: " << jsonShape(parsed.doc.object()) << parsed.image.size();
    // Bytes and pixmap must belong together, since the next reply is compared with the bytes while
    // paintEvent draws the pixmap.
    m_imageBytes = parsed.image;
    applyImage(parsed.skippedWords, decoded);
    repaint();
    if (bLogFileOn)
        saveImageToFile(parsed.image);
}

void clsVellWordDuruv::saveImageToFile(const QByteArray &image)
{
    // Gives names such as png_1_ followed by the time and .png, relative to the working folder.
    // The time has a resolution of one second, so the sequence number keeps two images of the same
    // second apart; it also advances when opening the file fails.
    const QString name = QStringLiteral("png") + QString::asprintf("_%d_", g_imageFileSequence++)
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"))
                         + QStringLiteral(".") + QStringLiteral("png");
    QFile file(name);
    // The working folder may hold what someone laid at the name: never
    // written through.
    if (!NoLinkFile::open(file, QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCWarning(qxCategory) << "_save_to_file"
                              << "failed to open write-only" << name;
        return;
    }
    file.write(image);
}
