#pragma once

#include <QString>
#include <optional>

// Names and symbols come from the network and the catalog; Qt would take a text that looks
// like HTML as rich text, or an "&" as a mnemonic. These make such texts show as written.

// A tooltip that shows literally (an empty text stays empty: no tooltip).
QString literalToolTip(const QString &text);
// The words `literalToolTip` made `toolTip` of, read back without parsing it as HTML; none for
// a tooltip it did not make.
std::optional<QString> literalToolTipWords(const QString &toolTip);
// A menu or button text whose "&" shows as an "&".
QString literalMenuText(QString text);
