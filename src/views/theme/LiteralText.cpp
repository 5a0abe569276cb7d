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

} // namespace

QString literalToolTip(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Always rich text with the markup escaped; escaping alone would leave "AT&T" plain. Rich
    // text wraps to a quarter of the screen, a few words of Chinese: lines that fit the screen
    // are kept whole.
    if (linesFitTheScreen(text))
        return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QString literalMenuText(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}
