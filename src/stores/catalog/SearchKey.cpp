/*
 * Derives the searchable text of a catalog row. deliveryCodeAliases decides whether the code ends
 * in a delivery number; only then does searchKey also pair forms of the name with those digits.
 * The digits are passed as views into the code string, which must stay alive and unchanged while
 * they are used.
 */
#include "stores/catalog/SearchKey.h"

#include "market/instruments/OverseasFutures.h"
#include "platform/LatinForm.h"


namespace CatalogSearch {

namespace {

// The trailing run of digit characters.
QStringView trailingDigits(QStringView code)
{
    qsizetype start = code.size();
    while (start > 0 && code[start - 1].isNumber())
        --start;
    return code.sliced(start);
}

// The name without its trailing ASCII digits (and the blanks after them), trimmed.
QString baseName(const QString &name)
{
    // For "螺纹钢2605 " end drops the blank, start stops after 钢, and 螺纹钢 is left; a name without
    // trailing digits is only trimmed.
    qsizetype end = name.size();
    while (end > 0 && name[end - 1].isSpace())
        --end;
    qsizetype start = end;
    while (start > 0 && name[start - 1] >= u'0' && name[start - 1] <= u'9')
        --start;
    return (start < end ? name.first(start) : name).trimmed();
}

// The name's stem, its compact Latin letters and their initials, each followed by the last
// 2 … all delivery digits: 螺纹钢05 … lwg2605.
QStringList nameAliases(const QString &name, QStringView digits)
{
    const QString base = baseName(name);
    const QString latin = LatinForm::of(base);
    QStringList aliases;
    for (const QString &stem : {base, latin.simplified().remove(u' '), LatinForm::initials(latin)}) {
        // A name made of digits alone has an empty base, which would add bare digits as aliases.
        if (stem.isEmpty())
            continue;
        for (qsizetype k = 2; k <= digits.size(); ++k)
            aliases.append(QString(stem).append(digits.last(k)));
    }
    return aliases;
}

} // namespace

QStringList deliveryCodeAliases(const CatalogEntry &entry)
{
    if (!entry.instrument.future())
        return {};
    const QString code = entry.instrument.code().toLower();
    const QStringView digits = trailingDigits(code);
    // RB0 ends in one digit and leaves here with no aliases, which also keeps searchKey from
    // building name aliases for it.
    if (digits.size() != 3 && digits.size() != 4)
        return {};
    const QStringView product = QStringView(code).chopped(digits.size());
    QStringList aliases;
    for (qsizetype k = 2; k <= digits.size(); ++k)
        aliases.append(product.toString().append(digits.last(k)));
    return aliases;
}

QString searchKey(const CatalogEntry &entry)
{
    const Instrument &instrument = entry.instrument;
    const QString code = instrument.code();
    const QString latin = LatinForm::of(instrument.name);

    QStringList aliases = deliveryCodeAliases(entry);
    if (!aliases.isEmpty())
        aliases += nameAliases(instrument.name, trailingDigits(code));
    aliases += CatalogService::overseasAliases(instrument.symbol);

    const QStringList parts{instrument.symbol,
                            code,
                            instrument.name,
                            QString(latin).remove(u' '),
                            LatinForm::initials(latin),
                            aliases.join(u' '),
                            entry.englishName.value_or(QString())};
    // Lower-casing comes last so that it covers the name stems and the English name too; an
    // upper-case query would miss them.
    return parts.join(u' ').toLower();
}

} // namespace CatalogSearch
