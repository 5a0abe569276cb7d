#pragma once

class QWidget;

// Takes a replaced widget off the screen at once and deletes it once the current event is
// done: the event may have come from inside it. Nothing for null.
void retireWidget(QWidget *widget);
