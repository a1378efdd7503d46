#include "api/clsVellLogScrubber.h"

#include "api/clsVellEndpointTable.h"
#include "api/clsVellSocketJsonParser.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>

// Every pass below walks its input once, left to right, and copies unchanged
// stretches whole: logged replies can be megabytes, and scrubbing runs on the
// thread that logs.

namespace {

using Table = clsVellEndpointTable;
using Parser = clsVellSocketJsonParser;

// Parts of a name that mark it as a credential. The endpoint table's words
// are read at call time (they are other translation units' statics).
struct NamePart
{
    const QString *member;
    QStringView literal;
};

// "token" also covers the table's "autologintoken" and "amz-security-token",
// "AccessKeyId" its "AWSAccessKeyId".
const NamePart kCredentialParts[] = {
    {&Table::SECURITY_INFO_TOKEN, {}}, {nullptr, u"secret"},    {nullptr, u"seckey"},     {nullptr, u"apiKey"},
    {nullptr, u"AccessKeyId"},         {nullptr, u"signature"}, {nullptr, u"credential"}, {nullptr, u"password"},
};
constexpr qsizetype kLongestCredentialPart = 11; // "AccessKeyId", "credential"

QStringView partText(const NamePart &part)
{
    return part.member ? QStringView(*part.member) : part.literal;
}

inline char16_t fold(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? char16_t(u + (u'a' - u'A')) : u;
}

bool matchesAt(QStringView text, qsizetype at, QStringView part)
{
    if (part.isEmpty() || at + part.size() > text.size())
        return false;
    for (qsizetype k = 0; k < part.size(); ++k) {
        if (fold(text[at + k]) != fold(part[k]))
            return false;
    }
    return true;
}

bool hasCredentialPartAt(QStringView text, qsizetype at)
{
    for (const NamePart &part : kCredentialParts) {
        if (matchesAt(text, at, partText(part)))
            return true;
    }
    return false;
}

bool isAuthorizationName(QStringView name)
{
    const QStringView authorization(Table::VELL_API_HEADER_NAME_AUTHORIZATION);
    return !authorization.isEmpty() && name.size() == authorization.size() && matchesAt(name, 0, authorization);
}

bool isCredentialNameImpl(QStringView name)
{
    if (isAuthorizationName(name))
        return true;
    for (qsizetype at = 0; at < name.size(); ++at) {
        if (hasCredentialPartAt(name, at))
            return true;
    }
    return false;
}

qsizetype skipBackslashes(QStringView s, qsizetype i)
{
    while (i < s.size() && s[i] == u'\\')
        ++i;
    return i;
}

// ---- query items and form fields ----

bool endsQueryName(QChar c)
{
    return c == u'?' || c == u'&' || c == u';' || c == u'"' || c.isSpace();
}

bool endsQueryValue(QChar c)
{
    return c == u'&' || c == u'#' || c == u';' || c == u'"' || c.isSpace();
}

// Where a credential value starting at `i` ends. A quotation mark escaped for
// JSON ends it before its backslashes, so the escaping stays intact.
qsizetype endOfQueryValue(QStringView s, qsizetype i)
{
    while (i < s.size()) {
        if (s[i] == u'\\') {
            const qsizetype j = skipBackslashes(s, i);
            if (j < s.size() && s[j] == u'"')
                return i;
            i = j;
            continue;
        }
        if (endsQueryValue(s[i]))
            return i;
        ++i;
    }
    return i;
}

// The name in front of each "=" runs back to the last delimiter, and several
// "=" may share one run ("a=b=c"). Each position of the run is searched for a
// credential part once, not once per "=".
class NameRun
{
public:
    void restart(qsizetype at)
    {
        m_start = at;
        m_searchedFrom = at;
        m_hasPart = false;
    }

    // `name` is the text from the run's start up to the "=".
    bool isCredential(QStringView textUpToEquals)
    {
        const QStringView name = textUpToEquals.mid(m_start);
        if (isAuthorizationName(name))
            return true;
        if (!m_hasPart) {
            for (qsizetype at = m_searchedFrom; at < textUpToEquals.size() && !m_hasPart; ++at)
                m_hasPart = hasCredentialPartAt(textUpToEquals, at);
            // A part that did not fit yet may still end at a later "=".
            m_searchedFrom = std::max(m_start, textUpToEquals.size() - (kLongestCredentialPart - 1));
        }
        return m_hasPart;
    }

private:
    qsizetype m_start = 0;
    qsizetype m_searchedFrom = 0;
    bool m_hasPart = false;
};

// Empties the value of every query item or form field with a credential name;
// the name and the "=" stay. Names are read from the result, so a deleted
// value never makes or unmakes a later name.
QString scrubQueryItems(const QString &in, bool &anyChange)
{
    if (!in.contains(u'='))
        return in;
    const QStringView s(in);
    QString out;
    out.reserve(in.size());
    qsizetype copied = 0;
    bool changed = false;
    NameRun run;
    run.restart(0);
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == u'=') {
            out += s.mid(copied, i + 1 - copied);
            copied = i + 1;
            const bool credential = run.isCredential(QStringView(out).chopped(1));
            ++i;
            if (credential) {
                const qsizetype end = endOfQueryValue(s, i);
                changed = changed || end > i;
                i = end;
                copied = end;
            }
            continue;
        }
        ++i;
        if (endsQueryName(c))
            run.restart(out.size() + (i - copied));
    }
    if (!changed)
        return in;
    anyChange = true;
    out += s.mid(copied);
    return out;
}

// ---- JSON members inside text ----
//
// JSON may sit in the text as it is, or escaped inside a JSON string, once or
// more. A quotation mark preceded by 2^d - 1 backslashes belongs to the JSON
// escaped d times; inside its strings a mark closes when its run of
// backslashes leaves that many over a multiple of 2^(d+1) (the rest are
// escaped backslashes), and any other mark is part of the string.

struct QuoteMark
{
    qsizetype runStart = -1; // first backslash in front of the mark
    qsizetype mark = -1;
    qsizetype run() const { return mark - runStart; }
};

bool isJsonLevelRun(qsizetype run)
{
    return (run & (run + 1)) == 0;
}

bool closesString(qsizetype run, qsizetype levelRun)
{
    return run < levelRun || run % (2 * (levelRun + 1)) == levelRun;
}

bool nextQuoteMark(QStringView s, qsizetype from, QuoteMark &q)
{
    const qsizetype mark = s.indexOf(u'"', from);
    if (mark < 0)
        return false;
    q.mark = mark;
    q.runStart = mark;
    while (q.runStart > from && s[q.runStart - 1] == u'\\')
        --q.runStart;
    return true;
}

// Blanks between a name, its colon and its value; escaped JSON writes its
// line breaks and tabs as backslash sequences.
qsizetype skipJsonBlanks(QStringView s, qsizetype i)
{
    while (i < s.size()) {
        if (s[i].isSpace()) {
            ++i;
            continue;
        }
        if (s[i] == u'\\') {
            const qsizetype j = skipBackslashes(s, i);
            if (j < s.size() && (s[j] == u'n' || s[j] == u'r' || s[j] == u't')) {
                i = j + 1;
                continue;
            }
        }
        break;
    }
    return i;
}

// End of the string whose opening mark is at `openMark`: the closing mark, or
// none (-1) when the text ends first.
bool findClosingMark(QStringView s, qsizetype openMark, qsizetype levelRun, QuoteMark &close)
{
    qsizetype from = openMark + 1;
    while (nextQuoteMark(s, from, close)) {
        if (closesString(close.run(), levelRun))
            return true;
        from = close.mark + 1;
    }
    return false;
}

// End (one past) of the object or array opening at `open`; the text's end
// when it is cut off.
qsizetype endOfComposite(QStringView s, qsizetype open, qsizetype levelRun)
{
    int depth = 0;
    bool inString = false;
    qsizetype backslashes = 0;
    for (qsizetype k = open; k < s.size(); ++k) {
        const QChar c = s[k];
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        const qsizetype run = backslashes;
        backslashes = 0;
        if (c == u'"') {
            if (inString)
                inString = !closesString(run, levelRun);
            else
                inString = run == levelRun;
        } else if (!inString) {
            if (c == u'{' || c == u'[') {
                ++depth;
            } else if (c == u'}' || c == u']') {
                if (--depth == 0)
                    return k + 1;
            }
        }
    }
    return s.size();
}

qsizetype endOfNumber(QStringView s, qsizetype i)
{
    while (i < s.size()
           && (s[i].isDigit() || s[i] == u'.' || s[i] == u'-' || s[i] == u'+' || s[i] == u'e' || s[i] == u'E'))
        ++i;
    return i;
}

QString emptyString(qsizetype levelRun)
{
    const QString mark = QString(levelRun, u'\\') + u'"';
    return mark + mark;
}

// Empties the value of every JSON member with a credential name: a string
// keeps its quotation marks, a number, object or array becomes "" (whatever
// it holds belongs to the credential).
QString scrubJsonMembers(const QString &in, bool &anyChange)
{
    if (!in.contains(u'"'))
        return in;
    const QStringView s(in);
    QString out;
    qsizetype copied = 0;
    bool changed = false;
    // Any two neighbouring marks of one level may enclose a member name.
    QuoteMark open;
    bool haveOpen = false;
    qsizetype from = 0;
    QuoteMark q;
    while (nextQuoteMark(s, from, q)) {
        from = q.mark + 1;
        const bool closesName = haveOpen && open.run() == q.run() && isJsonLevelRun(q.run());
        const qsizetype nameStart = open.mark + 1;
        open = q;
        haveOpen = true;
        if (!closesName)
            continue;
        const qsizetype colon = skipJsonBlanks(s, q.mark + 1);
        if (colon >= s.size() || s[colon] != u':')
            continue;
        if (!isCredentialNameImpl(s.mid(nameStart, q.runStart - nameStart)))
            continue;

        const qsizetype levelRun = q.run();
        const qsizetype valueStart = skipJsonBlanks(s, colon + 1);
        if (valueStart >= s.size())
            continue;
        qsizetype removeFrom = -1;
        qsizetype removeTo = -1;
        qsizetype resumeAt = -1;
        QString replacement;
        const qsizetype afterRun = skipBackslashes(s, valueStart);
        const QChar v = s[valueStart];
        if (afterRun < s.size() && s[afterRun] == u'"' && afterRun - valueStart == levelRun) {
            QuoteMark close;
            removeFrom = afterRun + 1;
            if (findClosingMark(s, afterRun, levelRun, close)) {
                // Backslashes beyond the mark's own escaping are the value's.
                removeTo = close.mark - std::min(close.run(), levelRun);
                resumeAt = close.mark + 1;
            } else {
                // Cut off inside the value: the rest of the text is the value.
                removeTo = s.size();
                resumeAt = s.size();
            }
        } else if (v == u'{' || v == u'[') {
            removeFrom = valueStart;
            removeTo = endOfComposite(s, valueStart, levelRun);
            resumeAt = removeTo;
            replacement = emptyString(levelRun);
        } else if (v == u'-' || v.isDigit()) {
            removeFrom = valueStart;
            removeTo = endOfNumber(s, valueStart);
            resumeAt = removeTo;
            replacement = emptyString(levelRun);
        } else {
            continue; // true, false, null or not JSON
        }
        if (removeTo > removeFrom || !replacement.isEmpty()) {
            if (!changed)
                out.reserve(in.size());
            out += s.mid(copied, removeFrom - copied);
            out += replacement;
            copied = removeTo;
            changed = true;
        }
        from = resumeAt;
        // The value's closing mark may open the next name, as it will when
        // the result is read again; a replacement's is where its "" ends.
        open.mark = resumeAt - 1;
        open.runStart = open.mark - levelRun;
        haveOpen = resumeAt < s.size();
    }
    if (!changed)
        return in;
    anyChange = true;
    out += s.mid(copied);
    return out;
}

// ---- URL user information ----

bool endsAuthority(QChar c)
{
    return c == u'/' || c == u'"' || c.isSpace();
}

// Deletes the password between the user name's colon and the at-sign that
// ends the user information; the colon stays.
QString scrubUserInfoPasswords(const QString &in, bool &anyChange)
{
    static const QString kSchemeEnd = QStringLiteral("://");
    qsizetype found = in.indexOf(kSchemeEnd);
    if (found < 0)
        return in;
    const QStringView s(in);
    QString out;
    qsizetype copied = 0;
    bool changed = false;
    for (; found >= 0;) {
        const qsizetype start = found + kSchemeEnd.size();
        qsizetype end = start;
        qsizetype at = -1;
        while (end < s.size() && !endsAuthority(s[end])) {
            if (s[end] == u'@')
                at = end; // the last one: a raw "@" in a password stays in it
            ++end;
        }
        if (at > start) {
            const qsizetype colon = s.mid(start, at - start).indexOf(u':');
            if (colon >= 0 && start + colon + 1 < at) {
                if (!changed)
                    out.reserve(in.size());
                out += s.mid(copied, start + colon + 1 - copied);
                copied = at;
                changed = true;
            }
        }
        // The next "://" may begin with the ":" just before the "/" that ended this one.
        found = in.indexOf(kSchemeEnd, std::max(start, end - 1));
    }
    if (!changed)
        return in;
    anyChange = true;
    out += s.mid(copied);
    return out;
}

// ---- JSON documents ----

constexpr QLatin1String kDataKey("data");
constexpr QLatin1String kQuestionsKey("questions");

struct ImageUrlKeys
{
    const QString *image;
    const QString *smallThumbnail;
    const QString *largeThumbnail;
};

const ImageUrlKeys kOlderImageUrlKeys{&Parser::JSON_KEY_IMAGE_URL, &Parser::JSON_KEY_SMALL_THUMBNAIL_IMAGE_URL,
                                      &Parser::JSON_KEY_LARGE_THUMBNAIL_IMAGE_URL};
const ImageUrlKeys kStandardizedImageUrlKeys{&Parser::JSON_KEY_STDZN_IMAGE_URL,
                                             &Parser::JSON_KEY_STDZN_SMALL_THUMBNAIL_IMAGE_URL,
                                             &Parser::JSON_KEY_STDZN_LARGE_THUMBNAIL_IMAGE_URL};

QJsonObject withoutImageUrls(QJsonObject object, const ImageUrlKeys &keys)
{
    for (const QString *key : {keys.image, keys.smallThumbnail, keys.largeThumbnail})
        object.remove(*key);
    return object;
}

// The object elements of `questions`, each without its image URLs; other
// elements are left out.
QJsonArray questionsWithoutImageUrls(const QJsonArray &questions, const ImageUrlKeys &keys)
{
    QJsonArray result;
    for (const QJsonValue &element : questions) {
        if (element.isObject())
            result.append(withoutImageUrls(element.toObject(), keys));
    }
    return result;
}

// Question documents by the first shape that applies; others unchanged.
QJsonDocument withoutImageUrls(const QJsonDocument &doc)
{
    if (!doc.isObject())
        return doc;
    const QJsonObject root = doc.object();
    const QJsonValue data = root.value(kDataKey);
    if (data.isObject()) {
        const QJsonObject dataObject = data.toObject();
        const QJsonValue questions = dataObject.value(kQuestionsKey);
        if (questions.isArray()) {
            const QJsonObject onlyQuestions{
                {QString(kQuestionsKey), questionsWithoutImageUrls(questions.toArray(), kOlderImageUrlKeys)}};
            return QJsonDocument(QJsonObject{{QString(kDataKey), onlyQuestions}});
        }
        if (dataObject.contains(*kOlderImageUrlKeys.image))
            return QJsonDocument(QJsonObject{{QString(kDataKey), withoutImageUrls(dataObject, kOlderImageUrlKeys)}});
        return doc;
    }
    const QJsonValue questions = root.value(kQuestionsKey);
    if (questions.isArray())
        return QJsonDocument(QJsonObject{
            {QString(kQuestionsKey), questionsWithoutImageUrls(questions.toArray(), kStandardizedImageUrlKeys)}});
    if (root.value(*kOlderImageUrlKeys.image).isString())
        return QJsonDocument(withoutImageUrls(root, kOlderImageUrlKeys));
    return doc;
}

bool scrubValue(QJsonValue &value);

// Each returns whether it changed its argument, so unchanged levels are
// neither copied nor compared.
bool scrubObject(QJsonObject &object)
{
    bool changed = false;
    for (auto it = object.begin(); it != object.end();) {
        if (isCredentialNameImpl(it.key())) {
            it = object.erase(it);
            changed = true;
            continue;
        }
        QJsonValue value = it.value();
        if (scrubValue(value)) {
            it.value() = value;
            changed = true;
        }
        ++it;
    }
    return changed;
}

bool scrubArray(QJsonArray &array)
{
    bool changed = false;
    for (auto it = array.begin(); it != array.end(); ++it) {
        QJsonValue value = *it;
        if (scrubValue(value)) {
            *it = value;
            changed = true;
        }
    }
    return changed;
}

bool scrubValue(QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: {
        const QString text = value.toString();
        const QString scrubbed = clsVellLogScrubber::FilterOutSecurityInfo(text);
        if (scrubbed == text)
            return false;
        value = scrubbed;
        return true;
    }
    case QJsonValue::Object: {
        QJsonObject object = value.toObject();
        if (!scrubObject(object))
            return false;
        value = object;
        return true;
    }
    case QJsonValue::Array: {
        QJsonArray array = value.toArray();
        if (!scrubArray(array))
            return false;
        value = array;
        return true;
    }
    default:
        return false;
    }
}

constexpr int kMaxRounds = 4;

// What the log gets instead of a text the rounds did not settle: nothing a
// scrubber could take for a credential, so it scrubs to itself.
QString withheldText(qsizetype size)
{
    return QStringLiteral("[log text of %1 characters withheld: its credentials could not be removed]").arg(size);
}

} // namespace

bool clsVellLogScrubber::isCredentialName(QStringView name)
{
    return isCredentialNameImpl(name);
}

QString clsVellLogScrubber::FilterOutSecurityInfo(const QString &text)
{
    // What one round removes can bring pieces of mangled text together into
    // a new match (a deleted password joining two names, say); another round
    // takes those, so scrubbed text scrubs to itself. Real traffic needs one
    // round and a second that finds nothing; the bound keeps the work linear.
    // Pieces nested deeper than the bound (each removal joining the next
    // match) would leave a credential-named value behind, so a text that
    // still changes in the round after the bound is withheld whole.
    QString result = text;
    for (int round = 0; round <= kMaxRounds; ++round) {
        bool changed = false;
        result = scrubUserInfoPasswords(scrubJsonMembers(scrubQueryItems(result, changed), changed), changed);
        if (!changed)
            return result;
    }
    return withheldText(text.size());
}

QString clsVellLogScrubber::FilterOutSecurityInfo(const QByteArray &bytes)
{
    return FilterOutSecurityInfo(QString::fromUtf8(bytes));
}

QJsonDocument clsVellLogScrubber::FilterOutSecurityInfo(const QJsonDocument &doc)
{
    if (doc.isNull())
        return doc;
    QJsonDocument result = withoutImageUrls(doc);
    if (result.isObject()) {
        QJsonObject object = result.object();
        if (scrubObject(object))
            result.setObject(object);
    } else if (result.isArray()) {
        QJsonArray array = result.array();
        if (scrubArray(array))
            result.setArray(array);
    }
    return result;
}
