#include "views/theme/LiteralText.h"

#include <QTextDocument>

QString literalToolTip(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Always rich text with the markup escaped; escaping alone would leave "AT&T" plain.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QString literalMenuText(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}
