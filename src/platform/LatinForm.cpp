#include "platform/LatinForm.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <QChar>
#include <QHash>
#include <algorithm>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace LatinForm {

namespace {

// Readings the transform gets wrong for words common in instrument names: it reads each
// character on its own ("yin xing", "zhang jiang", "sha men").
struct Reading
{
    QStringView word;
    QStringView latin;
};

constexpr Reading overrides[] = {
    {u"银行", u"yin hang"}, {u"长江", u"chang jiang"}, {u"长城", u"chang cheng"},
    {u"重庆", u"chong qing"}, {u"厦门", u"xia men"},
};

bool isHan(char32_t c) { return QChar::script(c) == QChar::Script_Han; }

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
}

// The code point at `i`, and how many UTF-16 units it takes.
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(text[i], text[i + 1]), 2};
    return {text[i].unicode(), 1};
}

const Reading *overrideAt(QStringView text)
{
    const auto *it = std::find_if(std::begin(overrides), std::end(overrides),
                                  [&](const Reading &r) { return text.startsWith(r.word); });
    return it == std::end(overrides) ? nullptr : it;
}

// Writes the text with the overrides in Latin letters and a space between adjacent Chinese
// characters (the transform joins the syllables of some pairs, "wengang", which would spoil
// the initials); each other piece goes to `piece` as it stands: a Chinese character alone,
// or a run of other characters.
template <typename Piece>
void prepare(QStringView text, QString &out, Piece piece)
{
    bool lastHan = false;
    for (qsizetype i = 0; i < text.size();) {
        if (const Reading *reading = overrideAt(text.sliced(i))) {
            if (lastHan)
                out += u' ';
            out += reading->latin;
            i += reading->word.size();
            if (i < text.size() && isHan(codePointAt(text, i).first))
                out += u' ';
            lastHan = false;
            continue;
        }
        const auto [c, units] = codePointAt(text, i);
        if (isHan(c)) {
            if (lastHan)
                out += u' ';
            piece(text.sliced(i, units), true);
            i += units;
            lastHan = true;
            continue;
        }
        qsizetype end = i + units;
        while (end < text.size() && !isHan(codePointAt(text, end).first))
            end += codePointAt(text, end).second;
        piece(text.sliced(i, end - i), false);
        i = end;
        lastHan = false;
    }
}

class Transform
{
public:
    Transform()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_transliterator.reset(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            m_transliterator.reset();
    }

    bool available() const { return bool(m_transliterator); }

    QString apply(QStringView text)
    {
        if (!m_transliterator)
            return {};
        icu::UnicodeString buffer(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
        {
            const std::lock_guard lock(m_mutex);
            m_transliterator->transliterate(buffer);
        }
        return QString(reinterpret_cast<const QChar *>(buffer.getBuffer()), buffer.length());
    }

private:
    std::mutex m_mutex;
    std::unique_ptr<icu::Transliterator> m_transliterator;
};

// Made once: loading the transform's data takes over 100 ms.
Transform &transform()
{
    static Transform instance;
    return instance;
}

// The reading of each Chinese character met so far: the transform takes about 30 µs a call,
// a name of four characters costs four lookups once its characters were seen.
class CharacterReadings
{
public:
    void append(QString &out, QStringView character)
    {
        const char32_t c = codePointAt(character, 0).first;
        {
            const std::shared_lock lock(m_mutex);
            if (const auto found = m_readings.constFind(c); found != m_readings.cend()) {
                out += *found;
                return;
            }
        }
        const QString reading = transform().apply(character);
        {
            const std::unique_lock lock(m_mutex);
            m_readings.insert(c, reading);
        }
        out += reading;
    }

private:
    std::shared_mutex m_mutex;
    QHash<char32_t, QString> m_readings;
};

CharacterReadings &readings()
{
    static CharacterReadings instance;
    return instance;
}

} // namespace

QString of(QStringView text)
{
    if (isAscii(text))
        return text.toString();
    if (!transform().available())
        return {};
    // The transform sets a syllable apart from a letter or a sign beside it ("A股" gives
    // "A gu", "(股" "( gu"); kept readings serve only characters with a space, a digit or
    // nothing on either side. Other texts go through the transform as a whole.
    const auto plainNeighbour = [](QChar c) { return c == u' ' || (c >= u'0' && c <= u'9'); };
    QString out;
    out.reserve(text.size() * 5);
    bool kept = true;
    qsizetype syllableEnd = -1;
    prepare(text, out, [&](QStringView piece, bool han) {
        if (!kept)
            return;
        if (han) {
            if (!out.isEmpty() && !plainNeighbour(out.back()))
                kept = false;
            readings().append(out, piece);
            syllableEnd = out.size();
        } else if (!isAscii(piece) || (syllableEnd == out.size() && !plainNeighbour(piece.front()))) {
            kept = false;
        } else {
            out += piece;
        }
    });
    return kept ? out : transliterated(text);
}

QString transliterated(QStringView text)
{
    if (isAscii(text))
        return text.toString();
    QString prepared;
    prepared.reserve(text.size() * 2);
    prepare(text, prepared, [&](QStringView piece, bool) { prepared += piece; });
    return transform().apply(prepared);
}

QString initials(QStringView latin)
{
    QString letters;
    bool atStart = true;
    for (qsizetype i = 0; i < latin.size(); ++i) {
        const QChar c = latin[i];
        if (c.isSpace()) {
            atStart = true;
            continue;
        }
        if (atStart) {
            letters += c;
            if (c.isHighSurrogate() && i + 1 < latin.size())
                letters += latin[i + 1];
        }
        atStart = false;
    }
    return letters;
}

} // namespace LatinForm
