/*
 * Gives a sheet its dark palette, background fill and font, and builds its standard column layout.
 */
#include "views/theme/ui/DarkSheet.h"

#include "market/theme/Palette.h"

#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

void setUpDarkSheet(QWidget &sheet, const DarkSheetFace &face)
{
    // Starts from the sheet's current palette, so roles that the face does not ask for keep their
    // colours.
    QPalette colours = sheet.palette();
    colours.setColor(QPalette::Window, Palette::bg());
    // With no group named, setColor writes all three, which is what keeps disabled labels white.
    colours.setColor(QPalette::WindowText, Qt::white);
    if (face.whiteFieldText)
        colours.setColor(QPalette::Text, Qt::white);
    if (face.fieldsOnBackground)
        colours.setColor(QPalette::Base, Palette::bg());
    if (face.buttonsOnBackground) {
        colours.setColor(QPalette::Button, Palette::bg());
        colours.setColor(QPalette::ButtonText, Qt::white);
    }
    sheet.setPalette(colours);
    // A child widget does not paint its Window colour by itself, so without this the background
    // would not show.
    sheet.setAutoFillBackground(true);
    if (face.font)
        sheet.setFont(*face.font);
}

QVBoxLayout *sheetColumn(QWidget &sheet)
{
    // Installs itself as the sheet's layout, so the sheet must not have one already.
    auto *column = new QVBoxLayout(&sheet);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    return column;
}
