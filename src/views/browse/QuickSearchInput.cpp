/*
 * Decides from a key press alone, without any state, whether it opens the quick search and which
 * keys an open sheet handles itself.
 */
#include "views/browse/QuickSearchInput.h"

#include <algorithm>

namespace QuickSearchInput {

namespace {

constexpr Qt::KeyboardModifiers commandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

} // namespace

std::optional<QString> seed(const QString &text, Qt::KeyboardModifiers modifiers, bool editing)
{
    // The empty text is turned away here because all_of() below would accept it.
    if ((modifiers & commandModifiers) || text.isEmpty() || editing)
        return std::nullopt;
    if (!std::all_of(text.cbegin(), text.cend(), isAsciiLetterOrDigit))
        return std::nullopt;
    return text;
}

bool opensEmpty(int key, Qt::KeyboardModifiers modifiers)
{
    // Only these four modifiers are compared, so other flags, such as the keypad's, do not spoil
    // the match.
    constexpr Qt::KeyboardModifiers reduced =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return key == Qt::Key_J && (modifiers & reduced) == Qt::ControlModifier;
}

std::optional<QString> launch(int key, Qt::KeyboardModifiers modifiers, const QString &text, bool editing)
{
    // Tested first, since seed() refuses whatever is held with Ctrl. The empty string opens a
    // search; only nullopt lets the key pass.
    if (opensEmpty(key, modifiers))
        return QString();
    return seed(text, modifiers, editing);
}

SheetKey sheetKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & commandModifiers)
        return SheetKey::none;
    switch (key) {
    case Qt::Key_Escape:
        return SheetKey::close;
    case Qt::Key_Up:
        return SheetKey::up;
    case Qt::Key_Down:
        return SheetKey::down;
    default:
        return SheetKey::none;
    }
}

} // namespace QuickSearchInput
