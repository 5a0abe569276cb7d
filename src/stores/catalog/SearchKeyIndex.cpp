#include "stores/catalog/SearchKeyIndex.h"

#include <algorithm>
#include <cstring>

namespace CatalogSearch {

namespace {

const char *find(const char *from, const char *to, const QByteArray &token)
{
    return static_cast<const char *>(memmem(from, size_t(to - from), token.constData(), size_t(token.size())));
}

// Writes `text` in UTF-8 at `out` (room for three bytes per UTF-16 unit) and returns the end.
// A lone surrogate becomes U+FFFD, as Qt's own conversion does.
char *writeUtf8(char *out, QStringView text)
{
    const char16_t *c = text.utf16();
    const char16_t *const end = c + text.size();
    for (; c < end; ++c) {
        char32_t u = *c;
        if (u < 0x80) {
            *out++ = char(u);
            continue;
        }
        if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
            continue;
        }
        if (QChar::isHighSurrogate(u) && c + 1 < end && QChar::isLowSurrogate(c[1])) {
            u = QChar::surrogateToUcs4(char16_t(u), c[1]);
            ++c;
            *out++ = char(0xF0 | (u >> 18));
            *out++ = char(0x80 | ((u >> 12) & 0x3F));
        } else {
            if (QChar::isSurrogate(u))
                u = QChar::ReplacementCharacter;
            *out++ = char(0xE0 | (u >> 12));
        }
        *out++ = char(0x80 | ((u >> 6) & 0x3F));
        *out++ = char(0x80 | (u & 0x3F));
    }
    return out;
}

QByteArray utf8(QStringView text)
{
    QByteArray bytes(text.size() * 3, Qt::Uninitialized);
    bytes.truncate(writeUtf8(bytes.data(), text) - bytes.constData());
    return bytes;
}

} // namespace

SearchKeyIndex::SearchKeyIndex(const QList<CatalogEntry> &rows, const QHash<QString, QString> &keys)
{
    // Thirty thousand keys are laid out at once: one buffer, written in place.
    std::vector<const QString *> found;
    found.reserve(size_t(rows.size()));
    qsizetype units = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto key = keys.constFind(rows[i].instrument.symbol);
        if (key == keys.cend()) {
            m_unkeyed.push_back(i);
            continue;
        }
        found.push_back(&*key);
        m_rows.push_back(i);
        units += key->size() + 1;
    }
    m_text.resize(units * 3);
    char *const start = m_text.data();
    char *out = start;
    m_starts.reserve(found.size());
    for (const QString *key : found) {
        m_starts.push_back(out - start);
        out = writeUtf8(out, *key);
        // No token holds a line break: no match runs into the next key.
        *out++ = '\n';
    }
    m_text.truncate(out - start);
}

std::vector<qsizetype> SearchKeyIndex::rowsHoldingAll(const QStringList &tokens) const
{
    std::vector<qsizetype> found;
    if (tokens.isEmpty() || m_rows.empty())
        return found;
    std::vector<QByteArray> needles;
    for (const QString &token : tokens)
        needles.push_back(utf8(token));
    // The longest token is likely the rarest: it drives the scan, the others are checked
    // on the rows it finds.
    std::stable_sort(needles.begin(), needles.end(),
                     [](const QByteArray &a, const QByteArray &b) { return a.size() > b.size(); });
    const char *const text = m_text.constData();
    const char *const end = text + m_text.size();
    const char *from = text;
    while (const char *hit = find(from, end, needles.front())) {
        const auto line = std::upper_bound(m_starts.cbegin(), m_starts.cend(), hit - text) - 1;
        const qsizetype index = line - m_starts.cbegin();
        const char *lineStart = text + *line;
        const char *lineEnd = index + 1 < qsizetype(m_starts.size()) ? text + m_starts[size_t(index + 1)] : end;
        const bool all = std::all_of(needles.cbegin() + 1, needles.cend(), [&](const QByteArray &needle) {
            return find(lineStart, lineEnd, needle) != nullptr;
        });
        if (all)
            found.push_back(m_rows[size_t(index)]);
        from = lineEnd;
    }
    return found;
}

} // namespace CatalogSearch
