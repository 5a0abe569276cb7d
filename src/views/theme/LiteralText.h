#pragma once

#include <QString>

// Names and symbols come from the network and the catalog; Qt would take a text that looks
// like HTML as rich text, or an "&" as a mnemonic. These make such texts show as written.

// A tooltip that shows literally (an empty text stays empty: no tooltip).
QString literalToolTip(const QString &text);
// A menu or button text whose "&" shows as an "&".
QString literalMenuText(QString text);
