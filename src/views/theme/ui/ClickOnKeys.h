#pragma once

class QAbstractButton;
class QKeySequence;

// `keys` click `button` at once on every press, a held key's repeats included, while the button
// is enabled and its window active. A button's own shortcut would play a 100-ms animated click
// and drop the presses that come meanwhile.
void clickOnKeys(QAbstractButton &button, const QKeySequence &keys);
