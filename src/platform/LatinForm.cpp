#include "platform/LatinForm.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <QChar>
#include <algorithm>
#include <memory>
#include <mutex>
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

// Adjacent Chinese characters get a space between them: the transform joins the syllables of
// some pairs ("wengang"), which would spoil the initials. The overrides go in as Latin text.
QString prepared(QStringView text)
{
    QString out;
    out.reserve(text.size() * 2);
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
        const bool han = isHan(c);
        if (han && lastHan)
            out += u' ';
        out += text.sliced(i, units);
        i += units;
        lastHan = han;
    }
    return out;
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

    QString apply(const QString &text)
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

} // namespace

QString of(QStringView text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; }))
        return text.toString();
    // Made once: loading the transform's data takes over 100 ms.
    static Transform transform;
    return transform.apply(prepared(text));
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
