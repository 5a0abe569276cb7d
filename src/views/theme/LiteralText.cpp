#include "views/theme/LiteralText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>
#include <algorithm>

namespace {

// Whether every line of `text` fits across the screen in the application's font. Without
// screens, a line is taken to fit.
bool linesFitTheScreen(const QString &text)
{
    const auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const QScreen *screen = application ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return true;
    // Room for the tooltip's own border and padding.
    const int room = screen->availableGeometry().width() - 20;
    const QFontMetrics metrics(QGuiApplication::font());
    const auto lines = text.split(u'\n');
    return std::all_of(lines.begin(), lines.end(),
                       [&](const QString &line) { return metrics.horizontalAdvance(line) <= room; });
}

const QString wholeLinesStart = QStringLiteral("<p style='white-space:pre'>");
const QString paragraphStart = QStringLiteral("<p>");
const QString paragraphEnd = QStringLiteral("</p>");

// Always rich text with the markup escaped; escaping alone would leave "AT&T" plain. Rich text
// wraps to a quarter of the screen, a few words of Chinese: lines that fit the screen are kept
// whole.
QString wholeLines(const QString &text)
{
    return wholeLinesStart + text.toHtmlEscaped() + paragraphEnd;
}

QString wrappedLines(const QString &text)
{
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

// What HTML escaping made of the characters it escapes, read back ("&amp;" last).
QString unescaped(QString html)
{
    return html.replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// `words` when making a tooltip of them again gives `toolTip`: a tooltip that only looks like
// one of ours is none.
std::optional<QString> ifRemade(QString words, const QString &toolTip, QString (*make)(const QString &))
{
    return make(words) == toolTip ? std::optional<QString>(std::move(words)) : std::nullopt;
}

} // namespace

QString literalToolTip(const QString &text)
{
    if (text.isEmpty())
        return text;
    return linesFitTheScreen(text) ? wholeLines(text) : wrappedLines(text);
}

std::optional<QString> literalToolTipWords(const QString &toolTip)
{
    if (toolTip.isEmpty())
        return toolTip;
    if (toolTip.startsWith(wholeLinesStart) && toolTip.endsWith(paragraphEnd)) {
        const qsizetype length = toolTip.size() - wholeLinesStart.size() - paragraphEnd.size();
        return ifRemade(unescaped(toolTip.sliced(wholeLinesStart.size(), length)), toolTip, wholeLines);
    }
    if (!toolTip.startsWith(paragraphStart))
        return std::nullopt;
    // Qt's plain-text conversion: a line break is "<br>", two or more end the paragraph.
    QString words = toolTip.sliced(paragraphStart.size());
    if (words.endsWith(paragraphEnd))
        words.chop(paragraphEnd.size());
    words.replace(paragraphEnd + u'\n', QStringLiteral("\n\n"))
        .replace(QLatin1String("<br>\n"), QLatin1String("\n"))
        .remove(paragraphStart);
    return ifRemade(unescaped(std::move(words)), toolTip, wrappedLines);
}

QString literalMenuText(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}
