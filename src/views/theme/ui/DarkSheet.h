#pragma once

#include "views/theme/TerminalTypography.h"

#include <QFont>
#include <optional>

class QVBoxLayout;
class QWidget;

// How far a window's dark face reaches beyond its background and its labels.
struct DarkSheetFace
{
    // None: the font the window inherits.
    std::optional<QFont> font = TerminalTypography::body();
    bool whiteFieldText = false;      // text fields and lists write in white
    bool fieldsOnBackground = false;  // text fields and lists lie on the window background
    bool buttonsOnBackground = false; // so do buttons and scroll bars, their text white
};

// Fills a window or sheet with the terminal's background, its labels white (disabled ones too).
void setUpDarkSheet(QWidget &sheet, const DarkSheetFace &face = {});

// A settings sheet's column: 20 from every edge, 16 between rows.
QVBoxLayout *sheetColumn(QWidget &sheet);
